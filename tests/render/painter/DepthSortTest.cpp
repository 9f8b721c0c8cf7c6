/*
 * Paints small scenes whose right order is known from their geometry, and checks single pixels,
 * pixel counts or whole pictures. The scenes cover overlapping pairs, faces in one plane, a bent
 * face, a cycle that no order can satisfy, random shapes and failing points. Shapes are told apart
 * by colour, so a wrong order shows as a wrong colour. Scene order is varied or used as the
 * reference, so that it cannot pass for sorting.
 */
#include "PaintedScene.h"

#include <osg/LineWidth>
#include <osg/Point>

#include <random>

namespace {

using namespace test;
using namespace testing;

class DepthSort : public PaintedScene {
protected:
    /// Rises from `zLeft` to `zRight`.
    static Vertices ramp(float left, float bottom, float right, float top, float zLeft, float zRight) {
        // Depth changes along x alone. For example, ramp(10, 40, 90, 60, -40, 60) has z = 10 at x
        // = 50, and so lies before a box at z = 0 although its left edge is far behind it.
        return {{left, bottom, zLeft}, {left, top, zLeft}, {right, top, zRight}, {right, bottom, zRight}};
    }

    // The state belongs to the current camera, so this has to be repeated after each reset().
    void thickenLinesAndPoints() {
        camera->getOrCreateStateSet()->setAttribute(new osg::LineWidth(4));
        camera->getOrCreateStateSet()->setAttribute(new osg::Point(4));
    }
};

TEST_F(DepthSort, PutsTheNearerOfTwoOnTop) {
    struct Shape {
        GLenum mode;
        Vertices vertices;
    };
    // Where it can, the shape on top reaches further back than the other, so that depth alone gets it wrong.
    const struct {
        const char* name;
        Shape top, bottom;
    } cases[] = {
        {"crossing edges", {GL_QUADS, ramp(10, 40, 90, 60, -40, 60)}, {GL_QUADS, box(45, 10, 55, 90)}},
        {"short crossing edges",
         {GL_QUADS, ramp(50, 50.3, 51.2, 50.7, -40, 80)},
         {GL_QUADS, box(50.3, 49.9, 50.7, 51.1, -30)}},
        {"behind a larger face", {GL_QUADS, ramp(10, 10, 90, 90, -40, 60)}, {GL_QUADS, box(45, 45, 55, 55)}},
        {"before a larger face",
         {GL_QUADS, box(45, 45, 55, 55, 20)},
         {GL_QUADS, ramp(10, 10, 90, 90, -40, 60)}},
        {"a line behind a face",
         {GL_QUADS, ramp(10, 10, 90, 90, -40, 60)},
         {GL_LINES, {{45, 50, 0}, {55, 50, 0}}}},
        {"a line on a face",
         {GL_LINES, {{10, 50, -40}, {60, 50, 10}}},
         {GL_QUADS, ramp(10, 10, 90, 90, -40, 40)}},
        {"a line across a face",
         {GL_LINES, {{0, 50, -50}, {80, 50, 30}}},
         {GL_QUADS, ramp(10, 10, 90, 90, -40, 40)}},
        {"a line out of a level face",
         {GL_LINES, {{0, 50, 0}, {80, 50, 0}}},
         {GL_QUADS, box(10, 10, 90, 90)}},
        {"crossing lines", {GL_LINES, {{10, 50, -40}, {90, 50, 60}}}, {GL_LINES, {{50, 10, 0}, {50, 90, 0}}}},
        {"a point on a face", {GL_POINTS, {{50, 50, 0}}}, {GL_QUADS, box(10, 10, 90, 90)}},
        {"two points", {GL_POINTS, {{50, 50, 1}}}, {GL_POINTS, {{50, 50, 0}}}},
    };
    // The lines and the point "on", "across" or "out of" a face lie exactly in its plane: the line
    // from (10, 50, -40) to (60, 50, 10) has z = x - 50, as the ramp does. Such ties go to the
    // line or point, even if the face comes later in the scene.
    for (const auto& [name, top, bottom] : cases) {
        for (const bool topFirst : {true, false}) {
            reset();
            thickenLinesAndPoints();
            if (topFirst)
                add(top.mode, top.vertices, red);
            add(bottom.mode, bottom.vertices, blue);
            if (!topFirst)
                add(top.mode, top.vertices, red);
            EXPECT_EQ(paint(true).at(50, 50), red) << name << ", top first: " << topFirst;
        }
    }
}

TEST_F(DepthSort, KeepsTheSceneOrderOfFacesInOnePlane) {
    add(GL_QUADS, box(10, 10, 60, 60), red);
    add(GL_QUADS, box(40, 40, 90, 90), green);
    add(GL_QUADS, box(20, 45, 70, 55), blue);
    // Equal depth gives no reason to reorder, so the sorted picture has to match the one in scene
    // order.
    EXPECT_TRUE(picturesAgree(paint(true), paint(false)));
}

TEST_F(DepthSort, SortsTheHalvesOfABentQuadrilateralApart) {
    // Folded along its rising diagonal: the upper half comes forward, the lower one is level.
    add(GL_QUADS, {{10, 10, 0}, {10, 90, 80}, {90, 90, 0}, {90, 10, 0}}, red);
    // The upper half has z = y - x, here at least 70 - 25 = 45, and so hides this box at 20.
    add(GL_QUADS, box(15, 70, 25, 80, 20), blue);
    // The lower half is at z = 0: this box shows in full, and the next one, at -2, not at all.
    add(GL_QUADS, box(70, 15, 80, 25, 2), green);
    add(GL_QUADS, box(75, 40, 85, 50, -2), blue);
    const gui_objects::Image picture = paint(true);
    EXPECT_EQ(countPixels(picture, blue), 0);
    EXPECT_EQ(countPixels(picture, green), 100);
    EXPECT_EQ(countPixels(picture, red), 80 * 80 - 100);
}

TEST_F(DepthSort, BreaksACycleOfThreeInOnePlace) {
    // Each plank's raised end lies on the next one's low end.
    add(GL_QUADS, ramp(5, 15, 95, 25, -10, 10), red);
    add(GL_QUADS, {{80, 5, -10}, {35, 95, 10}, {45, 95, 10}, {90, 5, -10}}, green);
    add(GL_QUADS, {{55, 95, -10}, {65, 95, -10}, {20, 5, 10}, {10, 5, 10}}, blue);
    const gui_objects::Image picture = paint(true);
    // These are the three crossings. Red is nearer at the first (about 6 against -7), green at the
    // second and blue at the third, so any order gets at least one wrong. The sum demands that it
    // is no more than one.
    EXPECT_EQ((picture.at(77, 20) == red) + (picture.at(50, 75) == green) + (picture.at(22, 20) == blue), 2);
    EXPECT_THAT((std::vector{picture.at(50, 20), picture.at(62, 50), picture.at(37, 50)}),
                ElementsAre(red, green, blue));
}

TEST_F(DepthSort, OrdersAlikeWithAndWithoutItsLog) {
    thickenLinesAndPoints();
    std::mt19937 random(1);
    const auto upTo = [&](unsigned limit) { return static_cast<float>(random() % limit); };
    for (unsigned i = 0; i < 200; ++i) {
        const GLenum modes[] = {GL_POINTS, GL_LINES, GL_TRIANGLES, GL_QUADS};
        const osg::Vec3f place(upTo(80), upTo(80), upTo(20));
        // One to four vertices, to match the mode at the same index.
        Vertices vertices(i % 4 + 1);
        for (osg::Vec3f& vertex : vertices)
            vertex = place + osg::Vec3f(upTo(20), upTo(20), upTo(20));
        // The first component holds i, which stays below 200, so no two shapes share a colour and
        // a swap can show.
        add(modes[i % 4], vertices, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(random())});
    }
    // The vertex that is not a number spoils two of the strip's three segments, hence the two
    // matches of either kind in the log.
    add(GL_LINE_STRIP, {{0, 0, 0}, {NAN, 0, 0}, {50, 50, 0}, {60, 60, 0}});

