/*
 * Checks which node, and which point of it, the canvas answers for a pixel position or a small
 * area. The tests put primitives under a camera measured in pixels, and hitIn hands the figure to
 * the canvas before it asks, so changes to the scene count without a frame being drawn. One suite
 * puts the same questions to a table of primitive kinds; another draws one object and compares the
 * hits with the drawn pixels, on three sorts of surface. The rest treat the choice between
 * overlapping objects, the coordinates of the point, and bad input.
 */
#include "support/FigureTest.h"
#include "support/Listeners.h"

#include <osg/Camera>
#include <osg/Drawable>

#include <algorithm>
#include <functional>
#include <limits>
#include <numbers>

namespace {

using namespace graphics::scene;
using test::addRectangle;
using test::red;

// Compares the distance in space, not coordinate by coordinate. A NaN in the answer makes the
// comparison false, so it cannot pass.
MATCHER_P2(IsWithin, tolerance, expected, "") {
    return (arg - expected).length() <= tolerance;
}

class HitTest : public test::FigureTest {
protected:
    // The update has to come first for a change made since the last question to be seen.
    // HitTestOnPixels calls hitTest directly instead, as its scene stays the same from the drawing
    // to the last pixel.
    kz::Canvas::Hit hitIn(const Rectangle2i& area) {
        canvas().update(figure);
        return canvas().hitTest(area);
    }
    kz::Canvas::Hit hitAt(int x, int y) { return hitIn({x, y, x, y}); }

    /// Both for the point and for a small rectangle around it.
    testing::AssertionResult finds(int x, int y, const SceneNode* expected) {
        // Reach 0 asks for the point itself and reach 2 for a square 4 wide, so (50, 50) becomes
        // 48 to 52 both ways. Where null is expected, objects therefore have to keep clear of the
        // whole square.
        for (const int reach : {0, 2})
            if (const SceneNode* found = hitIn({x - reach, y - reach, x + reach, y + reach}).node;
                found != expected)
                return testing::AssertionFailure()
                       << "found " << found << " within " << reach << ", not " << expected;
        return testing::AssertionSuccess();
    }

