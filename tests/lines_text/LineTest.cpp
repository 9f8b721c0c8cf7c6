#include "Measures.h"
#include "services/OpenGLState.h"
#include "support/Process.h"

#include <cmath>
#include <numbers>

namespace test {
namespace {

using namespace graphics::scene;
using gui_objects::Image;
using kzutils::GraphicsPrefs;
using testing::ElementsAre;

class Lines : public FigureTest {
protected:
    template <class Line = LineStrip>
    Line& addLine(const std::vector<Point3d>& points, double width, ParentNode* parent = nullptr) {
        auto& line = (parent ? *parent : camera).add<Line>();
        line.setStrip(points);
        line.setLineWidth(width);
        return line;
    }

    Camera& camera = addPixelCamera();
};

TEST_F(Lines, WidthIsInPointsAndFollowsThePixelScale) {
    LineStrip& line = addLine({{20, 50.25}, {80, 50.25}}, 1);
    for (const WideLineRenderer renderer : {WideLineRenderer::Software, WideLineRenderer::Hardware}) {
        for (const int width : {1, 2, 5, 12}) {
            SCOPED_TRACE(width);
            line.setWideLineRenderer(renderer);
            line.setLineWidth(width);
            EXPECT_EQ(inkBounds(draw({.scale = 2})).getHeight(), 2 * width);
            EXPECT_EQ(inkBounds(draw()).getHeight(), width);
        }
    }
    line.setWideLineRenderer(WideLineRenderer::Software);
    draw();
    canvas().resize(100, 200);
    EXPECT_EQ(inkBounds(canvas().capture()).getHeight(), 12) << "the same matrices in another viewport";

    figure.settings.screenResolution = 144;
    client().setScreenResolution(144);
    EXPECT_EQ(inkBounds(draw()).getHeight(), 24);
}

TEST_F(Lines, DashesHaveTheirPatternsAndWideOnesKeepThemAtAnyScale) {
    options.width = 200;
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, 200, 0, 100, -100, 100));
    struct Case {
        LineStyle style;
        int width;
        std::vector<Dash> first; ///< one period and the start of the next
    };
    const Case cases[] = {
        {LineStyle::Dashed, 1, {{0, 10}, {16, 10}}},
        {LineStyle::Dotted, 1, {{0, 1}, {4, 1}}},
        {LineStyle::DashDot, 1, {{0, 8}, {11, 2}, {16, 8}}},
        {LineStyle::Dashed, 3, {{0, 12}, {24, 12}}},
        {LineStyle::Dotted, 5, {{0, 5}, {10, 5}}},
        {LineStyle::DashDot, 4, {{0, 16}, {20, 8}, {32, 16}}},
    };
    LineStrip& line = addLine({{0, 50.3}, {200, 50.3}}, 1);
    const auto firstDashes = [](const Image& image, int y, std::size_t count) {
        std::vector<Dash> dashes = dashesInRow(image, y);
        dashes.resize(count);
        return dashes;
    };
    for (const auto& [style, width, first] : cases) {
        line.setLineStyle(style);
        line.setLineWidth(width);
        EXPECT_EQ(firstDashes(draw(), 50, first.size()), first) << width;
        if (width > 1) {
            EXPECT_EQ(firstDashes(draw({.scale = 2}), 100, first.size()), first) << width;
        }
    }
    line.setLineStyle(LineStyle::None);
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

TEST_F(Lines, CornersAreMitredUnlessBevelledOrTooSharp) {
    LineStrip& line = addLine({{20, 30}, {70, 30}, {70, 80}}, 10);
    EXPECT_EQ(countPixels(draw(), black), 1000);
    line.setLineJoin(LineJoin::Bevel);
    const Image bevelled = draw();
    EXPECT_EQ(bevelled.at(74, 25), white);
    EXPECT_EQ(bevelled.at(71, 28), black);

    // The tip lies at half the width over the sine of half the angle, up to five widths.
    line.setLineJoin(LineJoin::Miter);
    line.setLineWidth(4);
    line.setStrip({{10, 44}, {60, 50}, {10, 56}});
    EXPECT_NEAR(inkBounds(draw()).getXMax(), 74, 2);
    line.setStrip({{10, 46}, {60, 50}, {10, 54}});
    EXPECT_EQ(inkBounds(draw()).getXMax(), 60);
}

TEST_F(Lines, SquareCapsAddHalfTheWidthEvenAfterRepeatedPoints) {
    LineStrip& line = addLine({{20, 50}, {20, 50}, {50, 50}, {50, 50}, {80, 50}, {80, 50}}, 10);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(20, 45, 80, 55));
    line.setLineCap(LineCap::Square);
    const Image capped = draw();
    EXPECT_EQ(inkBounds(capped), Rectangle2i(15, 45, 85, 55));
    EXPECT_EQ(countPixels(capped, black), 700);
}

