/*
 * Checks the colours of translucent objects under depth-sorted cameras against colours blended on
 * paper from the farthest to the nearest. The camera is measured in pixels, so a test can say what
 * lies at a place in the picture. Layer count, offset and display mode are features of the
 * process, which the fixture restores after each test; whether peeling is supported is also
 * remembered there, so tests that depend on it run in a process of their own. countPeeledCameras
 * tells peeling from plain sorting where both would give the same picture.
 */
#include "kzcore/Renderer.h"
#include "services/Features.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"
#include "support/Process.h"

#include <osg/GLExtensions>

#include <algorithm>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

using namespace graphics::scene;
using gui_objects::Image;
using test::addRectangle;
using test::IsNearColor;
using test::picturesAgree;

constexpr Color4b redGlass{255, 0, 0, 128}, greenGlass{0, 255, 0, 128}, blueGlass{0, 0, 255, 128};
/// Each blend is rounded to a byte.
constexpr int rounding = 2;

/// The colours are listed from the farthest to the nearest, in front of white.
Color4b blend(const std::vector<Color4b>& colors) {
    // Starts from white, so an empty list gives white. One red glass, of alpha 128 / 255, gives
    // about (255, 127, 127); with blue glass behind it, about (191, 63, 127). An opaque colour
    // replaces whatever is listed before it.
    double r = 255, g = 255, b = 255;
    for (const Color4b& color : colors) {
        r = std::lerp(r, color.red, color.alpha / 255.0);
        g = std::lerp(g, color.green, color.alpha / 255.0);
        b = std::lerp(b, color.blue, color.alpha / 255.0);
    }
    return gui_objects::asColor4b({r / 255, g / 255, b / 255, 1});
}

auto IsBlendOf(const std::vector<Color4b>& colors) {
    return IsNearColor(blend(colors), rounding);
}

void setFeature(const char* name, int value) {
    // The feature takes an array, so the number travels as a single float. The largest one used
    // here, 2 to the power of 24, is still exact in that type.
    const graphics::datatype::ArrayBase input = makeScalars({static_cast<float>(value)});
    svCallFeature(name, {input.getPtr()});
}

bool isSaidToBeSupported() {
    return vyGetScalarInt(svCallFeature("DepthPeelingHWSupportsTransparency", {}, 1)[0].get()) != 0;
}

/// An upright plane that fills the view.
struct Pane {
    Color4b color;
    double slope, zeroAt;

    // A larger result is nearer to the eye. At x = 10 the red pane is at 0, the green at -10 and
    // the blue at -40; at x = 90 they are at 0, 30 and 40, the reverse order.
    double depthAt(double x) const { return slope * (x - zeroAt); }
};

/// They cross at x = 30, 50 and 70.
constexpr Pane panes[] = {{redGlass, 0, 0}, {greenGlass, 0.5, 30}, {blueGlass, 1, 50}};

Quadrilateral& addPane(ParentNode& parent, const Pane& pane) {
    auto& face = parent.add<Quadrilateral>();
    // The pane reaches 20 beyond the view on both sides, which the perspective needs: at x = -20
    // the blue pane is at z = -70, 270 from the eye, where the view begins at about x = -17.5.
    const double left = pane.depthAt(-20), right = pane.depthAt(120);
    face.setVertices({{-20, -50, left}, {-20, 150, left}, {120, 150, right}, {120, -50, right}});
    face.setColor(pane.color);
    return face;
}

/// The camera's x may be squeezed into part of the canvas, which then begins at `left`.
void expectPanesInOrder(const Image& image, int y = 50, int left = 0, int squeeze = 1) {
    // The places lie on both sides of each crossing. In the perspective of the test below, the
    // crossing at x = 70, 20 nearer than the middle plane, is seen at about 72, so 68 and 75
    // enclose it there too.
    for (const int x : {10, 28, 32, 48, 52, 68, 75, 90}) {
        std::vector<Pane> order(std::begin(panes), std::end(panes));
        // Ascending depth puts the farthest pane first, as blend expects.
        std::ranges::sort(order, {}, [x](const Pane& pane) { return pane.depthAt(x); });
        // The division drops the half pixel: squeezed by 2 into a view that begins at 50, the
        // places 28 and 32 become 64 and 66, still on either side of the crossing at 65.
        EXPECT_THAT(image.at(left + x / squeeze, y),
                    IsBlendOf({order[0].color, order[1].color, order[2].color}))
            << "at " << x;
    }
}