    const Rectangle2d everywhere{0, 0, 100, 100};
    Camera& camera = addPixelCamera();
};

using Primitive = graphics::primitive::world::Primitive;

/// Each covers the pixel (50, 50), and none reaches (50, 70).
struct Kind {
    const char* name;
    // A plain function pointer, so that template instances and lambdas without captures both fit.
    // The returned reference lets a test go on to change the object that the parent now holds.
    Primitive& (*add)(ParentNode& parent);
};

template <class Node>
Node& addAt(ParentNode& parent, const std::vector<Point3d>& vertices) {
    auto& node = parent.add<Node>();
    node.setVertices(vertices);
    return node;
}

template <class Line, int Width>
Primitive& addLine(ParentNode& parent) {
    auto& line = parent.add<Line>();
    // The division is between integers. Width 1 gives y = 50.5, the centre of the row; width 15
    // gives 43.5, so that the line reaches from 36 to 51 and row 50 is the last one inside its
    // edge.
    const double y = 50.5 - (Width - 1) / 2;
    line.setStrip({{10, y, 0}, {90, y, 0}, {90, 10, 0}});
    line.setLineWidth(Width);
    return line;
}

template <class Face>
Primitive& addFace(ParentNode& parent) {
    // Above x = 50 the top edge lies at about y = 63, so the face covers the square around (50,
    // 50) and stays below the one around (50, 70), which begins at 68.
    return addAt<Face>(parent, {{10, 10, 0}, {30, 65, 0}, {90, 60, 0}, {90, 10, 0}});
}

template <PrimMarkerStyle Style>
Primitive& addMarker(ParentNode& parent) {
    // The first vertex is a decoy away from the tested place, so the second marker of the object
    // has to be found as well as the first.
    auto& marker = addAt<Marker>(parent, {{10, 10, 0}, {50.5, 50.5, 0}});
    marker.setStyle(Style);
    marker.setSize(12);
    return marker;
}

const Kind kinds[] = {
    {"Quadrilateral", addFace<Quadrilateral>},
    {"Polygon", addFace<Polygon>},
    {"Triangle",
     [](ParentNode& p) -> Primitive& {
         return addAt<TriangleStrip>(p, {{0, 30, 0}, {50, 65, 0}, {100, 30, 0}});
     }},
    {"Point",
     [](ParentNode& p) -> Primitive& {
         return addAt<Point>(p, {{50.5, 50.5, 0}});
     }},
    {"ThinLine", addLine<LineStrip, 1>},
    {"ThinLoop", addLine<LineLoop, 1>},
    {"EdgeOfWideLine", addLine<LineStrip, 15>},
    {"HollowMarker", addMarker<PrimMarkerStyle::Circle>},
    {"PlusMarker", addMarker<PrimMarkerStyle::Plus>},
    {"Dot", addMarker<PrimMarkerStyle::Dot>},
    {"Text",
     [](ParentNode& p) -> Primitive& {
         auto& text = addAt<Text>(p, {{45, 47, 0}});
         text.setStrings({"word"});
         return text;
     }},
};

class HitTestOnKinds : public HitTest, public testing::WithParamInterface<Kind> {};

// The steps build on each other: the camera stays invisible from the middle on, so that
// PickableParts::All is seen to overrule invisibility, and then setHitTest(false) to overrule
// PickableParts::All.
TEST_P(HitTestOnKinds, FindsItWhereItIsSeenAsFarAsItIsPickable) {
    Primitive& object = GetParam().add(camera);
    EXPECT_TRUE(finds(50, 50, &object)) << "before any frame";
    // A print in enlarged, flipped tiles uses other viewports and projections than the screen
    // does. The next hit fails if any of that is left behind in the state that hit tests read.
    draw({.scale = 4, .tile = 150, .flip = true});
    EXPECT_TRUE(finds(50, 50, &object)) << "after a print";
    EXPECT_TRUE(finds(50, 70, nullptr));

    object.setPickableParts(PickableParts::None);
    EXPECT_TRUE(finds(50, 50, nullptr)) << "unpickable";
    object.setPickableParts(PickableParts::Visible);
    camera.setVisible(false);
    EXPECT_TRUE(finds(50, 50, nullptr)) << "invisible";
    object.setPickableParts(PickableParts::All);
    EXPECT_TRUE(finds(50, 50, &object)) << "invisible but pickable";
    camera.setHitTest(false);
    EXPECT_TRUE(finds(50, 50, nullptr)) << "left out of hit tests";
}

// The object hangs below a scissor rectangle, a clip box and a data space, in that order, so
// either clip alone can take away the place that is tested.
TEST_P(HitTestOnKinds, MissesWhatIsClippedAway) {
    auto& scissor = camera.add<ScissorRectangleClipNode>();
    auto& box = scissor.add<ClipNode>();
    Primitive& object = GetParam().add(box.add<DataSpace>());
    if (auto* text = dynamic_cast<Text*>(&object))
        text->setKeepScissorTest(true);

    for (const bool byCenter : {false, true}) {
        // Only markers have this choice; for the other kinds the second round repeats the first.
        // With the centre at x = 50.5, both ways of clipping must hide the marker once a limit
        // stands at 60.
        if (auto* marker = dynamic_cast<Marker*>(&object))
            marker->setClipByCenter(byCenter);
        // With (40, 40) both clips leave x = 50 visible, with (60, 40) the scissor removes it, and
        // with (40, 60) the box does. A hit is expected only where the two are equal, which here
        // means both at 40.
        for (const auto& [scissorFrom, boxFrom] : {std::pair(40.0, 40.0), {60, 40}, {40, 60}}) {
            SCOPED_TRACE(testing::PrintToString(std::tuple(byCenter, scissorFrom, boxFrom)));
            // Scissor positions count from 1, unlike the box: 41 stands for the pixel edge at 40.
            // Without the added 1 the two limits would not coincide.
            scissor.setPosition({scissorFrom + 1, 1, 101, 101});
            box.setBox({boxFrom, 0, 0}, {100, 100, 1});
            object.setClipping(true);
            EXPECT_TRUE(finds(50, 50, scissorFrom == boxFrom ? &object : nullptr));
        }
        // The box still begins at 60 here, from the last round of the inner loop, so the object
        // can be found only if it ignores its clips.
        object.setClipping(false);
        EXPECT_TRUE(finds(50, 50, &object));
    }
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(All, HitTestOnKinds, testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });

struct Sampling {
    const char* name;
    kz::Surface surface;
    int samples;
};

/// Lines and points are hit in the pixels that OpenGL draws them in, whatever the rounding of their places
/// and the samples of the canvas. Mesa's window surfaces place their samples otherwise than its framebuffer
/// objects.
class HitTestOnPixels : public HitTest, public testing::WithParamInterface<Sampling> {
protected:
    // The options are set before a test body first asks for the canvas or a picture.
    HitTestOnPixels() {
        options.surface = GetParam().surface;
        options.samples = GetParam().samples;
    }

