/*
 * Checks which colour reaches a pixel when objects take their colours from a single value, from
 * primitives, from vertices, from a colormap or from a texture. The tests share a pixel camera
 * over a canvas of 100 by 100, build faces at whole coordinates, draw, and then read single pixels
 * or count the pixels of one colour. Exact counts also catch a colour that strays beyond its
 * shape. The last tests look for a colour or shading state that passes from one object to the
 * next.
 */
#include "support/FigureTest.h"

#include <functional>

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;

class Colors : public FigureTest {
protected:
    /// Two squares side by side, each half of the canvas wide.
    Quadrilateral& addTwoSquares() {
        auto& squares = camera.add<Quadrilateral>();
        // Six vertices serve both squares: indices 1, 2, 3, 4 give the left one and 4, 3, 5, 6 the
        // right one, which share the edge at x = 50. Colours given for vertices are therefore six,
        // and colours given for faces are two.
        squares.setVertices({{0, 0}, {0, 50}, {50, 50}, {50, 0}, {100, 50}, {100, 0}});
        squares.setVertexIndices(makeIndices({1, 2, 3, 4, 4, 3, 5, 6}));
        return squares;
    }

    Camera& camera = addPixelCamera();
};

TEST_F(Colors, ObjectColorIsBlendedOnlyWhenItsTypeHasAlpha) {
    addRectangle(camera, {0, 0, 100, 100}, blue);
    const auto add = [&](double x, Color4b color, ColorType type) {
        addRectangle(camera, {x, 0, x + 20, 100}, color).setColorType(type);
    };
    // Each strip is 20 wide and drawn over the blue. An alpha of 51 is a fifth, which gives red 51
    // and blue 0.8 * 255 = 204. At alpha 0 the strip is solid red when its type has no alpha, and
    // invisible when it has.
    add(0, {255, 0, 0, 51}, ColorType::TrueColorAlpha);
    add(20, {255, 0, 0, 0}, ColorType::TrueColor);
    add(40, {255, 0, 0, 0}, ColorType::TrueColorAlpha);

    const auto picture = draw();
    EXPECT_THAT(picture.at(10, 50), IsNearColor(Color4b{51, 0, 204}, 1));
    EXPECT_THAT(picture.at(30, 50), IsNearColor(red, 0));
    EXPECT_EQ(picture.at(50, 50), blue);
}

TEST_F(Colors, VaryingColorsAreBlendedOnlyWhenTheirTypeHasAlpha) {
    addRectangle(camera, {0, 0, 100, 100}, blue);
    constexpr Color4b faint{255, 0, 0, 51};
    struct Case {
        ColorBinding binding;
        ColorType type;
        Color4b expected;
    };
    const Case cases[] = {{ColorBinding::Discrete, ColorType::TrueColorAlpha, {51, 0, 204}},
                          {ColorBinding::Discrete, ColorType::TrueColor, red},
                          {ColorBinding::Interpolated, ColorType::TrueColorAlpha, {51, 0, 204}},
                          {ColorBinding::Interpolated, ColorType::TrueColor, red}};
    for (const Case& c : cases) {
        // The case's position in the array places its strip: 0, 25, 50 and 75. The check below
        // reads 12 pixels into the same strip.
        const double x = 25.0 * (&c - cases);
        auto& face = addRectangle(camera, {x, 0, x + 25, 100}, faint);
        // One colour for the single face, or one for each of its four vertices. As they are all
        // equal, both bindings must give the same result.
        face.setColors(c.binding, std::vector(c.binding == ColorBinding::Discrete ? 1 : 4, faint));
        face.setColorType(c.type);
    }

    const auto picture = draw();
    for (const Case& c : cases)
        EXPECT_THAT(picture.at(static_cast<int>(25 * (&c - cases) + 12), 50), IsNearColor(c.expected, 1))
            << &c - cases;
}