class Peeling : public test::FigureTest {
protected:
    // The features outlive the canvas and the test, so they are put back even when a test has
    // failed halfway.
    ~Peeling() override {
        setFeature("DepthPeelingNumLayers", 6);
        setFeature("DepthPeelingShowAllLayers", 0);
        setFeature("DepthPeelingLayerOffset", 1000);
    }
    void SetUp() override { kz::loadRenderer(); }

    Camera& addSortedCamera() {
        Camera& camera = addPixelCamera();
        camera.setDepthSort(true);
        return camera;
    }

    Camera& addCrossingPanes() {
        Camera& camera = addSortedCamera();
        for (const Pane& pane : panes)
            addPane(camera, pane);
        return camera;
    }

    // Draws a frame of its own, so the recorder has to exist before it. If no frame is reported,
    // at() throws and the test fails.
    int countPeeledCameras() {
        test::StatisticsRecorder statistics(client());
        draw();
        return statistics.frames.at(0).numPeeledCameras;
    }

    const Rectangle2d everywhere{0, 0, 100, 100};
};

class PeelingOnSurfaces : public Peeling, public testing::WithParamInterface<std::tuple<kz::Surface, int>> {};

TEST_P(PeelingOnSurfaces, BlendsCrossingPanesByDepthInEveryOrder) {
    // Has to come before the first drawing of the test.
    std::tie(options.surface, options.samples) = GetParam();
    for (const auto& [perspective, textured] :
         {std::pair(false, false), {false, true}, {true, false}, {true, true}}) {
        // Starts sorted, since next_permutation reports the end when it returns to the sorted
        // order. The six orders of adding the panes must all give the same picture.
        std::array order{0, 1, 2};
        do {
            SCOPED_TRACE(testing::PrintToString(std::tuple(perspective, textured, order)));
            Camera& camera = addSortedCamera();
            if (perspective) {
                // The eye stands 200 from the plane z = 0, and the tangent of half its angle is
                // 0.25, so it sees 50 to each side. Points in that plane thus keep the pixels they
                // have without perspective.
                camera.setViewMatrix(Matrix4x4d::createTranslation({-50, -50, -200}));
                camera.setProjectionMatrix(Matrix4x4d::createPerspective(2 * std::atan(0.25), 1, 1, 1000));
            }
            for (const int index : order) {
                Quadrilateral& face = addPane(camera, panes[index]);
                if (textured)
                    face.setTextureMapped(
                        {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                        std::make_shared<Texture>(makeImage(2, 2, {4, panes[index].color}), true));
            }
            expectPanesInOrder(draw());
            figure.removeChild(camera);
        } while (std::ranges::next_permutation(order).found);
    }
}

INSTANTIATE_TEST_SUITE_P(All, PeelingOnSurfaces,
                         testing::Combine(testing::Values(kz::Surface::Offscreen, kz::Surface::Framebuffer),
                                          testing::Values(0, 4)));

TEST_F(Peeling, KeepsTheNearestSurfacesThatItHasLayersFor) {
    Camera& camera = addSortedCamera();
    const std::vector<Color4b> stack{redGlass, blueGlass, greenGlass, redGlass, greenGlass, blueGlass};
    // The six panes stand at z = 0 to 50. The black body at 35, in the right half, leaves only the
    // two at 40 and 50 in front of it.
    for (std::size_t i = 0; i < stack.size(); ++i)
        addRectangle(camera, everywhere, stack[i], 10.0 * i);
    addRectangle(camera, {50, 0, 100, 100}, test::black, 35);

    for (const int numLayers : {1, 2, 6}) {
        SCOPED_TRACE(numLayers);
        setFeature("DepthPeelingNumLayers", numLayers);
        const Image image = draw();
        // One layer goes to what is opaque, so a count of n leaves n - 1 for glass. With 2 only
        // the blue pane at 50 is kept; with 6 the farthest of the six is lost on the left, while
        // on the right only two are visible at all.
        std::vector<Color4b> beforeBody(stack.end() - std::min(numLayers - 1, 2), stack.end());
        beforeBody.insert(beforeBody.begin(), test::black);
        EXPECT_THAT(image.at(25, 50), IsBlendOf({stack.end() - (numLayers - 1), stack.end()}));
        EXPECT_THAT(image.at(75, 50), IsBlendOf(beforeBody));
    }
}

TEST_F(Peeling, TakesOneToFortyNineLayersAndSkipsWhatLiesWithinTheLayerOffset) {
    Camera& camera = addSortedCamera();
    addRectangle(camera, everywhere, blueGlass, 0);
    addRectangle(camera, everywhere, redGlass, 10);

    setFeature("DepthPeelingNumLayers", 2);
    // A number out of range must leave the 2 set before in force. Two layers show the red pane
    // alone, so either a fallback to more layers or none at all would change the colour.
    for (const int ignored : {0, 50}) {
        setFeature("DepthPeelingNumLayers", ignored);
        EXPECT_THAT(draw().at(50, 50), IsBlendOf({redGlass})) << ignored;
    }
    setFeature("DepthPeelingNumLayers", 49);
    EXPECT_THAT(draw().at(50, 50), IsBlendOf({blueGlass, redGlass}));

    // With an offset as wide as all depths, the blue pane cannot lie beyond it from the red one.
    // The six layers would have room for both, so blue is missing for the offset alone.
    constexpr int wholeDepthRange = 1 << 24;
    setFeature("DepthPeelingLayerOffset", wholeDepthRange);
    setFeature("DepthPeelingNumLayers", 6); // the offset is read when the layers are built
    EXPECT_THAT(draw().at(50, 50), IsBlendOf({redGlass}));
}

TEST_F(Peeling, IsSaidToBeSupportedOnceAContextHasBeenTried) {
    if (test::rerunWith({})) // the answer lasts as long as the process
        return;
    // The answer stays no until a camera has actually had to peel in a context, even where the
    // context could do it.
    EXPECT_FALSE(isSaidToBeSupported());
    addCrossingPanes();
    draw();
    EXPECT_TRUE(isSaidToBeSupported());
}

TEST_F(Peeling, ShowsAllLayersSideBySide) {
    setFeature("DepthPeelingShowAllLayers", 1);
    Camera& camera = addSortedCamera();
    addRectangle(camera, everywhere, redGlass, 10);
    addRectangle(camera, everywhere, blueGlass, 0);
    addRectangle(camera, everywhere, test::green, -10);

    for (const int numLayers : {6, 3}) {
        setFeature("DepthPeelingNumLayers", numLayers);
        const Image image = draw();
        // The tiles are a quarter of the canvas wide and run in rows from the top left. Tile 5 is
        // the second of the second row, and its middle is read at (37, 62).
        const auto tile = [&](int index) { return image.at(index % 4 * 25 + 12, 87 - index / 4 * 25); };
        const auto isGrey = [](std::uint8_t level) {
            return IsNearColor(Color4b{level, level, level}, rounding);
        };
        // Depth and colour take turns: each even tile is a layer's depth as a grey and the next
        // one its colour. The opaque layer comes first, then the glass from the nearest on. The
        // nearest depth is dark and the farthest light.
        EXPECT_THAT(tile(0), isGrey(250));
        EXPECT_EQ(tile(1), test::green);
        EXPECT_THAT(tile(2), isGrey(5));
        EXPECT_THAT(tile(3), IsBlendOf({redGlass}));
        EXPECT_THAT(tile(4), isGrey(128));
        EXPECT_THAT(tile(5), IsBlendOf({blueGlass}));
    }
}

TEST_F(Peeling, SurvivesRestartsTilesFlipAndResize) {
    Camera& camera = addCrossingPanes();
    addRectangle(camera, {0, 70, 100, 90}, test::black, 5);
    const Image plain = draw();
    expectPanesInOrder(plain);

    // A crossing or an edge may fall to the next pixel.
    const test::Likeness alike{.tolerance = rounding, .reach = 1};
    // 37 does not divide 100, so the edges of the tiles fall in the midst of the picture and the
    // last tile of each row is narrower.
    EXPECT_TRUE(picturesAgree(plain, draw({.tile = 37}), alike));
    EXPECT_TRUE(picturesAgree(plain, draw({.flip = true}), alike));
    for (const auto kind : {kz::ZEPHCanvas::Restart::SameContext, kz::ZEPHCanvas::Restart::NewContext}) {
        canvas().restart(kind);
        EXPECT_TRUE(picturesAgree(plain, draw()));
    }
    // Row 280 lies beyond the 100 rows of the old canvas, so it comes out right only if the layers
    // have grown with it.
    canvas().resize(100, 300);
    expectPanesInOrder(draw(), 280);
}

TEST_F(Peeling, PeelsACameraThatCoversPartOfTheCanvas) {
    Camera& camera = addCrossingPanes();
    // The viewport counts from 1: it covers x from 50 to 100 and y from 20 to 100. The panes are
    // thus squeezed to half their width, and row 60 is the middle of the view.
    camera.setViewport({51, 21, 101, 101});
    const Image plain = draw();
    expectPanesInOrder(plain, 60, 50, 2);
    const test::Likeness alike{.tolerance = rounding, .reach = 1};
    EXPECT_TRUE(picturesAgree(plain, draw({.tile = 37, .flip = true}), alike));
}

TEST_F(Peeling, KeepsItsDepthsAfterACameraThatHasNone) {
    // This camera does not sort by depth, and what it draws must not disturb the depths that the
    // next one peels by.
    Camera& first = addPixelCamera();
    addRectangle(first, {0, 90, 100, 100}, test::black, 0);
    Camera& camera = addCrossingPanes();
    addRectangle(camera, {0, 0, 100, 20}, test::black, 35);
    addRectangle(camera, {0, 0, 100, 10}, greenGlass, 60).setLayer(Layer::Front);
    addRectangle(camera, {0, 0, 100, 30}, test::blue, 90).setLayer(Layer::Back);
    const Image image = draw();
    expectPanesInOrder(image);
    // The black bar at z = 35 hides the panes, which at x = 50 are no nearer than 10.
    EXPECT_THAT(image.at(50, 15), IsBlendOf({test::black}));
    EXPECT_THAT(image.at(50, 5), IsBlendOf({test::black, greenGlass}));
    // The layer counts before the depth: the blue face has z = 90 but belongs to the back. At x =
    // 40 the panes stand at -10, 0 and 5, in the order blue, red, green.
    EXPECT_THAT(image.at(40, 25), IsBlendOf({test::blue, blueGlass, redGlass, greenGlass}));
}

TEST_F(Peeling, DrawsEachCameraOverTheOneBeforeAndItsLayersInOrder) {
    addCrossingPanes();
    Camera& second = addSortedCamera();
    // The depths of this camera lie behind the panes of the first, at -90 and -50, yet it has to
    // cover them. Where it draws nothing, the panes must show through untouched.
    addRectangle(second, {0, 0, 100, 10}, greenGlass, -90).setLayer(Layer::Front);
    addRectangle(second, {0, 0, 100, 20}, redGlass, -50);
    addRectangle(second, {0, 0, 100, 30}, test::blue, 90).setLayer(Layer::Back);

    const Image image = draw();
    expectPanesInOrder(image);
    EXPECT_THAT(image.at(50, 15), IsBlendOf({test::blue, redGlass}));
    EXPECT_THAT(image.at(50, 5), IsBlendOf({test::blue, redGlass, greenGlass}));
    EXPECT_EQ(countPeeledCameras(), 2);
}

TEST_F(Peeling, BlendsAFlatSceneOnceAndDrawsNothingWhenNothingIsInView) {
    // In a flat scene the nearest and farthest depths coincide, which leaves the depth range no
    // thickness. Blended twice, the red glass would have a green of about 63 instead of 127, and
    // the count of pixels would drop to zero.
    for (const double z : {0.0, 123.456, -5000.1}) {
        Camera& camera = addSortedCamera();
        addRectangle(camera, everywhere, redGlass, z);
        EXPECT_EQ(test::countPixels(draw(), blend({redGlass}), rounding), 100 * 100) << z;
        figure.removeChild(camera);
    }

    Camera& camera = addSortedCamera();
    // The glass starts peeling but lies outside the view, so no visible object can supply a depth
    // range. The text box, which is placed in pixels, must still appear.
    addRectangle(camera, {-1, -1, -0.5, -0.5}, redGlass, 200);
    addRectangle(camera.add<CompositeText>(), {0, 0, 10, 10}, test::blue);
    // The cast relies on the text box being the last child added.
    static_cast<CompositeText&>(*camera.getChildren().back()).setUnits(TextUnits::Pixels);
    const Image image = draw();
    EXPECT_EQ(test::inkBounds(image), Rectangle2i(0, 0, 10, 10));
}

TEST_F(Peeling, BlendsEveryKindOnceBehindGlass) {
    options.samples = 4;
    Camera& camera = addSortedCamera();
    // The objects to check stand at z = 0 between these two panes. A translucent one shows green
    // behind it and blue before it; an opaque one hides the green.
    addRectangle(camera, everywhere, blueGlass, 10);
    addRectangle(camera, everywhere, greenGlass, -10);

    auto& line = camera.add<LineStrip>();
    line.setStrip({{0, 10.5, 0}, {100, 10.5, 0}});
    line.setColor(redGlass);
    line.setAlignVertexCenters(true);

    auto& dashes = camera.add<LineStrip>();
    dashes.setStrip({{0, 90, 0}, {100, 90, 0}});
    // Both colours of the map are the same, so the expected colour does not depend on where along
    // the dash it is read.
    dashes.setColormapped({0, 1}, std::make_shared<Texture>(makeColors({redGlass, redGlass}), true));
    dashes.setLineWidth(4);
    dashes.setLineStyle(LineStyle::Dashed);

    auto& mixed = camera.add<Marker>();
    mixed.setStyle(PrimMarkerStyle::Square);
    mixed.setSize(10);
    mixed.setVertices({{20, 30, 0}, {40, 30, 0}});
    // One object holds an opaque and a translucent marker, so the two must be told apart marker by
    // marker, not by object.
    mixed.setFaceColors(Marker::makeColors(ColorBinding::Discrete, {test::red, redGlass}));

    auto& dot = camera.add<Marker>();
    dot.setStyle(PrimMarkerStyle::Dot);
    // Seven pixels across and centred on pixel (70, 30), so the rim lies 3 pixels from the middle.
    // Pixel (73, 33) is more than 4 away and has to stay outside the round shape.
    dot.setSize(21);
    dot.setVertices({{70.2, 30.9, 0}});
    dot.setEdgeColor(test::red);

    auto& label = camera.add<Text>();
    label.setVertices({{20, 50, 0}});
    // A full block, so that the pixel read is solid ink and not the smoothed edge of a letter.
    label.setStrings({"\u2588"});
    label.setFont({.points = 20});
    label.setColor(redGlass);

    addRectangle(camera, {60, 60, 80, 80}, redGlass).setColorType(ColorType::TrueColor);

    const Image image = draw();
    const auto isTranslucent = IsBlendOf({greenGlass, redGlass, blueGlass});
    const auto isOpaque = IsBlendOf({test::red, blueGlass});
    EXPECT_THAT(image.at(50, 10), isTranslucent) << "aligned line";
    EXPECT_THAT(image.at(8, 90), isTranslucent) << "dash";
    EXPECT_THAT(image.at(24, 90), IsBlendOf({greenGlass, blueGlass})) << "gap";
    EXPECT_THAT(image.at(20, 30), isOpaque) << "opaque marker";
    EXPECT_THAT(image.at(40, 30), isTranslucent) << "translucent marker";
    EXPECT_THAT(image.at(26, 55), isTranslucent) << "text";
    EXPECT_THAT(image.at(70, 70), isOpaque) << "a face whose alpha does not count";

    for (const auto& [dx, dy] : {std::pair(3, 0), {-3, 0}, {0, 3}, {0, -3}})
        EXPECT_THAT(image.at(70 + dx, 30 + dy), isOpaque) << "rim of the dot";
    EXPECT_THAT(image.at(73, 33), IsBlendOf({greenGlass, blueGlass})) << "corner of the dot";
}

TEST_F(Peeling, PutsDotsOnThePixelGrid) {
    // An odd diameter centres a dot on the pixel that holds its vertex, an even one on that pixel's lower
    // left corner.
    struct Case {
        double diameter;
        Point3d vertex;
        Rectangle2i covered;
        int count;
    };
    // Diameter 2 at (40.3, 40.6) is centred on the corner (40, 40) and covers 39 to 41. Diameter 3
    // at (60.3, 60.6) is centred on (60.5, 60.5) and covers 59 to 62, a full square of 9. Diameter
    // 4 has 16 pixels less its four corners.
    const Case cases[] = {{2, {40.3, 40.6, 0}, {39, 39, 41, 41}, 4},
                          {3, {60.3, 60.6, 0}, {59, 59, 62, 62}, 9},
                          {4, {80.3, 20.6, 0}, {78, 18, 82, 22}, 12}};
    Camera& camera = addSortedCamera();
    addRectangle(camera, everywhere, blueGlass, -10);
    for (const Case& c : cases) {
        auto& dot = camera.add<Marker>();
        dot.setStyle(PrimMarkerStyle::Dot);
        dot.setSize(3 * c.diameter);
        dot.setVertices({c.vertex});
        dot.setEdgeColor(test::red);
    }

    const Image image = draw();
    for (const Case& c : cases) {
        // The bounds start inside out, so a dot that is not drawn gives a rectangle that matches
        // no case.
        int count = 0, left = 100, bottom = 100, right = 0, top = 0;
        // Three more pixels on each side let a dot that is misplaced or too large show itself.
        for (int x = c.covered.getXMin() - 3; x < c.covered.getXMax() + 3; ++x) {
            for (int y = c.covered.getYMin() - 3; y < c.covered.getYMax() + 3; ++y) {
                if (image.at(x, y) == test::red) {
                    ++count;
                    std::tie(left, bottom) = std::pair(std::min(left, x), std::min(bottom, y));
                    std::tie(right, top) = std::pair(std::max(right, x + 1), std::max(top, y + 1));
                }
            }
        }
        EXPECT_EQ(Rectangle2i(left, bottom, right, top), c.covered) << c.diameter;
        EXPECT_EQ(count, c.count) << c.diameter;
    }
}

TEST_F(Peeling, IsNotStartedByTextsDotsOrOtherLayersAndLeavesThemAsTheyWere) {
    Camera& camera = addSortedCamera();
    auto& dots = camera.add<Marker>();
    dots.setStyle(PrimMarkerStyle::Dot);
    dots.setSize(15);
    dots.setVertices({{20, 20, 0}});
    auto& label = camera.add<Text>();
    label.setVertices({{20, 50, 0}});
    label.setStrings({"abc"});
    addRectangle(camera, {10, 10, 40, 70}, test::green, -5);
    // Glass in the front layer alone must not start peeling; the pane added later, in the default
    // layer, must.
    addRectangle(camera, {0, 80, 100, 100}, redGlass).setLayer(Layer::Front);
    const Image before = draw();
    EXPECT_EQ(countPeeledCameras(), 0);

    const Quadrilateral& glass = addRectangle(camera, everywhere, blueGlass, 5);
    EXPECT_EQ(countPeeledCameras(), 1);
    // Once the glass has gone, the frame has to match the one from before, so peeling may leave
    // nothing changed in the texts and dots.
    camera.removeChild(glass);
    EXPECT_TRUE(picturesAgree(before, draw()));
}

TEST_F(Peeling, DrawsDistantFacesAsOnePassDoes) {
    // A perspective leaves the far part of its depth range the last few steps of depth. Twenty squares, each
    // in a colour of its own, stand from near the eye to 50 in front of it, and glass out of view makes the
    // camera peel. Markers of one colour binding are drawn in a batch, and one by one when one is glass.
    enum class Kind { Markers, MarkersOneByOne, Quadrilaterals };
    for (const Kind kind : {Kind::Markers, Kind::MarkersOneByOne, Kind::Quadrilaterals}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Camera& camera = addSortedCamera();
        camera.setViewMatrix(Matrix4x4d::createLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0}));
        camera.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 0.1, 100));
        std::vector<Point3d> centres;
        std::vector<Color4b> colors;
        for (int i = 0; i < 20; ++i) {
            // The distances run from 0.2 to 50 in even steps. Offsets grow with the distance, so
            // on the screen the squares form a fixed grid of five columns and four rows and do not
            // cover each other.
            const double distance = 0.2 + i * (49.8 / 19);
            centres.push_back({(i % 5 - 2) * 0.4 * distance, (i / 5 - 1.5) * 0.4 * distance, 10 - distance});
            // The largest index, 19, gives 230, 67 and 247, so none of the three leaves the range
            // of a byte.
            colors.push_back({static_cast<std::uint8_t>(40 + 10 * i), static_cast<std::uint8_t>(200 - 7 * i),
                              static_cast<std::uint8_t>(13 * i)});
        }
        const Point3d outOfView{1000, 1000, 0};
        if (kind == Kind::Quadrilaterals) {
            for (int i = 0; i < 20; ++i) {
                // The expression in brackets is the distance again. Half a side is 0.06 of it,
                // which makes each square 6 pixels wide at whatever distance.
                const double half = 0.06 * (10 - centres[i].z);
                addRectangle(
                    camera,
                    {centres[i].x - half, centres[i].y - half, centres[i].x + half, centres[i].y + half},
                    colors[i], centres[i].z);
            }
        } else if (kind == Kind::MarkersOneByOne) {
            // A single translucent marker, out of view, makes this object be drawn marker by
            // marker. The other kinds get their glass as a rectangle of its own, so the batch
            // stays opaque.
            centres.push_back(outOfView);
            colors.push_back(redGlass);
        }
        if (kind != Kind::MarkersOneByOne)
            addRectangle(camera, {outOfView.x, outOfView.y, outOfView.x + 1, outOfView.y + 1}, redGlass);
        if (kind != Kind::Quadrilaterals) {
            auto& markers = camera.add<Marker>();
            markers.setStyle(PrimMarkerStyle::Square);
            markers.setSize(12);
            markers.setVertices(centres);
            markers.setFaceColors(Marker::makeColors(ColorBinding::Discrete, colors));
        }

        const Image peeled = draw();
        EXPECT_EQ(countPeeledCameras(), 1);
        // Draws the same scene without peeling as the picture to compare with.
        camera.setTransparencyMethod(TransparencyMethod::ObjectSort);
        EXPECT_TRUE(picturesAgree(peeled, draw(), {.tolerance = rounding}));
        figure.removeChild(camera);
    }
}