    /// Draws the object alone and hit-tests each pixel where it is drawn and those around: as a point and as
    /// a pixel. Within a pixel of a tie, OpenGL may or may not draw, and a hit is no error.
    void expectHitWhereDrawn(const std::function<Primitive&(ParentNode&)>& add,
                             const std::vector<osg::Vec2d>& ties = {}) {
        const Primitive& object = add(camera);
        const gui_objects::Image image = draw();
        const Rectangle2i ink = test::inkBounds(image);
        constexpr int ring = 2;
        ASSERT_FALSE(ink.isEmpty());
        // The upper bounds of the ink are exclusive, so adding the ring gives the end of the scan.
        // Ink that touched the border would leave no pixels outside it to look for strays in.
        ASSERT_TRUE(ink.getXMin() >= ring && ink.getYMin() >= ring &&
                    ink.getXMax() + ring <= image.getWidth() && ink.getYMax() + ring <= image.getHeight())
            << "the ring around lies in the picture";
        // Measures from the centre of the pixel. With a tie at (10, 15.5), pixel (9, 15) is 0.5
        // away and excused, while pixel (8, 15) is 1.5 away and still counts as a stray. Ties
        // never excuse a drawn pixel that is not hit.
        const auto nearTie = [&](int x, int y) {
            return std::ranges::any_of(ties, [&](const osg::Vec2d& tie) {
                return (osg::Vec2d(x + 0.5, y + 0.5) - tie).length() <= 1;
            });
        };

        std::vector<std::pair<int, int>> missed, strays;
        for (int y = ink.getYMin() - ring; y < ink.getYMax() + ring; ++y) {
            for (int x = ink.getXMin() - ring; x < ink.getXMax() + ring; ++x) {
                const bool drawn = image.at(x, y) != test::white;
                // The first area is the pixel's lower left corner as a point, the second the whole
                // pixel. A pixel that fails for both is listed twice.
                for (const Rectangle2i& area : {Rectangle2i{x, y, x, y}, Rectangle2i{x, y, x + 1, y + 1}}) {
                    const bool hit = canvas().hitTest(area).node == &object;
                    if (drawn && !hit)
                        missed.emplace_back(x, y);
                    else if (!drawn && hit && !nearTie(x, y))
                        strays.emplace_back(x, y);
                }
            }
        }
        EXPECT_THAT(missed, testing::IsEmpty()) << "drawn but not hit";
        EXPECT_THAT(strays, testing::IsEmpty()) << "hit but not drawn";
        // The next call expects its object alone in the picture, so this one has to go.
        camera.removeChild(object);
    }
};

TEST_P(HitTestOnPixels, HitsLinesOnAndBetweenPixelEdges) {
    for (const bool aligned : {false, true}) {
        // OpenGL draws those of no width, or less, a pixel wide.
        for (const double width : {-3.0, 0.0, 0.5, 0.75, 1.0, 2.0, 3.0}) {
            // At 15.0 the line runs along the edge between two rows of pixels, where rounding
            // decides the side; at 15.5 it runs through their centres.
            for (const double at : {15.0, 15.5}) {
                const std::vector<std::vector<Point3d>> lines{
                    {{10, at, 0}, {40, at, 0}}, {{at, 10, 0}, {at, 40, 0}}, {{10, at, 0}, {40, at + 30, 0}}};
                for (const auto& ends : lines) {
                    SCOPED_TRACE(testing::Message()
                                 << width << " wide from " << ends[0].x << ", " << ends[0].y << " to "
                                 << ends[1].x << ", " << ends[1].y << (aligned ? ", aligned" : ""));
                    const auto add = [&](ParentNode& parent) -> Primitive& {
                        auto& line = addAt<LineStrip>(parent, ends);
                        line.setLineWidth(width);
                        line.setAlignVertexCenters(aligned);
                        return line;
                    };
                    // Whether OpenGL's own line takes the pixel whose diamond an end touches is down to
                    // rounding. Samples have no diamonds.
                    std::vector<osg::Vec2d> ties;
                    // Only lines at most a pixel wide and without multisampling get ties. For the
                    // others a single stray pixel fails the test.
                    if (width <= 1 && GetParam().samples == 0)
                        for (const Point3d& end : ends)
                            ties.emplace_back(end.x, end.y);
                    expectHitWhereDrawn(add, ties);
                }
            }
        }
    }
}

TEST_P(HitTestOnPixels, HitsTheJoinsAndCapsOfWideLines) {
    for (const auto join : {LineJoin::Miter, LineJoin::Bevel}) {
        // The corner at (55, 10.5) becomes a right angle, a sharp one of about 51 degrees and a
        // blunt one of about 118. Closing the loop replaces the two caps by two more joins, as
        // sharp as 18 degrees for the last turn.
        for (const auto& turn : {Point3d{55, 40.5, 0}, Point3d{35, 35, 0}, Point3d{60, 20, 0}}) {
            for (const bool loop : {true, false}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(join) << " to " << turn.x << ", "
                                                << turn.y << (loop ? " and back" : ""));
                expectHitWhereDrawn([&](ParentNode& parent) -> Primitive& {
                    const std::vector<Point3d> corners{{30, 10.5, 0}, {55, 10.5, 0}, turn};
                    if (loop) {
                        auto& line = parent.add<LineLoop>();
                        line.setStrip(corners);
                        line.setLineJoin(join);
                        line.setLineWidth(5);
                        return line;
                    }
                    auto& line = parent.add<LineStrip>();
                    line.setStrip(corners);
                    line.setLineJoin(join);
                    line.setLineCap(LineCap::Square);
                    line.setLineWidth(5);
                    return line;
                });
            }
        }
    }
}