TEST_F(Colors, DiscreteColorsFillOnePrimitiveEach) {
    addTwoSquares().setColors(ColorBinding::Discrete, {red, green});

    auto& triangles = camera.add<TriangleStrip>(); // with a vertex left over
    // Without strip data the vertices are taken in threes: two triangles, which need two colours,
    // while the seventh vertex makes no primitive and needs none.
    triangles.setVertices({{0, 60}, {0, 80}, {20, 60}, {30, 60}, {30, 80}, {50, 60}, {99, 99}});
    triangles.setColors(ColorBinding::Discrete, {blue, black});

    constexpr Color4b first{10, 20, 30}, second{40, 50, 60}, third{70, 80, 90};
    auto& points = camera.add<Point>();
    points.setVertices({{10, 90}, {20, 90}});
    points.setColors(ColorBinding::Discrete, {first, second});
    points.setPointSize(4);

    auto& polygon = camera.add<Polygon>();
    // An L of 20 by 10 and 10 by 10 pixels, so 300 in all. Filled as if it were convex, it would
    // cover more.
    polygon.setVertices({{60, 60}, {60, 80}, {70, 80}, {70, 70}, {80, 70}, {80, 60}});
    polygon.setColors(ColorBinding::Discrete, {third});

    const auto picture = draw();
    EXPECT_EQ(picture.at(25, 25), red);
    EXPECT_EQ(countPixels(picture, green), 50 * 50);
    EXPECT_EQ(picture.at(5, 65), blue);
    EXPECT_EQ(picture.at(35, 65), black);
    EXPECT_EQ(picture.at(10, 90), first);
    EXPECT_EQ(countPixels(picture, second), 4 * 4 - 4) << "a round point has no corners";
    EXPECT_EQ(countPixels(picture, third), 300);
}

TEST_F(Colors, InterpolatedColorsFollowTheIndices) {
    addTwoSquares().setColors(ColorBinding::Interpolated, {red, red, green, green, blue, blue});
    const auto picture = draw();
    // The centre of pixel 12 is at 12.5, a quarter of the way from red to green: 0.75 * 255 = 191
    // and 0.25 * 255 = 64. Pixel 87, at 87.5, is three quarters of the way from green to blue.
    EXPECT_THAT(picture.at(12, 25), IsNearColor(Color4b{191, 64, 0}, 1));
    EXPECT_THAT(picture.at(87, 25), IsNearColor(Color4b{0, 64, 191}, 1));
}

TEST_F(Colors, ColormapIsLookedUpForEachPixel) {
    // Five entries over 100 pixels take 20 each, so pixel 19 is the last red one and pixel 20 the
    // first green one. Looked up at the vertices instead, places 0, 0.5 and 1 would give red, blue
    // and red, and no green or black would appear.
    const auto colormap = std::make_shared<Texture>(makeColors({red, green, blue, black, red}));
    addTwoSquares().setColormapped({0, 0, 0.5, 0.5, 1, 1}, colormap);
    const auto picture = draw();
    EXPECT_THAT((std::array{picture.at(19, 9), picture.at(20, 9), picture.at(50, 9), picture.at(79, 9)}),
                ElementsAre(red, green, blue, black));
}