TEST_F(Peeling, DrawsThePartsOfATranslucentModelThatItsFilePutsInTheOpaqueBin) {
    // On the left the parts take the model's bin, on the right they have one of their own. Above, each part
    // has a geode of its own; below, the two share one.
    const std::string opaqueBin = "StateSet { rendering_hint DEFAULT_BIN renderBinMode USE binNumber 0 }";
    const auto part = [](double bottom, double left, const std::string& stateSet = "") {
        std::ostringstream geometry;
        geometry << "Geometry { " << stateSet
                 << " PrimitiveSets 1 { DrawArrays QUADS 0 4 } VertexArray Vec3Array 4 {";
        for (const auto& [x, y] : {std::pair(0, 0), {30, 0}, {30, 35}, {0, 35}})
            geometry << ' ' << left + x << ' ' << bottom + y << " 0";
        geometry << " } }\n";
        return geometry.str();
    };
    const test::TemporaryFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the model is loaded. The folder has to last until then.
    std::ofstream(folder / "parts.osg")
        << "Group {\n Geode { " << part(55, 10) << "}\n Geode { " << part(55, 60, opaqueBin) << "}\n Geode { "
        << part(10, 10) << part(10, 60, opaqueBin) << "}\n}\n";
    Camera& camera = addSortedCamera();
    addObject(camera, "ModelFile",
              {{"FileName", makeString(folder / "parts.osg")}, {"Color", makeNumbers({1, 0, 0, 0.5})}});

    // The left parts need a layer for glass and vanish with a count of 1, leaving white. The right
    // ones are in the opaque layer, which exists for each count.
    for (const int numLayers : {1, 2, 6}) {
        SCOPED_TRACE(numLayers);
        setFeature("DepthPeelingNumLayers", numLayers);
        const Image image = draw();
        EXPECT_EQ(countPeeledCameras(), 1);
        for (const int y : {25, 75}) {
            // One layer holds the opaque parts alone.
            EXPECT_THAT(image.at(25, y),
                        IsBlendOf(numLayers > 1 ? std::vector{redGlass} : std::vector<Color4b>()))
                << y;
            // The opaque layer draws them, without the blending that peeling turns off.
            EXPECT_EQ(image.at(75, y), test::red) << y;
        }
    }
}

