/*
 * Draws marker nodes on a small canvas, reads the picture back and checks it against positions,
 * colours and pixel counts worked out by hand. A test adds nodes under the fixture's camera, sets
 * its drawing options before the first frame, then calls draw or hitAt, which bring the changed
 * scene up to date. Rows are measured as dashes of start and length, and areas as counts of one
 * colour. Several tests have no fixed expectation but compare two pictures that must agree: tiled
 * or flipped against plain, or a batch against one node per marker. The rest check memory, the
 * number of drawables, picking and the reports for refused arrays.
 */
#include "Measures.h"
#include "lines_text/markers/MarkerShapes.h"
#include "support/Listeners.h"
#include "vy/Typed.h"

#include <malloc.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using namespace graphics::scene;
using gui_objects::Image;
using testing::ElementsAre;
using enum PrimMarkerStyle;

class Markers : public FigureTest {
protected:
    /// Filled black, without an outline.
    Marker& addMarker(const std::vector<Point3d>& points, PrimMarkerStyle style, double size,
                      ParentNode* parent = nullptr) {
        auto& marker = (parent ? *parent : camera).add<Marker>();
        marker.setVertices(points);
        marker.setStyle(style);
        marker.setSize(size);
        marker.setFaceColor(black);
        // A dot takes its colour from the edge colours, as ColoursGoByMarkerOrByVertex shows, so
        // it keeps its own here; clearing them would take away what is measured.
        if (style != Dot)
            marker.setEdgeColors({});
        return marker;
    }

    // Picks at a single point, given as a rectangle of no extent. The canvas is updated first but
    // nothing is drawn, so a test can check picking on a scene changed since the last frame.
    SceneNode* hitAt(int x, int y) {
        canvas().update(figure);
        return canvas().hitTest({x, y, x, y}).node;
    }

    // A member initializer, so the camera is in place before a test body runs. Its units are
    // pixels until a test sets another projection: a point at (50, 50) lands at pixel position
    // (50, 50).
    Camera& camera = addPixelCamera();
};

// Allows each of the four sides to be off by one pixel, as rounding of an edge may move it.
MATCHER_P(IsNearRectangle, r, "") {
    return std::max({std::abs(arg.getXMin() - r.getXMin()), std::abs(arg.getYMin() - r.getYMin()),
                     std::abs(arg.getXMax() - r.getXMax()), std::abs(arg.getYMax() - r.getYMax())}) <= 1;
}

// Sizes map to pixels differently by style. At size 60 a plus reaches 30 either way and a cross 60
// / 2 * 0.707 = 21. A square has a side of 0.78 * 60 = 46.8, which covers 46 pixel centres each
// way, hence 46 * 46 = 2116.
TEST_F(Markers, EachShapeHasItsExtentAndArea) {
    struct Case {
        PrimMarkerStyle style;
        Rectangle2i extent; ///< about the centre
        int area;
    };
    const Case cases[] = {
        {Plus, {-30, -30, 30, 30}, 0},
        {Asterisk, {-30, -30, 30, 30}, 0},
        {Cross, {-21, -21, 21, 21}, 0},
        {Circle, {-30, -30, 30, 30}, 2795},
        {Square, {-23, -23, 23, 23}, 2116},
        {Diamond, {-30, -40, 30, 40}, 2399},
        {TriangleDown, {-35, -40, 35, 20}, 2077},
        {TriangleUp, {-35, -20, 35, 40}, 2077},
        {TriangleRight, {-20, -35, 40, 35}, 2077},
        {TriangleLeft, {-40, -35, 20, 35}, 2077},
        {FivePointStar, {-29, -24, 29, 30}, 1058},
        {SixPointStar, {-26, -30, 26, 30}, 1489},
    };
    Marker& marker = addMarker({{50, 50}}, Circle, 60);
    for (const auto& [style, extent, area] : cases) {
        SCOPED_TRACE(static_cast<int>(style));
        marker.setStyle(style);
        // The round before left a red outline, which would hide part of the black face, so it goes
        // before the area is counted. Shapes made of strokes alone then have an area of 0, and the
        // outline is put back to measure the extent.
        marker.setEdgeColors({});
        EXPECT_NEAR(countPixels(draw(), black), area, 25);
        marker.setEdgeColor(red);
        EXPECT_THAT(inkBounds(draw()), IsNearRectangle(extent.translated(50, 50)));
    }
    marker.setStyle(None);
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

TEST(MarkerShapes, CirclesGetAnEvenNumberOfChordsWithinLimits) {
    // Between radius 2 and 1000 the count grows about as the square root: 500 times the radius
    // gives 23 times the chords. That growth would give some 313 at 5000, where 200 is expected.
    // 3.99 and 4.49 lie on either side of a step from 8 to 10.
    const std::pair<double, int> cases[] = {{0.9, 4},   {2, 6},      {3.99, 8},
                                            {4.49, 10}, {1000, 140}, {5000, 200}};
    for (const auto& [radius, count] : cases)
        EXPECT_EQ(kz::openscenegraph::circleSegmentCount(radius), count) << radius;
}

TEST_F(Markers, SizeIgnoresZoomAndPerspectiveButFollowsThePixelScale) {
    auto& transform = camera.add<Transform>();
    // Dividing by 0.78 undoes the square's own factor, so this one is exactly 20 pixels wide;
    // other tests size their squares the same way.
    Marker& marker = addMarker({{0, 0}}, Square, 20 / 0.78, &transform);
    // The anchor is the origin, so only the translation moves it. The rotation and the very uneven
    // scale would distort the square beyond recognition if its shape went through the matrix too.
    transform.setMatrixValue(Matrix4x4d::createTranslation({50, 50, 0}) *
                             Matrix4x4d::createRotation({1, 1, 1}, 1) *
                             Matrix4x4d::createScale({1e3, 1e-3, 7}));
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(40, 40, 60, 60));

    camera.setViewMatrix({});
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 1, 100));
    for (const double distance : {2, 90}) {
        // With a 90 degree view, x / distance is the normalized coordinate, so both distances give
        // 0.4 and the centre lands at 50 + 0.4 * 50 = 70. The square must span 60 to 80 near and
        // far alike.
        transform.setMatrixValue(Matrix4x4d::createTranslation({0.4 * distance, 0, -distance}));
        EXPECT_EQ(inkBounds(draw()), Rectangle2i(60, 40, 80, 60));
    }

    marker.setFaceColors({});
    marker.setEdgeColor(black);
    marker.setLineWidth(2);
    // At scale 2 the sides lie at 120 and 160 and the stroke is 4 wide, so the dashes start 2
    // before each. At scale 1 the same sides give dashes at 59 and 79.
    EXPECT_THAT(dashesInRow(draw({.scale = 2}), 100), ElementsAre(Dash{118, 4}, Dash{158, 4}));
    EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{59, 2}, Dash{79, 2}));
}