TEST_F(Colors, TextureIsUprightBlendsWhenTranslucentAndIsNotDimmedByALight) {
    // The checks below fix the order of the colours: red and green along the bottom, then blue and
    // the translucent black along the top.
    const ArrayBase image = makeImage(2, 2, {red, green, blue, {0, 0, 0, 102}});
    auto& face = addRectangle(camera, {0, 0, 100, 100}, black);
    face.setVertices({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    face.setTextureMapped({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, std::make_shared<Texture>(image));
    const auto opaque = draw();
    EXPECT_THAT((std::array{opaque.at(25, 25), opaque.at(75, 25), opaque.at(25, 75)}),
                ElementsAre(red, green, blue));
    // Without the texture's second argument its alpha is ignored, so the black texel is solid.
    EXPECT_THAT(opaque.at(75, 75), IsNearColor(black, 0));

    // The face has no normals, and the light stays in the scene for the translucent draw below
    // too.
    camera.add<LightSource>();
    EXPECT_TRUE(picturesAgree(draw(), opaque));

    face.setTexture(std::make_shared<Texture>(image, true));
    // An alpha of 102 is 0.4, so black over the white canvas leaves 0.6 * 255 = 153.
    EXPECT_THAT(draw().at(75, 75), IsNearColor(Color4b{153, 153, 153}, 1));
}

TEST_F(Colors, DiscreteColorsOnStripsAreReportedAndTheStripBorrowsNoColor) {
    // Drawn first, so that there is a red which the strip could wrongly take over.
    addRectangle(camera, {0, 60, 100, 100}, red).setColors(ColorBinding::Discrete, {red});
    auto& strip = camera.add<Quadrilateral>();
    strip.setStrip({{0, 0}, {0, 50}, {50, 0}, {50, 50}});
    strip.setColors(ColorBinding::Discrete, {green});

    constexpr Color4b defaultMaterial{204, 204, 204};
    // The refused green is replaced by the default material over the strip's whole area, and not
    // by the red of the rectangle before it.
    EXPECT_EQ(countPixels(draw(), defaultMaterial), 50 * 50);
    EXPECT_THAT(takeReportedProperties(), ElementsAre("ColorBinding"));
}

TEST_F(Colors, RoundPointsLeaveTheFlatFacesAfterThemTheirColors) {
    const std::vector<Point3d> places{{20, 70, 0}, {70, 70, 0}};
    const std::vector<Color4b> varying{red, black};
    using Add = std::function<void(Camera&)>;
    // Both leaders draw round points with a colour that varies, at y = 70. The followers stay at y
    // = 40 or below, so the two never overlap and the counts are exact.
    const std::pair<const char*, Add> leaders[] = {
        {"points",
         [&](Camera& camera) {
             auto& points = camera.add<Point>();
             points.setVertices(places);
             points.setColors(ColorBinding::Interpolated, varying);
             points.setPointSize(5);
         }},
        {"dots", [&](Camera& camera) {
             auto& dots = camera.add<Marker>();
             dots.setStyle(PrimMarkerStyle::Dot);
             dots.setSize(15);
             dots.setVertices(places);
             dots.setEdgeColors(Marker::makeColors(ColorBinding::Interpolated, varying));
         }}};

    // Under a light, one normal for a whole object gives each face the colour of one of its vertices. Each
    // reaches beyond the canvas, so is clipped.
    const ArrayBase facing = makeVectors({{0, 0, 1}});
    struct Follower {
        const char* name;
        Add add;
        Color4b color;
        int area;
    };
    const Follower followers[] = {{"face",
                                   [&](Camera& camera) {
                                       // Of the 50 columns from -10 to 40, the canvas shows 40,
                                       // hence the area of 40 * 40. The line below likewise shows
                                       // 50 of its 60 columns.
                                       auto& face = addRectangle(camera, {-10, 0, 40, 40}, blue);
                                       face.setColors(ColorBinding::Discrete, {blue});
                                       face.setNormals(NormalBinding::Object, facing);
                                   },
                                   blue, 40 * 40},
                                  {"wide line",
                                   [&](Camera& camera) {
                                       auto& line = camera.add<LineStrip>();
                                       line.setVertices({{50, 20}, {110, 20}});
                                       line.setColors(ColorBinding::Discrete, {green});
                                       line.setLineWidth(10);
                                       line.setNormals(NormalBinding::Object, facing);
                                   },
                                   green, 50 * 10}};

    for (const auto& [leader, addLeader] : leaders) {
        for (const Follower& follower : followers) {
            SCOPED_TRACE(testing::Message() << follower.name << " after " << leader);
            // A camera of its own for each pair, removed at the end of the round, so that the
            // leader is drawn just before its follower and nothing of an earlier pair is counted.
            Camera& scene = addPixelCamera();
            scene.add<LightSource>();
            addLeader(scene);
            follower.add(scene);
            const auto picture = draw();
            EXPECT_EQ(countPixels(picture, follower.color), follower.area);
            // The capture has to match the draw exactly, so state left over by the round points
            // may not show there either.
            EXPECT_EQ(picture, canvas().capture());
            figure.removeChild(scene);
        }
    }
}

} // namespace