TEST_F(Peeling, LeavesThePartsOfAModelTheirOwnDepthTestAndColourMask) {
    // In the opaque bin, one part is drawn whatever lies before it, without writing depth, and one leaves red
    // as it was. Each reaches behind a black bar; glass makes the camera peel.
    const auto part = [](double left, const std::string& state) {
        std::ostringstream geometry;
        geometry << "Geode { Geometry { StateSet { rendering_hint DEFAULT_BIN renderBinMode USE binNumber 0 "
                 << state << " } PrimitiveSets 1 { DrawArrays QUADS 0 4 } VertexArray Vec3Array 4 {";
        for (const auto& [x, y] : {std::pair(0, 0), {30, 0}, {30, 60}, {0, 60}})
            geometry << ' ' << left + x << ' ' << 20 + y << " 0";
        geometry << " } } }\n";
        return geometry.str();
    };
    const test::TemporaryFolder folder;
    std::ofstream(folder / "parts.osg")
        << "Group {\n"
        << part(10, "Depth { function ALWAYS writeMask FALSE range 0 1 }")
        << part(60, "ColorMask { redMask OFF greenMask ON blueMask ON alphaMask ON }") << "}\n";
    Camera& camera = addSortedCamera();
    addRectangle(camera, {0, 40, 100, 60}, test::black, 20);
    addRectangle(camera, {0, 0, 100, 10}, greenGlass, 30);
    const auto color = [](double alpha) { return makeNumbers({0, 0, 1, alpha}); };
    SceneNode& model =
        addObject(camera, "ModelFile", {{"FileName", makeString(folder / "parts.osg")}, {"Color", color(1)}});

    // Sorting whole objects serves as the reference. The blue part leaves the white background's
    // red alone and clears its green, hence magenta.
    camera.setTransparencyMethod(TransparencyMethod::ObjectSort);
    const Image onePass = draw();
    EXPECT_EQ(onePass.at(75, 30), (Color4b{255, 0, 255})) << "red as it was";
    camera.setTransparencyMethod(TransparencyMethod::DepthPeeling);
    EXPECT_TRUE(picturesAgree(draw(), onePass, {.tolerance = rounding})) << "opaque";
    // Peeling draws the opaque bin without blending, so that the translucent model looks as the opaque one.
    setProperty(model, "Color", color(0.5));
    EXPECT_TRUE(picturesAgree(draw(), onePass, {.tolerance = rounding})) << "translucent";
    EXPECT_EQ(countPeeledCameras(), 1);
}