TEST_F(Markers, ColoursGoByMarkerOrByVertex) {
    for (const PrimMarkerStyle style : {Square, Dot}) {
        Marker& marker = addMarker({{20, 50}, {50, 50}, {80, 50}}, style, 15);
        // Indices count from 1: the first marker stands on the vertex at x = 80 and the second on
        // that at x = 20. The middle vertex has no marker and must stay white.
        marker.setVertexIndices(makeIndices({3, 1}));
        const auto colorsWith = [&](ColorBinding binding, const std::vector<Color4b>& colors) {
            (marker.*(style == Dot ? &Marker::setEdgeColors : &Marker::setFaceColors))(
                Marker::makeColors(binding, colors));
            const Image image = draw();
            return std::array{image.at(20, 50), image.at(50, 50), image.at(80, 50)};
        };
        // Discrete colours follow the markers, so the first colour, red, shows at x = 80.
        // Interpolated ones follow the vertices, so blue, the third, shows there and the green of
        // the unused second vertex is not seen.
        EXPECT_THAT(colorsWith(ColorBinding::Object, {red}), ElementsAre(red, white, red));
        EXPECT_THAT(colorsWith(ColorBinding::Discrete, {red, green}), ElementsAre(green, white, red));
        EXPECT_THAT(colorsWith(ColorBinding::Interpolated, {red, green, blue}),
                    ElementsAre(red, white, blue));
        // An alpha of 51 is a fifth, so black over white leaves 255 * 0.8 = 204. The translucent
        // colour is the second, and so belongs to the marker at x = 20.
        for (const bool depthSort : {true, false}) {
            camera.setDepthSort(depthSort);
            // Mesa counts the middle of a smooth point as more than covered.
            EXPECT_THAT(colorsWith(ColorBinding::Discrete, {red, {0, 0, 0, 51}}),
                        ElementsAre(IsNearColor(Color4b{204, 204, 204}, style == Dot ? 30 : 2), white, red));
        }
        camera.removeChild(marker);
    }
}

TEST_F(Markers, EveryChunkIsDrawnInItsOwnColours) {
    std::vector<Point3d> points;
    std::vector<Color4b> colors;
    for (int i = 0; i < 625; ++i) {
        // The integer division picks the row before the scaling. Centres run from 2 to 98 in steps
        // of 4 and the squares are 2 pixels wide, so none overlap and each adds exactly 4 pixels
        // to its colour's count.
        points.push_back({i % 25 * 4.0 + 2, i / 25 * 4.0 + 2});
        colors.push_back(i < 600 ? red : blue);
    }
    addMarker(points, Square, 2 / 0.78).setFaceColors(Marker::makeColors(ColorBinding::Discrete, colors));
    const Image image = draw();
    EXPECT_EQ(countPixels(image, red), 4 * 600);
    EXPECT_EQ(countPixels(image, blue), 4 * 25);
}

TEST_F(Markers, OutlineShowsOverItsFaceInDepth) {
    camera.setDepthSort(true);
    Marker& marker = addMarker({{50, 50}}, Square, 20 / 0.78);
    marker.setEdgeColor(red);
    marker.setLineWidth(4);
    const Image image = draw();
    // The left side lies at x = 40 and the stroke of 4 covers 38 to 42. Pixel 41 is in the inner
    // half of the stroke, over the face, which shows from 42 on.
    EXPECT_EQ(image.at(41, 50), red);
    EXPECT_EQ(image.at(42, 50), black);
}