TEST_P(HitTestOnPixels, HitsAWideLineWhoseCornersAreAlignedWithPixels) {
    expectHitWhereDrawn([&](ParentNode& parent) -> Primitive& {
        auto& line = parent.add<LineStrip>();
        // None of the coordinates lies on a pixel edge or centre, so aligning moves each corner,
        // and the hit test has to move them just as the drawing does.
        line.setStrip({{10.2, 10.7, 0}, {40.3, 10.9, 0}, {40.1, 30.6, 0}});
        line.setLineWidth(3);
        line.setAlignVertexCenters(true);
        return line;
    });
}

TEST_P(HitTestOnPixels, HitsTheArmsOfMarkers) {
    for (const auto style : {PrimMarkerStyle::Plus, PrimMarkerStyle::Asterisk, PrimMarkerStyle::Cross}) {
        for (const double at : {15.0, 15.5}) {
            for (const double width : {0.5, 2.0}) {
                SCOPED_TRACE(testing::PrintToString(std::tuple(style, at, width)));
                expectHitWhereDrawn([&](ParentNode& parent) -> Primitive& {
                    auto& marker = addAt<Marker>(parent, {{at, at, 0}});
                    marker.setStyle(style);
                    marker.setSize(12);
                    marker.setLineWidth(width);
                    return marker;
                });
            }
        }
    }
}