class PeelingFallback : public Peeling {
protected:
    /// Whole objects are then sorted by their centres.
    void expectPlainBlending() {
        Camera& camera = addSortedCamera();
        addRectangle(camera, everywhere, redGlass, 10);
        addRectangle(camera, everywhere, blueGlass, 0);
        // Red is added first but is nearer. Drawn in the order of adding, the result would have
        // more blue than red, so this colour proves that the objects were sorted.
        EXPECT_THAT(draw().at(50, 50), IsBlendOf({blueGlass, redGlass}));
        EXPECT_EQ(countPeeledCameras(), 0);
        EXPECT_FALSE(isSaidToBeSupported());
    }
};

TEST_F(PeelingFallback, WhenThePreferenceForbidsIt) {
    // The answer is remembered for a context, so this needs a process that has not peeled.
    if (test::rerunWith({}))
        return;
    const test::ScopedPreference off(kzutils::GraphicsPrefs::DepthPeeling, 0);
    expectPlainBlending();
}

TEST_F(PeelingFallback, InOldOpenGL) {
    // Mesa reads the variable when the process makes its context, so it takes a new process to
    // have effect. rerunWith answers true in the process that started the other, which then has
    // nothing left to check.
    if (!test::rerunWith({{"MESA_GL_VERSION_OVERRIDE", "2.0"}}))
        expectPlainBlending();
}

TEST_F(PeelingFallback, WithoutFramebufferObjects) {
    if (!test::rerunWith({{"OSG_GL_EXTENSION_DISABLE", "GL_EXT_framebuffer_object"}}))
        expectPlainBlending();
}

TEST_F(PeelingFallback, WithoutFramebufferBlits) {
    if (test::rerunWith({}))
        return;
    // The first canvas of a process draws in context 0.
    canvas().runOnRenderingThread(
        [](auto&) { osg::GLExtensions::Get(0, true)->glBlitFramebuffer = nullptr; });
    expectPlainBlending();
}

} // namespace