TEST_F(Markers, SmallDotsKeepTheirPixelsAndLargeOnesScale) {
    Marker& dot = addMarker({{50.5, 50.5}}, Dot, 1);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(50, 50, 51, 51));
    dot.setSize(15);
    // A small dot has the same width in pixels at scale 2, give or take one, while the large one
    // below doubles from 22 to 44.
    EXPECT_EQ(inkBounds(draw()).getWidth(), 5);
    EXPECT_NEAR(inkBounds(draw({.scale = 2})).getWidth(), 5, 1);
    dot.setSize(75);
    EXPECT_NEAR(inkBounds(draw()).getWidth(), 22, 1);
    EXPECT_NEAR(inkBounds(draw({.scale = 2})).getWidth(), 44, 1);
}

TEST_F(Markers, AlignedCrossIsCrispInEveryKindOfFrame) {
    options.samples = 4;
    Marker& marker = addMarker({{40.9, 36}}, Plus, 20);
    marker.setEdgeColor(black);
    marker.setAlignVertexCenters(true);
    const Image image = draw();
    // The centre is snapped from (40.9, 36) to the middle of pixel (40, 36). Arms of 10 on either
    // side of that pixel make 21 in each direction, and 21 + 21 less the shared one is 41. Any
    // blurred pixel from the multisampling would lower the count of pure black.
    EXPECT_EQ(inkBounds(image), Rectangle2i(30, 26, 51, 47));
    EXPECT_EQ(countPixels(image, black), 41);
    EXPECT_TRUE(picturesAgree(image, draw({.tile = 32, .flip = true})));
    for (const kz::CaptureOptions how :
         {kz::CaptureOptions{.scale = 2}, {.scale = 2, .tile = 32, .flip = true}}) {
        const Image doubled = draw(how);
        EXPECT_EQ(inkBounds(doubled), Rectangle2i(60, 52, 102, 94));
        EXPECT_EQ(countPixels(doubled, black), 4 * 41);
    }
}

TEST_F(Markers, WideDiagonalsEndAlikeInEveryTile) {
    std::vector<Point3d> anchors;
    // The offsets of 0.37 and 0.61 per marker give each a different position within its pixel, so
    // that many roundings of the diagonal ends are tried.
    for (int i = 0; i < 25; ++i)
        anchors.push_back({10 + 20 * (i % 5) + 0.37 * i, 10 + 20 * (i / 5) + 0.61 * i});
    Marker& marker = addMarker(anchors, Cross, 14);
    marker.setEdgeColor(black);
    marker.setLineWidth(3);
    for (const kz::CaptureOptions how : {kz::CaptureOptions{}, {.scale = 3}}) {
        kz::CaptureOptions tiled = how;
        // A tile of 64 divides neither 100 nor 300, so the last tiles are partial and the seams
        // fall unevenly among the markers.
        tiled.tile = 64;
        EXPECT_TRUE(picturesAgree(draw(how), draw(tiled))) << how.scale;
    }
}

// An even stroke about a pixel centre has its edges on pixel centres, and must not tip the other way flipped.
TEST_F(Markers, AlignedEvenStrokesTakeTheSameRowsFlipped) {
    Marker& marker = addMarker({{50, 50}}, Asterisk, 20);
    marker.setEdgeColor(black);
    marker.setLineWidth(2);
    marker.setAlignVertexCenters(true);
    const Image image = draw();
    // The centre snaps to 50.5, so a stroke of 2 runs from 49.5 to 51.5, both of them pixel
    // centres. The tie must go to columns 49 and 50. Row 40 meets the upright arm alone, as the
    // diagonals end about 7 from the centre.
    EXPECT_THAT(dashesInRow(image, 40), ElementsAre(Dash{49, 2}));
    EXPECT_TRUE(picturesAgree(image, draw({.flip = true})));
    EXPECT_TRUE(picturesAgree(image, draw({.tile = 32, .flip = true})));
}

TEST_F(Markers, ClippingCutsThemOrTakesThemWhole) {
    auto& box = camera.add<ClipNode>();
    box.setBox({20, 0, -1}, {80, 100, 1});
    auto& scissor = camera.add<ScissorRectangleClipNode>();
    // The position counts pixels from 1, so this is the area from 20 to 80 across and 0 to 100 up,
    // the same as the box above. Both clips can therefore share one set of expected dashes.
    scissor.setPosition({21, 1, 81, 101});

    for (ParentNode* clip : std::initializer_list<ParentNode*>{&box, &scissor}) {
        Marker& marker = addMarker({{22, 50}, {83, 50}}, Square, 10 / 0.78, clip);
        // Unclipped, the squares cover 17 to 27 and 78 to 88. Cutting at 20 and 80 leaves 7 pixels
        // of the first and 2 of the second. By centre, 22 is inside and its square stays whole,
        // while 83 is outside and its square goes.
        EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{20, 7}, Dash{78, 2}));
        marker.setClipByCenter(true);
        EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{17, 10}));
        EXPECT_THAT(dashesInRow(draw({.scale = 2, .tile = 40, .flip = true}), 100),
                    ElementsAre(Dash{34, 20}));
        marker.setClipping(false);
        EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{17, 10}, Dash{78, 10}));
        clip->removeChild(marker);
    }
}

TEST_F(Markers, AreClippedByCentreAgainAfterAMatrixOfNaNs) {
    auto& box = camera.add<ClipNode>();
    box.setBox({20, 0, -1}, {80, 100, 1});
    auto& transform = box.add<Transform>();
    addMarker({{22, 50}, {83, 50}}, Square, 10 / 0.78, &transform).setClipByCenter(true);
    // The picture of this frame is not checked. It is drawn so that the clipping has met the NaNs
    // before the matrix is put right, and nothing of them may linger in the next frame.
    transform.setMatrixValue(Matrix4x4d::createScale({NAN, NAN, NAN}));
    draw();
    transform.setMatrixValue({});
    EXPECT_THAT(dashesInRow(draw(), 50), ElementsAre(Dash{17, 10}));
}