    const gui_objects::Image indexed = paint(true);
    log.enableLogging(true);
    EXPECT_TRUE(picturesAgree(paint(true), indexed));
    EXPECT_THAT(log.getContents(),
                AllOf(Contains(EndsWith("degen = 1")).Times(2), Contains(EndsWith("skip")).Times(2)));
}

TEST_F(DepthSort, GivesUpAfterAHundredFailures) {
    // The renderer fails at each of these points, for want of a colour.
    const auto addFailures = [&](std::size_t count) {
        // The array has one colour, so the first point can be drawn and the others fail. At z =
        // -10 they lie behind the face and come before it in the sorted order.
        add(GL_POINTS, Vertices(count, {50, 50, -10}))
            .setColorArray(new osg::Vec4ubArray(1), osg::Array::BIND_PER_VERTEX);
    };
    const auto count = [&](const char* identifier) {
        return std::ranges::count(getIdentifiers(), identifier);
    };
    add(GL_QUADS, box(40, 40, 60, 60), red);

    // A hundred failures are still borne, and the face after them is painted.
    addFailures(1 + 100);
    EXPECT_EQ(paint(true).at(50, 50), red);
    EXPECT_EQ(count("KORVAX:KZ:DepthSortedRenderingException"), 100);
    EXPECT_EQ(count("KORVAX:KZ:DepthSortException"), 0);

    // These add to the same scene, which now has 120 failing points. The 101st failure ends the
    // painting before the face is reached.
    addFailures(1 + 20);
    EXPECT_NE(paint(true).at(50, 50), red);
    EXPECT_EQ(count("KORVAX:KZ:DepthSortedRenderingException"), 101);
    EXPECT_EQ(count("KORVAX:KZ:DepthSortException"), 1);
}

} // namespace