TEST_F(Lines, SeparateSegmentsHaveNoCapsAndAreDrawnHoweverShort) {
    std::vector<Point3d> ends;
    for (double x = 20; x < 80; x += 1.0 / 16)
        ends.insert(ends.end(), {{x, 50}, {x + 1.0 / 16, 50}});
    LineStrip& line = addLine({}, 10);
    line.setStripData({});
    line.setLineCap(LineCap::Square);
    for (const auto& vertices : {ends, {ends.front(), ends.back(), {NAN, 0}, {5, 5}, {9, 9}}}) {
        line.setVertices(vertices);
        const Image image = draw();
        EXPECT_EQ(inkBounds(image), Rectangle2i(20, 45, 80, 55));
        EXPECT_EQ(countPixels(image, black), 600);
    }
}

TEST_F(Lines, LoopsAreJoinedAllRoundInEveryTile) {
    addLine<LineLoop>({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 4);
    const Image whole = draw();
    EXPECT_EQ(countPixels(whole, black), 84 * 84 - 76 * 76);
    EXPECT_TRUE(picturesAgree(whole, draw({.tile = 32})));
}

TEST_F(Lines, DashesRunOnAcrossTileSeamsAndRestartWhereALoopCloses) {
    addLine({{5, 50}, {95, 95}}, 4).setLineStyle(LineStyle::Dashed);
    // Its first corner lies in a tile that cuts it on both sides.
    addLine<LineLoop>({{10, 30}, {50, 80}, {90, 30}}, 3).setLineStyle(LineStyle::Dashed);
    const Image whole = draw();
    const std::vector<Dash> closing = dashesInRow(whole, 30);
    ASSERT_GE(closing.size(), 4);
    for (std::size_t i = 1; i + 1 < closing.size(); ++i)
        EXPECT_EQ(closing[i].length, 12) << closing[i].start;
    EXPECT_TRUE(picturesAgree(whole, draw({.tile = 32})));
}

TEST_F(Lines, DashesOfLinesThinOnTheCanvasRunOnAcrossTileSeams) {
    addLine({{5, 20}, {95, 83}}, 0.5).setLineStyle(LineStyle::Dashed);
    addLine<LineLoop>({{20.5, 90.25}, {20.5, 10.25}, {60.5, 10.25}}, 0.5).setLineStyle(LineStyle::DashDot);
    for (const double scale : {1, 3}) {
        const Image whole = draw({.scale = scale});
        EXPECT_TRUE(picturesAgree(whole, draw({.scale = scale, .tile = 32}))) << scale;
    }
}

TEST_F(Lines, WideLinesCarryTheirColours) {
    LineStrip& line = addLine({{10, 50}, {90, 50}}, 8);
    line.setColors(ColorBinding::Interpolated, {red, blue});
    EXPECT_THAT(draw().at(50, 52), IsNearColor(Color4b{126, 0, 129}, 2));

    line.setColormapped({0, 1}, std::make_shared<Texture>(makeColors({green, green, blue, blue})));
    line.setLineStyle(LineStyle::Dashed);
    const Image dashed = draw();
    EXPECT_THAT((std::array{dashed.at(20, 52), dashed.at(50, 52), dashed.at(80, 52)}),
                ElementsAre(green, white, blue));

    line.setLineStyle(LineStyle::Solid);
    line.setStripData({});
    line.setVertices({{10, 20}, {90, 20}, {10, 70}, {90, 70}});
    line.setColors(ColorBinding::Discrete, {red, green});
    const Image separate = draw();
    EXPECT_EQ(countPixels(separate, red), 640);
    EXPECT_EQ(countPixels(separate, green), 640);
}

TEST_F(Lines, ColormappedDashesSurviveBehindAPeeledLayer) {
    camera.setDepthSort(true);
    LineStrip& line = addLine({{10, 50}, {90, 50}}, 8);
    line.setColormapped({0, 1}, std::make_shared<Texture>(makeColors({{0, 0, 255, 128}}), true));
    line.setLineStyle(LineStyle::Dashed);
    addRectangle(camera, {0, 0, 100, 100}, {255, 255, 255, 128}, 50);
    EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{10, 32}, Dash{74, 16}));
}