TEST_F(Markers, AnEarlierViewNeverHidesThem) {
    Marker& marker = addMarker({{108, 50}}, Square, 40);
    // The centre at 108 is off the canvas. The square is 40 * 0.78 = 31.2 wide, so its left side
    // lies at 92.4 and pixel 92 is the first whose centre it covers.
    const Image first = draw();
    EXPECT_EQ(inkBounds(first).getXMin(), 92);

    // Zoomed far in, the marker covers almost none of the data's space.
    const Matrix4x4d projection = camera.getProjectionMatrix();
    const auto zoomInAndOut = [&] {
        // The view is 2 units wide over 100 pixels, so the marker's 31.2 pixels take only 0.62
        // units about 108. Bounds kept from this frame would lie wholly outside the normal view
        // from 0 to 100 and the marker would be culled.
        camera.setProjectionMatrix(Matrix4x4d::createOrthographic(107, 109, 49, 51, -100, 100));
        draw();
        camera.setProjectionMatrix(projection);
    };
    zoomInAndOut();
    EXPECT_TRUE(picturesAgree(first, draw()));
    // Zooms again because the draw above has already shown the marker in the normal view. This
    // time picking comes straight after the zoomed frame.
    zoomInAndOut();
    EXPECT_EQ(hitAt(95, 50), &marker);
}

/// The colours met along a row, once for each stretch of them, without the background.
std::vector<Color4b> colorsAlongRow(const Image& image, int y) {
    std::vector<Color4b> colors;
    // A colour is compared with the last one kept, and white is skipped, so two red stretches with
    // only background between them give a single red.
    for (int x = 0; x < image.getWidth(); ++x)
        if (const Color4b color = image.at(x, y);
            color != white && (colors.empty() || colors.back() != color))
            colors.push_back(color);
    return colors;
}

// Each marker is drawn whole before the next, so that its face covers the outlines of those before it.
TEST_F(Markers, EachCoversTheOutlinesOfThoseBefore) {
    Marker& marker = addMarker({{30, 50}, {40, 50}, {50, 50}}, Square, 20 / 0.78);
    marker.setEdgeColor(black);
    marker.setFaceColors(Marker::makeColors(ColorBinding::Discrete, {red, green, blue}));
    // The squares span 20 to 40, 30 to 50 and 40 to 60. The green face hides the red one's right
    // side, and the blue face hides the green one's at 50. If all outlines came after all faces,
    // black would show in the middle of the blue.
    const auto expected = ElementsAre(black, red, black, green, black, blue, black);
    EXPECT_THAT(colorsAlongRow(draw(), 50), expected);
    EXPECT_THAT(colorsAlongRow(draw({.tile = 32, .flip = true}), 50), expected);
    EXPECT_THAT(colorsAlongRow(draw({.scale = 2}), 100), expected);
}

// Many markers in chunks look as the same markers do one to an object, in scene order, whatever their
// colours, and whether the camera sorts by depth, peels or neither. Those whose centres lie beyond the
// scissor are gone, and the others stand whole up to 5 pixels beyond it.
TEST_F(Markers, ManyLookAsTheyDoOneByOne) {
    constexpr int count = 400; // two chunks
    std::vector<Point3d> points;
    std::vector<Color4b> colors;
    for (int i = 0; i < count; ++i) {
        // The square root spreads the markers evenly over a disc: the radius goes from 1.6 for the
        // first to just under 45 for the last. The depth grows with the index, so later markers
        // are also nearer and scene order agrees with depth order.
        const double radius = 45 * std::sqrt((i + 0.5) / count), angle = 2.399963 * i;
        points.push_back({50 + radius * std::cos(angle), 50 + radius * std::sin(angle), 0.1 * i});
        // The casts wrap modulo 256, which gives neighbouring indices clearly different colours: a
        // red of 222 at 6 becomes 259 - 256 = 3 at 7.
        colors.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91),
                          static_cast<std::uint8_t>(i * 53)});
    }
    // Takes a function that is handed an adder, so that one batch and 400 single nodes get the
    // same scissor and settings. Removing the scissor takes its markers along and leaves the
    // camera empty for the next picture.
    const auto drawOutlined = [&](auto addAll) {
        auto& scissor = camera.add<ScissorRectangleClipNode>();
        scissor.setPosition({11, 21, 91, 81});
        addAll([&](const std::vector<Point3d>& at, const Marker::Colors& faces) {
            Marker& marker = addMarker(at, Square, 8 / 0.78, &scissor);
            marker.setEdgeColor(black);
            marker.setFaceColors(faces);
            marker.setClipByCenter(true);
        });
        const Image image = draw();
        camera.removeChild(scissor);
        return image;
    };
    const auto translucent = [](Color4b color) { return Color4b{color.red, color.green, color.blue, 128}; };

    using enum TransparencyMethod;
    for (const auto& [depthSort, method] :
         {std::pair(false, ObjectSort), {true, ObjectSort}, {true, DepthPeeling}}) {
        for (const bool seeThrough : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth sort " << depthSort << ", method "
                                            << static_cast<int>(method) << ", translucent " << seeThrough);
            camera.setDepthSort(depthSort);
            camera.setTransparencyMethod(method);
            std::vector<Color4b> shown = colors;
            if (seeThrough)
                std::ranges::transform(shown, shown.begin(), translucent);

            const Image together = drawOutlined(
                [&](auto add) { add(points, Marker::makeColors(ColorBinding::Discrete, shown)); });
            const Image apart = drawOutlined([&](auto add) {
                for (int i = 0; i < count; ++i)
                    add({points[i]}, Marker::makeColors(ColorBinding::Object, {shown[i]}));
            });
            EXPECT_TRUE(picturesAgree(together, apart));
            // The scissor covers 10 to 90 by 20 to 80. A marker centred just inside reaches 4
            // pixels with its face and half a pixel more with its outline, which touches the fifth
            // pixel beyond.
            EXPECT_EQ(inkBounds(together), Rectangle2i(5, 15, 95, 85));
        }
    }
}

