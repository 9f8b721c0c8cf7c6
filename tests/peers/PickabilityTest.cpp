/*
 * Checks that what can be hit follows from visibility, colour, the hit test switch and the
 * pickable parts, and that a concave polygon is hit only in its filled area. Each test draws first
 * and then asks the canvas for the node at a point.
 */
#include "support/FigureTest.h"

namespace {

using namespace graphics::scene;
using namespace test;

using Pickability = FigureTest;

TEST_F(Pickability, VisibilityAndPickablePartsDecideWhatIsDrawnAndHit) {
    struct Case {
        bool visible, colored, hitTest;
        PickableParts parts;
        bool drawn, hit;
    };
    auto& group = addPixelCamera().add<Group>();
    auto& face = addRectangle(group, {0, 0, 100, 100}, red);
    int number = 0;
    // A face is drawn when it is visible and has a colour. It is hit when the hit test is on and
    // the parts are All, or Visible while it is drawn. Each row sets all four inputs, so the rows
    // do not depend on their order.
    for (const Case& c :
         std::initializer_list<Case>{{true, true, true, PickableParts::Visible, true, true},
                                     {true, true, true, PickableParts::None, true, false},
                                     {true, true, false, PickableParts::All, true, false},
                                     {false, true, true, PickableParts::Visible, false, false},
                                     {false, true, true, PickableParts::All, false, true},
                                     {true, false, true, PickableParts::Visible, false, false},
                                     {true, false, true, PickableParts::All, false, true}}) {
        SCOPED_TRACE(number++);
        group.setVisible(c.visible);
        group.setHitTest(c.hitTest);
        face.setColorBinding(c.colored ? ColorBinding::Object : ColorBinding::None);
        face.setPickableParts(c.parts);
        EXPECT_EQ(draw().at(50, 50), c.drawn ? red : white);
        // The area has no extent: both of its corners are the point (30, 50).
        EXPECT_EQ(canvas().hitTest({30, 50, 30, 50}).node, c.hit ? &face : nullptr);
    }
}

TEST_F(Pickability, ConcavePolygonIsHitOnlyWhereItIsFilled) {
    auto& polygon = addPixelCamera().add<Polygon>();
    polygon.setVertices({{10, 10}, {10, 90}, {30, 90}, {30, 30}, {90, 30}, {90, 10}});
    draw();
    EXPECT_EQ(canvas().hitTest({20, 70, 20, 70}).node, &polygon);
    // The point lies in the notch of the L, yet inside its bounds and its convex hull, so a test
    // against either of those would wrongly hit.
    EXPECT_EQ(canvas().hitTest({40, 40, 40, 40}).node, nullptr);
}

} // namespace