TEST_F(Lines, AlignedThinLineCoversOneRowUnderMultisampling) {
    options.samples = 4;
    LineStrip& line = addLine({{10, 63.9}, {90, 63.9}}, 1);
    EXPECT_EQ(inkBounds(draw()).getHeight(), 2);

    line.setAlignVertexCenters(true);
    const Image aligned = draw();
    EXPECT_EQ(inkBounds(aligned).getYMin(), 63);
    EXPECT_EQ(inkBounds(aligned).getHeight(), 1);
    EXPECT_EQ(aligned.at(50, 63), black);
    EXPECT_TRUE(picturesAgree(aligned, draw({.tile = 64, .flip = true}), {.outliers = 4}));
    // Enlarged, it keeps to the canvas's pixels.
    for (const kz::CaptureOptions how :
         {kz::CaptureOptions{.scale = 2}, {.scale = 2, .tile = 48, .flip = true}}) {
        const Image doubled = draw(how);
        EXPECT_EQ(inkBounds(doubled).getYMin(), 126);
        EXPECT_EQ(inkBounds(doubled).getHeight(), 2);
        EXPECT_EQ(doubled.at(100, 127), black);
    }

    line.setColormapped({0, 1}, std::make_shared<Texture>(makeColors({red, red})));
    EXPECT_THAT(draw().at(50, 63), testing::Field(&Color4b::green, testing::Lt(200)));

    const ScopedPreference off(GraphicsPrefs::AlignVertexCenters, 0);
    line.setColor(black);
    EXPECT_EQ(inkBounds(draw()).getHeight(), 2);
}

TEST_F(Lines, AlignedLineOnThePlotBoxStaysInsideOnlyWhenClipped) {
    options.samples = 4;
    camera.setViewport({21, 11, 81, 71});
    LineStrip& line = addLine({{10, 100}, {90, 100}}, 1);
    line.setAlignVertexCenters(true);
    for (const bool clipping : {true, false}) {
        line.setClipping(clipping);
        for (const kz::CaptureOptions& how :
             {kz::CaptureOptions{}, {.flip = true}, {.tile = 48, .flip = true}}) {
            const Rectangle2i ink = inkBounds(draw(how));
            EXPECT_EQ(ink.getYMin(), clipping ? 69 : 70);
            EXPECT_EQ(ink.getHeight(), 1);
        }
        const Rectangle2i doubled = inkBounds(draw({.scale = 2, .tile = 48, .flip = true}));
        EXPECT_EQ(doubled.getYMin(), clipping ? 138 : 140);
        EXPECT_EQ(doubled.getHeight(), 2);
    }
}

TEST_F(Lines, WideLinesLandOnTheSamePixelsInTilesAndFlipped) {
    const auto expectRoutesAgree = [&](const Rectangle2i& ink) {
        const Image whole = draw();
        EXPECT_EQ(inkBounds(whole), ink);
        EXPECT_TRUE(picturesAgree(whole, draw({.tile = 32})));
        EXPECT_TRUE(picturesAgree(whole, draw({.flip = true})));
    };
    // Its centre line misses the upper tiles.
    LineStrip& line = addLine({{10, 40}, {90, 40}}, 60);
    expectRoutesAgree({10, 10, 90, 70});

    // Only its mitre reaches the right ones.
    line.setStrip({{-40, 44}, {6, 50}, {-40, 56}});
    line.setLineWidth(18);
    expectRoutesAgree({0, 40, 72, 60});

    line.setStrip({{-0.2, 30.6}, {100.2, 30.6}});
    line.setLineWidth(5);
    line.setAlignVertexCenters(true);
    expectRoutesAgree({0, 29, 100, 34});
    const Rectangle2i doubled = inkBounds(draw({.scale = 2, .tile = 32, .flip = true}));
    EXPECT_EQ(doubled.getYMin(), 58);
    EXPECT_EQ(doubled.getHeight(), 10);
}