/// Where the two pictures differ.
std::vector<std::pair<int, int>> differingPixels(const Image& a, const Image& b) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.at(x, y) != b.at(x, y))
                pixels.emplace_back(x, y);
    return pixels;
}

// Every symbol in a batch looks as it does alone, which its own nodes draw, in orthographic and perspective
// cameras, with depths fitted to bounds or to primitives, sorted by depth or not. In perspective the markers
// lie from nearer than the near plane to beyond the far one, and some stand on the edges of the view.
//
// Outlines wider than a pixel that run at 45 degrees, as the diagonal arms of crosses and asterisks and some
// chords of circles do, lie on the tie between lines that are widened along y and along x, which rounding
// decides: at each end of such a segment the two may differ by as many pixels as the edge is wide, within a
// pixel of the edge about the end. Everything else is the same.
TEST_F(Markers, EverySymbolInABatchLooksAsItDoesAlone) {
    options.width = 200;
    options.height = 150;
    constexpr int count = 60;
    constexpr double size = 13, edgeWidth = 1.5; // a circle of 12 chords, some at 45 degrees
    struct View {
        const char* name;
        bool perspective;
        NearFarSource depths;
    };
    const View views[] = {{"orthographic", false, NearFarSource::BoundingVolumes},
                          {"perspective, bounds", true, NearFarSource::BoundingVolumes},
                          {"perspective, primitives", true, NearFarSource::Primitives}};
    // The aspect ratio, and the divisors 100 and 75 below, restate the canvas size set at the top
    // of this test and must change with it.
    const double tanHalf = std::tan(std::numbers::pi / 6), aspect = 200.0 / 150;
    std::vector<Point3d> flat, deep;
    std::vector<std::pair<double, double>> windows; ///< where each lands, in pixels from the lower left
    std::vector<Color4b> colors;
    for (int i = 0; i < count; ++i) {
        // A row of columns that overlap a little, the last ones beyond the right edge.
        const double x = 6.137 + i % 20 * 10.3, y = 30.291 + i / 20 * 45 + (i % 3) * 3;
        flat.push_back({x, y, 0.1 * i});
        // Distances run from 0.3 to 41.6, about a depth range of 1 to 20. The point is projected
        // backwards from its window position, so a deep marker lands on the same pixels as its
        // flat twin and one list of windows serves both.
        const double distance = 0.3 + i * 0.7, ndcX = x / 100 - 1, ndcY = y / 75 - 1;
        deep.push_back({ndcX * distance * tanHalf * aspect, ndcY * distance * tanHalf, -distance});
        windows.emplace_back(x, y);
        colors.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91),
                          static_cast<std::uint8_t>(i * 53)});
    }
    /// The ends of the outline's segments that lie at 45 degrees, about the marker's centre, in pixels.
    const auto diagonalEnds = [&](PrimMarkerStyle style, bool snapped) {
        std::vector<std::pair<double, double>> ends;
        const double half = size / 2;
        if (style == Cross || style == Asterisk) {
            // Half the size is 6.5, which puts the ends of the arms at 4.6 from the centre.
            // Snapped, that is rounded to 5 and half a pixel is added, giving 5.5.
            const double arm = snapped ? std::round(0.7071068 * half) + 0.5 : 0.7071068 * half;
            for (const double dx : {-arm, arm})
                for (const double dy : {-arm, arm})
                    ends.emplace_back(dx, dy);
        }
        if (style == Circle) {
            const int chords = kz::openscenegraph::circleSegmentCount(half + edgeWidth / 2);
            const auto rim = [&](int i) {
                const double angle = 2 * std::numbers::pi / chords * i;
                return std::pair(half * std::cos(angle), half * std::sin(angle));
            };
            for (int i = 0; i < chords; ++i) {
                const auto [x0, y0] = rim(i);
                const auto [x1, y1] = rim(i + 1);
                // A chord is diagonal when it runs as far across as up. Twelve chords turn by 30
                // degrees each, so the one from 30 to 60 degrees qualifies with three others,
                // which gives 8 ends. The tolerance absorbs the rounding of sine and cosine.
                if (std::abs(std::abs(x1 - x0) - std::abs(y1 - y0)) < 1e-6)
                    ends.insert(ends.end(), {rim(i), rim(i + 1)});
            }
        }
        return ends;
    };
    const auto isNearAnEnd = [&](int x, int y, const std::vector<std::pair<double, double>>& ends,
                                 bool snapped) {
        const double reach = 1 + edgeWidth / 2;
        return std::ranges::any_of(windows, [&](std::pair<double, double> centre) {
            // A snapped marker is drawn about the middle of the pixel that holds its anchor, so
            // 6.137 becomes 6.5 before the ends are placed about it.
            if (snapped)
                centre = {std::floor(centre.first) + 0.5, std::floor(centre.second) + 0.5};
            return std::ranges::any_of(ends, [&](const std::pair<double, double>& end) {
                return std::abs(x + 0.5 - (centre.first + end.first)) <= reach &&
                       std::abs(y + 0.5 - (centre.second + end.second)) <= reach;
            });
        });
    };

    const auto compare = [&](PrimMarkerStyle style, bool snapped, const std::vector<Point3d>& points) {
        const auto drawWith = [&](auto addAll) {
            auto& group = camera.add<Group>();
            addAll([&](const std::vector<Point3d>& at, const Marker::Colors& faces) {
                Marker& marker = addMarker(at, style, size, &group);
                marker.setEdgeColor(black);
                marker.setLineWidth(edgeWidth);
                marker.setFaceColors(faces);
                marker.setAlignVertexCenters(snapped);
            });
            const Image image = draw();
            camera.removeChild(group);
            return image;
        };
        const Image together =
            drawWith([&](auto add) { add(points, Marker::makeColors(ColorBinding::Discrete, colors)); });
        const Image apart = drawWith([&](auto add) {
            for (int i = 0; i < count; ++i)
                add({points[i]}, Marker::makeColors(ColorBinding::Object, {colors[i]}));
        });
        // Two empty pictures would agree as well, so the comparison counts only once something is
        // drawn.
        EXPECT_FALSE(inkBounds(together).isEmpty());
        const auto ends = diagonalEnds(style, snapped);
        if (ends.empty()) {
            EXPECT_TRUE(picturesAgree(together, apart));
            return;
        }
        const auto differing = differingPixels(together, apart);
        // Each end may account for ceil(1.5) = 2 pixels: at most 4 * 60 * 2 = 480 for a cross and
        // 960 for a circle. The loop below then ties each differing pixel to an end, as a small
        // total alone could hide one in the wrong place.
        EXPECT_LE(differing.size(), ends.size() * count * std::ceil(edgeWidth));
        for (const auto& [x, y] : differing)
            EXPECT_TRUE(isNearAnEnd(x, y, ends, snapped)) << x << ' ' << y;
    };

    for (const View& view : views) {
        camera.setNearFarSource(view.depths);
        camera.setViewMatrix(view.perspective ? Matrix4x4d() : Matrix4x4d::createTranslation({0, 0, -200}));
        camera.setProjectionMatrix(view.perspective
                                       ? Matrix4x4d::createPerspective(std::numbers::pi / 3, aspect, 1, 20)
                                       : Matrix4x4d::createOrthographic(0, 200, 0, 150, 100, 300));
        for (const bool depthSort : {false, true}) {
            camera.setDepthSort(depthSort);
            for (const PrimMarkerStyle style :
                 {Plus, Circle, Asterisk, Dot, Cross, Square, Diamond, TriangleDown, TriangleUp,
                  TriangleRight, TriangleLeft, FivePointStar, SixPointStar}) {
                for (const bool snapped : {false, true}) {
                    SCOPED_TRACE(testing::Message() << view.name << ", depth sort " << depthSort << ", style "
                                                    << static_cast<int>(style) << ", snapped " << snapped);
                    compare(style, snapped, view.perspective ? deep : flat);
                }
            }
        }
    }
}