TEST_P(HitTestOnPixels, HitsPointsRoundOrSquare) {
    for (const auto& [x, y] : {std::pair(15.0, 15.0), {15.5, 15.5}, {15.0, 15.5}, {15.25, 15.5}}) {
        for (const float size : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::PrintToString(std::tuple(x, y, size)));
            expectHitWhereDrawn([&](ParentNode& parent) -> Primitive& {
                auto& point = addAt<Point>(parent, {{x, y, 0}});
                point.setPointSize(size);
                return point;
            });
            // A dot of one pixel is drawn square, and larger ones round.
            expectHitWhereDrawn([&](ParentNode& parent) -> Primitive& {
                auto& dot = addAt<Marker>(parent, {{x, y, 0}});
                dot.setStyle(PrimMarkerStyle::Dot);
                // A dot is a third of its marker size across, so sizes 3 and 6 give dots of one
                // and two pixels, to match the points above.
                dot.setSize(3 * size);
                return dot;
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, HitTestOnPixels,
                         testing::Values(Sampling{"SingleSample", kz::Surface::Offscreen, 0},
                                         Sampling{"FourSamples", kz::Surface::Offscreen, 4},
                                         Sampling{"FourSamplesInAFramebuffer", kz::Surface::Framebuffer, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture itself says which face must be found, so the test states no order of its own. It
// goes through the 36 pairs of layer and depth, with and without depth sorting.
TEST_F(HitTest, AgreesWithThePictureOnLayersOrderAndDepth) {
    struct Placing {
        Layer layer;
        double z;
    };
    std::vector<Placing> placings;
    for (const Layer layer : {Layer::Back, Layer::Middle, Layer::Front})
        placings.insert(placings.end(), {{layer, -10}, {layer, 10}});

    Quadrilateral& first = addRectangle(camera.add<Transform>(), everywhere, red);
    Quadrilateral& second = addRectangle(camera.add<Transform>(), everywhere, test::blue);
    const auto place = [](Quadrilateral& face, const Placing& placing, double zScale) {
        face.setLayer(placing.layer);
        // Relies on each face having been added directly below a Transform. The scales of z differ
        // by a factor of a million between the two faces, so distances taken in their own
        // coordinates would rank them wrongly.
        static_cast<Transform*>(face.getParent())
            ->setMatrixValue(Matrix4x4d::createTranslation({0, 0, placing.z}) *
                             Matrix4x4d::createScale({1, 1, zScale}));
    };
    for (const bool depthSorted : {false, true}) {
        camera.setDepthSort(depthSorted);
        for (const Placing& a : placings) {
            for (const Placing& b : placings) {
                if (depthSorted && a.layer == Layer::Middle && b.layer == Layer::Middle && a.z == b.z)
                    continue; // OpenGL draws these in any order
                place(first, a, 0.001);
                place(second, b, 1000);
                EXPECT_TRUE(finds(50, 50, draw().at(50, 50) == red ? &first : &second))
                    << testing::PrintToString(std::tuple(depthSorted, a.layer, a.z, b.layer, b.z));
            }
        }
    }
}

// The line is added first, so it wins at (50, 50) for being a line and not for being late. At (50,
// 30) it is out of reach, and the smaller rectangle wins over the larger one added before it.
TEST_F(HitTest, AmongEquallyNearObjectsPrefersALineAndThenTheLaterOne) {
    camera.setDepthSort(true);
    const Primitive& line = addLine<LineStrip, 1>(camera);
    addRectangle(camera, everywhere, red);
    const Quadrilateral& later = addRectangle(camera, {20, 20, 80, 80}, red);
    EXPECT_TRUE(finds(50, 50, &line));
    EXPECT_TRUE(finds(50, 30, &later));
}

TEST_F(HitTest, FindsTheNearestOfThePartsOfOneObjectInEitherOrder) {
    // Splits the eight vertices below into two chunks of one quadrilateral each. The preference
    // has to be in force before the faces get their vertices.
    const test::ScopedPreference oneQuadrilateralEach(kzutils::GraphicsPrefs::ChunkBytes, 4 * 12);
    for (const bool depthSorted : {false, true}) {
        camera.setDepthSort(depthSorted);
        for (const double first : {-10.0, 10.0}) {
            auto& faces = addAt<Quadrilateral>(camera, {});
            std::vector<Point3d> corners;
            // Puts the nearer face, at z = 10, second in one round and first in the other. The
            // answer must be 10 both times, so neither the first nor the last chunk may win by its
            // place.
            for (const double z : {first, -first})
                corners.insert(corners.end(), {{0, 0, z}, {0, 100, z}, {100, 100, z}, {100, 0, z}});
            faces.setVertices(corners);
            EXPECT_EQ(hitAt(50, 50).point.z, 10) << depthSorted << ' ' << first;
            EXPECT_EQ(hitIn({40, 40, 60, 60}).point.z, 10) << depthSorted << ' ' << first;
            camera.removeChild(faces);
        }
    }
}

TEST_F(HitTest, KnowsTheLayerOfObjectsWithManyDrawables) {
    camera.setDepthSort(true);
    // The labels lie 50 behind the rectangle, so only their layer can bring them forward. The
    // second string is the one at the tested place.
    auto& labels = addAt<Text>(camera, {{10, 10, -50}, {45, 47, -50}});
    labels.setStrings({"one", "two"});
    labels.setLayer(Layer::Front);
    addRectangle(camera, everywhere, red);
    EXPECT_TRUE(finds(50, 50, &labels));
}

TEST_F(HitTest, TriesTheLastCameraFirstWhateverTheDepths) {
    // The face of the first camera is at z = 90 and that of the second at -90, yet the second wins
    // where it reaches. At x = 75 it has nothing, and the search goes on to the first.
    const Quadrilateral& below = addRectangle(camera, everywhere, red, 90);
    const Quadrilateral& above = addRectangle(addPixelCamera(), {0, 0, 50, 100}, red, -90);
    EXPECT_TRUE(finds(25, 50, &above));
    EXPECT_TRUE(finds(75, 50, &below));
}

TEST_F(HitTest, SeesExactlyThePixelsThatClippingLeaves) {
    auto& scissor = camera.add<ScissorRectangleClipNode>();
    // Leaves the pixels from 20 to 39 in x and from 20 up in y; the box then ends y at 29. Each
    // tested pair of columns or rows straddles one of these limits.
    scissor.setPosition({21, 21, 41, 101});
    auto& box = scissor.add<ClipNode>();
    box.setBox({0, 0, -1}, {100, 30, 1});
    const Quadrilateral& face = addRectangle(box, {0, 0, 100, 100}, red);

    const gui_objects::Image image = draw();
    for (const int x : {19, 20, 39, 40}) {
        for (const int y : {19, 20, 29, 30}) {
            const SceneNode* seen = image.at(x, y) == red ? &face : nullptr;
            EXPECT_EQ(hitAt(x, y).node, seen) << x << ' ' << y;
            EXPECT_EQ(hitIn({x, y, x + 1, y + 1}).node, seen) << x << ' ' << y;
        }
    }
    const kz::Canvas::Hit whole = hitIn({0, 0, 100, 100});
    EXPECT_EQ(whole.node, &face);
    // The point is the middle of what is left visible, 20 to 40 by 20 to 30, and not the middle of
    // the area asked for, which would be (50, 50).
    EXPECT_THAT(whole.point, IsWithin(1e-4, Point3d{30, 25, 0}));
}

// The point comes in the coordinates just below the first transform under the camera. Pixel (30,
// 40) is (3, 4) after the scale of 10. The shift is not undone, but it counts for the depth: the
// triangle's own x is 2, and as its z is half its x, z is 1.
TEST_F(HitTest, GivesThePointBelowTheFirstTransform) {
    auto& space = camera.add<DataSpace>();
    space.setDataToWorldMatrix(Matrix4x4d::createScale({10, 10, 10}));
    auto& shift = space.add<Transform>();
    shift.setMatrixValue(Matrix4x4d::createTranslation({1, 0, 0}));
    addAt<TriangleStrip>(shift, {{-20, -20, -10}, {0, 50, 0}, {20, -20, 10}});
    EXPECT_THAT(hitAt(30, 40).point, IsWithin(1e-4, Point3d{3, 4, 1}));
    EXPECT_THAT(hitIn({28, 38, 32, 42}).point, IsWithin(1e-4, Point3d{3, 4, 1})) << "inside one triangle";

    // At z = 2 the line is nearer than the triangle at 1. It runs one pixel above the middle of
    // the area, and the point returned is the one on the line closest to that middle.
    addAt<LineStrip>(space, {{0, 4.1, 2}, {10, 4.1, 2}});
    EXPECT_THAT(hitIn({28, 38, 32, 42}).point, IsWithin(1e-4, Point3d{3, 4.1, 2}));
    addAt<Marker>(camera, {{30, 40, 25}});
    EXPECT_THAT(hitAt(31, 41).point, IsWithin(1e-4, Point3d{31, 41, 25})) << "without a transform";
}

TEST_F(HitTest, FindsTheNearestPartOfWhatLiesInFrontOfAPerspectiveEye) {
    camera.setViewMatrix({});
    // The eye is at the origin and looks along negative z. Pixel 75 lies halfway from the middle
    // to the edge, so at a distance of 10 the point has x = 5. The far plane at 2 must not cut it
    // off.
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 1, 2));
    std::vector<Point3d> vertices;
    // The nearest visible triangle, at -10, is neither first nor last, and the one at 5 is behind
    // the eye and must not count as nearer.
    for (const double z : {-50.0, 5.0, -10.0, -30.0})
        vertices.insert(vertices.end(), {{-99, -99, z}, {0, 99, z}, {99, -99, z}});
    addAt<TriangleStrip>(camera, vertices);
    EXPECT_THAT(hitAt(75, 50).point, IsWithin(1e-4, Point3d{5, 0, -10}));
}

TEST_F(HitTest, PassesOverWhatIsNotFiniteOrBehindTheEye) {
    camera.setDepthSort(true);
    const Quadrilateral& face = addRectangle(camera, everywhere, red);
    // This face is behind the eye, so it must not win for its larger z.
    addRectangle(camera, everywhere, red, 201);
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        addAt<TriangleStrip>(camera, {{0, 0, 9}, {50, bad, 9}, {100, 0, 9}});
        // The first segment would pass through (50, 50) in front of the face if its infinite end
        // counted. The finite parts of these shapes keep away from the tested place, so a hit on
        // any of them is an error.
        addAt<LineStrip>(camera, {{50, 50, 9}, {bad, 50, 9}, {0, 0, 0}, {9, 99, 0}});
        addAt<Point>(camera, {{50, 50, bad}, {bad, bad, 9}, {0, 0, 0}, {99, 99, 0}});
        addAt<Marker>(camera, {{bad, 50, 9}});
    }
    EXPECT_TRUE(finds(50, 50, &face));
}

TEST_F(HitTest, LogsItsSteps) {
    addRectangle(camera, {0, 0, 50, 50}, red);
    test::LogRecorder log(client());
    client().enableDebugLog("hittest", "on");
    hitAt(10, 20);
    // A superset is asked for, so further lines in the log do no harm. The four numbers are the
    // area, which for a point repeats its corner.
    EXPECT_THAT(log.take("hittest"), testing::IsSupersetOf({"perform_hittest([10 20 10 20])", "1 cameras",
                                                            "Viewport = 0, 0, 100, 100", "1 intersections",
                                                            "PickRec.fIntersectionPoint = 10, 20, 0"}));
    hitAt(90, 90);
    EXPECT_THAT(log.take("hittest"), testing::Contains("retval = NO HIT"));
}

TEST_F(HitTest, ReportsAnExceptionAndStillAnswers) {
    struct Faulty : osg::Drawable {
        // Hit testing asks for bounds to decide what to descend into, so the exception arises in
        // the middle of a search.
        osg::BoundingBox computeBoundingBox() const override { throw std::runtime_error("no bound"); }
    };
    const Quadrilateral& face = addRectangle(camera, everywhere, red);
    canvas().update(figure);
    // The reference keeps the camera alive until it is removed again below by the same pointer.
    const osg::ref_ptr faulty = new osg::Camera;
    faulty->setReferenceFrame(osg::Camera::ABSOLUTE_RF);
    faulty->setViewport(0, 0, 100, 100);
    faulty->addChild(new Faulty);

    canvas().runOnRenderingThread(
        [&](auto& proxy) { proxy.getBackEnd()->insertCamera(1, faulty, 1, false); });
    // The exception ends the whole search: the rectangle under the other camera is not found
    // either. Once the faulty camera is gone, the same place has to be found again.
    EXPECT_EQ(hitAt(50, 50).node, nullptr);
    EXPECT_THAT(test::takeReports(), testing::Not(testing::IsEmpty()));
    canvas().runOnRenderingThread([&](auto& proxy) { proxy.getBackEnd()->removeCamera(1, faulty); });
    EXPECT_TRUE(finds(50, 50, &face));
}

} // namespace