TEST_F(Lines, DenseWindingLineHasNoHoles) {
    options.samples = 4;
    LineStrip& line = addLine({}, 10);
    // The finer steps turn too little for a join, and the coarser have one at every vertex.
    for (const auto& [step, join] :
         {std::pair{0.007, LineJoin::Miter}, {0.021, LineJoin::Miter}, {0.023, LineJoin::Bevel}}) {
        std::vector<Point3d> spiral;
        for (double angle = 0; angle < 10 * std::numbers::pi; angle += step) {
            const double radius = 1.5 * angle; // the turns overlap by half a pixel
            spiral.push_back({50 + radius * std::cos(angle), 50 + radius * std::sin(angle)});
        }
        line.setStrip(spiral);
        line.setLineJoin(join);
        const Image image = draw();
        int holes = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (const double radius = std::hypot(x - 50, y - 50); 8 < radius && radius < 40)
                    holes += image.at(x, y) != black;
        EXPECT_EQ(holes, 0) << step;
    }
}

TEST_F(Lines, DashesKeepTheirPeriodOverTinySegmentsAndFarEnds) {
    std::vector<Point3d> dense;
    for (double x = 0; x <= 100; x += 0.03)
        dense.push_back({x, 50 + std::sin(x / 30)});
    LineStrip& line = addLine(dense, 4);
    line.setLineStyle(LineStyle::Dashed);
    EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{0, 16}, Dash{32, 16}, Dash{64, 16}, Dash{96, 4}));

    line.setStrip({{-1e6, 50}, {1e6, 50}});
    const Image image = draw();
    const std::vector<Dash> dashes = dashesInRow(image, 50);
    ASSERT_GE(dashes.size(), 3);
    EXPECT_EQ(dashes[1].length, 16);
    EXPECT_EQ(dashes[2].start - dashes[1].start, 32);
    EXPECT_EQ(inkBounds(image).getHeight(), 4);
}

TEST_F(Lines, ClipPlanesCutAWideLineAcrossButNotAlong) {
    auto& clip = camera.add<ClipNode>();
    clip.setBox({20, 48, -1}, {80, 90, 1});
    LineStrip& line = addLine({{0, 50}, {100, 50}}, 10, &clip);
    for (const int strips : {1, 0}) {
        const ScopedPreference preference(GraphicsPrefs::WideLineStrips, strips);
        clip.setBox({20, 48, -1}, {80, 90, 1});
        EXPECT_EQ(inkBounds(draw()), Rectangle2i(20, 45, 80, 55));
        clip.setBox({30, 48, -1}, {60, 90, 1});
        EXPECT_EQ(inkBounds(draw()), Rectangle2i(30, 45, 60, 55));
    }
    EXPECT_EQ(inkBounds(canvas().printToImage()), Rectangle2i(30, 45, 60, 55));
    EXPECT_EQ(canvas().hitTest({40, 47, 46, 53}).node, &line);
    EXPECT_EQ(canvas().hitTest({70, 47, 76, 53}).node, nullptr);

    line.setClipping(false);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 45, 100, 55));
}

TEST_F(Lines, AScaledFrameLeavesNothingBehind) {
    options.samples = 4;
    LineStrip& line = addLine({{10, 20}, {90, 70}}, 1);
    line.setLineStyle(LineStyle::Dashed);
    line.setAlignVertexCenters(true);
    canvas().update(figure);
    const Image painted = canvas().printToImage();
    const Image drawn = draw();

    draw({.scale = 3});
    EXPECT_TRUE(picturesAgree(painted, canvas().printToImage()));
    draw({.scale = 3});
    EXPECT_TRUE(picturesAgree(drawn, draw()));
}