// What orders the faces and outlines of a marker object follows its markers, not the area of the canvas:
// here, two markers on a canvas of 1000 x 750 pixels take some 26 KiB with their nodes and their objects.
TEST_F(Markers, TakeMemoryForTheirMarkersNotForTheCanvas) {
    options.width = 1000;
    options.height = 750;
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, 1000, 0, 750, 100, 300));
    // A frame is drawn before the first measurement, so that what the canvas allocates once is not
    // charged to the markers.
    draw();
    // Adds the bytes in mapped blocks to those in use on the heap, as malloc serves large requests
    // by mapping. The sum is a double so that a difference may be negative rather than wrap.
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    const double before = heap();
    constexpr int objects = 400;
    for (int i = 0; i < objects; ++i)
        addMarker({{10.0 + 2 * i, 20}, {30.0 + 2 * i, 700}}, Square, 10 / 0.78).setEdgeColor(black);
    EXPECT_FALSE(inkBounds(draw()).isEmpty());
    // Even a single bit for each pixel of the canvas would take 93,750 bytes per object, more than
    // the 65,536 allowed. Dividing by 400 objects makes costs that do not grow with them
    // negligible.
    EXPECT_LT((heap() - before) / objects, 64 * 1024);
}

// A chunk's outlines add nothing to a depth range fitted to triangles, where each marker's own do.
TEST_F(Markers, AllShowWhenTheDepthRangeIsFittedToPrimitives) {
    camera.setViewMatrix({});
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 1, 20));
    camera.setNearFarSource(NearFarSource::Primitives);
    constexpr int count = 12;
    std::vector<Point3d> points;
    for (int i = 0; i < count; ++i) {
        // Distances run from 0.5 to 60, well outside the camera's own range of 1 to 20 at both
        // ends, so a marker shows only if the fitted range takes it in.
        const double distance = 0.5 + i * 59.5 / (count - 1);
        points.push_back({(-0.88 + 0.16 * i) * distance, 0, -distance});
    }
    const auto shown = [&](const Image& image) {
        int markers = 0;
        for (int i = 0; i < count; ++i) {
            bool inked = false;
            // Marker i lands at x = 50 + 50 * (-0.88 + 0.16 * i) = 6 + 8 * i. The columns searched
            // reach 3 to either side and stop short of the next marker's, so ink cannot be counted
            // for a neighbour.
            for (int x = 3 + 8 * i; x <= 9 + 8 * i; ++x)
                for (int y = 46; y <= 54; ++y)
                    inked = inked || image.at(x, y) != white;
            markers += inked;
        }
        return markers;
    };
    for (const PrimMarkerStyle style : {Plus, Circle, Square}) {
        SCOPED_TRACE(static_cast<int>(style));
        Marker& marker = addMarker(points, style, 5);
        if (style != Square) {
            marker.setFaceColors({});
            marker.setEdgeColor(black);
        }
        for (const bool depthSort : {false, true}) {
            camera.setDepthSort(depthSort);
            EXPECT_EQ(shown(draw()), count) << "depth sort " << depthSort;
        }
        camera.removeChild(marker);
    }
}

// OpenGL is handed a drawable for each chunk of markers, with their faces and outlines, rather than two for
// each marker; translucent ones in a depth-sorted camera are still handed over one part at a time.
TEST_F(Markers, AChunkIsOneDrawable) {
    Marker& marker = addMarker(std::vector<Point3d>(600, {50, 50}), Square, 8 / 0.78); // three chunks
    marker.setEdgeColor(black);
    draw();
    // The recorder starts after the first frame, so frames[0] is the repeated opaque picture and
    // frames[1] the translucent one, with a face and an outline for each of the 600 markers.
    StatisticsRecorder recorder(client());
    draw();
    marker.setFaceColor({255, 0, 0, 128});
    camera.setDepthSort(true);
    camera.setTransparencyMethod(TransparencyMethod::ObjectSort);
    draw();
    ASSERT_EQ(recorder.frames.size(), 2u);
    EXPECT_EQ(recorder.frames[0].numVisible, 3);
    EXPECT_EQ(recorder.frames[1].numVisible, 2 * 600);
}

// The batch in a depth-sorted camera must not lift one marker above what lies between it and another.
TEST_F(Markers, TranslucentOnesAreSortedOneByOneInDepth) {
    camera.setDepthSort(true);
    camera.setTransparencyMethod(TransparencyMethod::ObjectSort);
    // On the left the order from the back is white, blue, red: blue at half alpha gives (127, 127,
    // 255) and red over it (191, 64, 128). On the right blue lies over green, which gives (64,
    // 128, 191).
    Marker& marker = addMarker({{30, 50, 10}, {70, 50, -10}}, Square, 20 / 0.78);
    marker.setFaceColors(Marker::makeColors(ColorBinding::Discrete, {{255, 0, 0, 128}, {0, 255, 0, 128}}));
    addRectangle(camera, {10, 40, 90, 60}, {0, 0, 255, 128});
    const Image image = draw();
    // The red one is nearer than the blue rectangle, and the green one farther.
    EXPECT_THAT(image.at(30, 50), IsNearColor(Color4b{191, 64, 128}, 2));
    EXPECT_THAT(image.at(70, 50), IsNearColor(Color4b{64, 128, 191}, 2));
}

TEST_F(Markers, PickablePartsDecideWhatIsHit) {
    Marker& marker = addMarker({{50, 50}}, Circle, 30);
    marker.setFaceColors({});
    marker.setEdgeColor(black);
    // The circle has no face, yet a point inside its outline counts as a hit. (63, 63) is 18.4
    // from the centre, beyond the radius of 15 though within the square around the circle.
    EXPECT_EQ(hitAt(55, 55), &marker);
    EXPECT_EQ(hitAt(63, 63), nullptr);
    marker.setPickableParts(PickableParts::None);
    marker.setFaceColor(red);
    EXPECT_EQ(hitAt(55, 55), nullptr);

    marker.setVisible(false);
    marker.setPickableParts(PickableParts::Visible);
    EXPECT_EQ(hitAt(55, 55), nullptr);
    marker.setPickableParts(PickableParts::All);
    EXPECT_EQ(hitAt(55, 55), &marker);
    EXPECT_TRUE(inkBounds(draw()).isEmpty());

    // With 101 markers on one spot, the corner point that missed the single circle is expected to
    // hit: here the square around the circle is enough. The node is still invisible, and is picked
    // because all parts are pickable.
    marker.setVertices(std::vector<Point3d>(101, {50, 50}));
    EXPECT_EQ(hitAt(63, 63), &marker);
}