TEST_F(Lines, OnlyStripsHaveJoinsAndThePreferencesChooseThem) {
    LineStrip& line = addLine({{20, 30}, {70, 30}, {70, 80}}, 10);
    const auto drawnAsStrips = [&] {
        const Image image = draw();
        EXPECT_EQ(image.at(25, 33), black);
        return image.at(73, 26) == black;
    };
    EXPECT_TRUE(drawnAsStrips());
    figure.settings.wideLines = false;
    EXPECT_FALSE(drawnAsStrips());
    figure.settings.wideLines = true;

    const ScopedPreference off(GraphicsPrefs::WideLineStrips, 0);
    EXPECT_FALSE(drawnAsStrips());
    line.setStrip({{-1e6, 30}, {70, 30}, {70, 80}});
    EXPECT_FALSE(drawnAsStrips());

    line.setStrip({{20, 30}, {45, 30}, {45, 80}});
    line.setLineStyle(LineStyle::Dashed);
    for (const bool software : {true, false}) {
        services::Graphics::State::OpenGLState::instance().setSoftwareOpenGL(software);
        EXPECT_EQ(draw().at(48, 26) == black, software);
    }
}

TEST_F(Lines, SomeVendorsGetStripsWhateverThePreference) {
    // Mesa leaks the value that the option had before.
    if (rerunWith({{"force_gl_vendor", "AMD"}, {"LSAN_OPTIONS", "detect_leaks=0"}}))
        return;
    const ScopedPreference off(GraphicsPrefs::WideLineStrips, 0);
    addLine({{20, 30}, {70, 30}, {70, 80}}, 10);
    EXPECT_EQ(draw().at(73, 26), black);
}

TEST_F(Lines, AnOldOpenGLDrawsThemToo) {
    if (rerunWith({{"MESA_GL_VERSION_OVERRIDE", "1.5"}}))
        return;
    options.samples = 4;
    addLine({{20, 30}, {70, 30}, {70, 80}}, 10);
    addLine({{10, 90.5}, {90, 90.5}}, 1).setAlignVertexCenters(true);
    const Image image = draw();
    EXPECT_EQ(image.at(73, 26), black);
    EXPECT_EQ(image.at(50, 90), black);
}

TEST_F(Lines, WidthHoldsInPerspectiveAndBehindTheEye) {
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 1, 100));
    camera.setViewMatrix({});
    addLine({{0, -1, 5}, {0, -1, -50}}, 6);
    const Image image = draw();
    for (const int y : {2, 25, 45})
        EXPECT_THAT(dashesInRow(image, y), ElementsAre(Dash{47, 6})) << y;
}

TEST_F(Lines, OddValuesDoNoHarm) {
    LineStrip& odd = addLine({{10, 20}, {40, 20}, {NAN, NAN}, {60, 20}, {90, 20}}, 6);
    addLine({{10, 80}, {90, 80}}, 4).setColor(red);
    EXPECT_THAT(dashesInRow(draw(), 21), ElementsAre(Dash{10, 30}, Dash{60, 30}));

    const std::vector<Point3d> shapes[] = {{{5, 5}, {5, 5}, {5, 5}},
                                           {{5, 5, 0}, {5, 5, 90}, {5, 5, 0}},
                                           {{5, 5}, {INFINITY, 5}, {9, -INFINITY}, {1e38, -1e38}},
                                           {{NAN, NAN}, {NAN, 0}},
                                           {{5, 5}, {50, 5}, {5, 5}}};
    for (const LineStyle style : {LineStyle::Solid, LineStyle::Dotted}) {
        for (const double width : {0.0, 6.0, 1e30, HUGE_VAL, double(NAN)}) {
            for (const auto& points : shapes) {
                odd.setStrip(points);
                odd.setLineWidth(width);
                odd.setLineStyle(style);
                EXPECT_EQ(countPixels(draw(), red), 320) << width << ' ' << points[1];
            }
        }
    }
}

} // namespace
} // namespace test