TEST_F(Markers, BadArraysAreRefused) {
    // Draws a marker spoiled by the given function and returns the property named in the report,
    // or its identifier if it names none. Anything but exactly one report gives an empty string,
    // which matches no expectation below. The whole marker must vanish, even where only its edge
    // colours are bad and its face is sound.
    const auto refusal = [&](PrimMarkerStyle style, auto spoil) {
        Marker& marker = addMarker({{20, 50}, {80, 50}}, style, 9);
        spoil(marker);
        EXPECT_TRUE(inkBounds(draw()).isEmpty());
        camera.removeChild(marker);
        const auto reports = takeReports();
        return reports.size() != 1           ? ""
               : reports[0].property.empty() ? reports[0].identifier
                                             : reports[0].property;
    };
    // These helpers return lambdas that run after the helper itself has returned, so they hold the
    // array by copy.
    const auto indices = [](const ArrayBase& array) { return [=](Marker& m) { m.setVertexIndices(array); }; };
    const auto edges = [](ColorBinding binding, const ArrayBase& array) {
        return [=](Marker& m) { m.setEdgeColors({binding, ColorType::TrueColor, array}); };
    };
    // Indices count from 1 and there are two vertices, so 0 and 3 are both out of range.
    EXPECT_EQ(refusal(Square, indices(makeIndices({0}))), "KORVAX:gui:InvalidArrayData");
    EXPECT_EQ(refusal(Square, indices(makeIndices({1, 3}))), "KORVAX:gui:InvalidArrayData");
    EXPECT_EQ(refusal(Square, indices(makeScalars({1}))), "VertexData");
    EXPECT_EQ(refusal(Square, edges(ColorBinding::Object, vy::zeros<std::uint8_t>({3, 1}))), "ColorData");
    // Discrete colours need one for each marker, and one colour for two markers is refused.
    EXPECT_EQ(refusal(Square, edges(ColorBinding::Discrete, makeColors({red}))), "ColorData");
    EXPECT_EQ(refusal(Square, edges(ColorBinding(9), makeColors({red}))), "ColorData");
    EXPECT_EQ(refusal(Square, edges(ColorBinding::Object, vy::zeros<std::int8_t>({4, 1}))), "ColorData");
    EXPECT_EQ(refusal(Dot, edges(ColorBinding::Object, vy::zeros<double>({4, 1}))), "ColorData");
}

TEST_F(Markers, OddValuesDoNoHarm) {
    // Only the two anchors at (20, 20) can show, and they coincide, so the count is the 10 * 10
    // pixels of one square.
    Marker& odd = addMarker({{NAN, 5}, {20, 20}, {INFINITY, 5}, {1e38, -1e38}, {20, 20}}, Square, 10 / 0.78);
    addMarker({{80, 80}}, Square, 10 / 0.78).setFaceColor(red);
    EXPECT_EQ(countPixels(draw(), black), 100);
    EXPECT_EQ(hitAt(20, 20), &odd);

    odd.setEdgeColor(black);
    odd.setAlignVertexCenters(true);
    for (const PrimMarkerStyle style : {Circle, Asterisk, Dot, PrimMarkerStyle(99)}) {
        // NAN is a float, and the cast gives the list a single element type. The red square comes
        // later in the scene and must keep its 100 pixels, whatever the odd marker covers at these
        // sizes.
        for (const double size : {0.0, 1e30, HUGE_VAL, double(NAN)}) {
            odd.setStyle(style);
            odd.setSize(size);
            odd.setLineWidth(size);
            EXPECT_EQ(countPixels(draw(), red), 100) << static_cast<int>(style) << ' ' << size;
        }
    }
}

TEST_F(Markers, CompositeRepeatsItsChildrenInPointsAtEachAnchor) {
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, 1, 0, 1, -100, 100));
    auto& clip = camera.add<ClipNode>();
    clip.setBox({0, 0, -1}, {0.75, 1, 1});
    auto& composite = clip.add<CompositeMarker>();
    addRectangle(composite, {-4, -4, 0, 4}, red);
    auto& line = composite.add<LineStrip>();
    line.setStrip({{2, 0}, {8, 0}});
    line.setLineWidth(4);

    composite.setAnchor(makeVectors({{0.2, 0.5}, {0.7, 0.5}}));
    // One unit is 100 pixels here, so the anchors lie at 20 and 70 while the children keep their
    // own sizes: a rectangle 4 to the left of the anchor and a line from 2 to 8 on the right. The
    // clip at 0.75 cuts the second line from 72 to 78 down to 3 pixels.
    EXPECT_THAT(dashesInRow(draw(), 51), ElementsAre(Dash{16, 4}, Dash{22, 6}, Dash{66, 4}, Dash{72, 3}));
    composite.setAnchor(makeVectors({{0.5, 0.5}}));
    // Row 103 is met only if the line's width is scaled as well: 8 pixels about 100 reach up to
    // 104, where an unscaled 4 would end at 102.
    EXPECT_THAT(dashesInRow(draw({.scale = 2}), 103), ElementsAre(Dash{92, 8}, Dash{104, 12}));
    composite.setVisible(false);
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

TEST_F(Markers, CompositeNeedsColumnsOfThreeSingles) {
    auto& composite = camera.add<CompositeMarker>();
    addRectangle(composite, {0, 0, 4, 4}, red);
    // No anchor has been set yet, and that is reported just as the array of doubles is below.
    draw();
    EXPECT_THAT(takeReportedProperties(), ElementsAre("Anchor"));
    composite.setAnchor(vy::zeros<double>({3, 2}));
    draw();
    EXPECT_THAT(takeReportedProperties(), ElementsAre("Anchor"));
    // The element type is right this time, but the columns have two rows. The rectangle would show
    // at the origin if these zeros were taken as anchors.
    composite.setAnchor(vy::zeros<float>({2, 5}));
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

} // namespace
} // namespace test
