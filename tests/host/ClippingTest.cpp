/*
 * Checks how planes are normalized and how lines, polygons, strips and loops are cut at them. The
 * tests share two planes that keep what lies within |x| <= w, and compare the vertices after the
 * division by w. Input that is not finite must fall out without taking its finite neighbours
 * along.
 */
#include "gui_objects/Clipping.h"

#include <gmock/gmock.h>

namespace gui_objects {
namespace {

using testing::ElementsAre;
using Points = std::vector<Point3d>;

/// |x| <= w
const Plane3d sides[] = {{{1, 0, 0}, -1}, {{-1, 0, 0}, -1}};

Points projected(const VertexVector& vertices) {
    Points points;
    for (std::size_t i = 0; i < vertices.getSize(); ++i)
        points.push_back(vertices.getProjectedVertex(i));
    return points;
}

// A clip node's equation may be as long as a double allows.
TEST(Planes, KeepTheDirectionOfANormalTooLongForItsLengthAndRefuseOneWithout) {
    // The square of 3e300 overflows a double, so a plain length would be infinite and the normal
    // would vanish. The length is 5e300, and the offset is divided by it as well, or the plane
    // would move.
    const Plane3d plane({3e300, -4e300, 0}, 5e300);
    EXPECT_DOUBLE_EQ(plane.getNormal().x, 0.6);
    EXPECT_DOUBLE_EQ(plane.getNormal().y, -0.8);
    EXPECT_DOUBLE_EQ(plane.getOffset(), 1);
    for (const Vector3d& none : {Vector3d{0, 0, 0}, Vector3d{HUGE_VAL, 0, 0}, Vector3d{NAN, 1, 0}})
        EXPECT_THROW(Plane3d(none, 0), ZeroLengthException) << none;
}

TEST(Clipping, InterpolatesEverythingBeforeTheDivisionByW) {
    VertexVector segment{.points = {{0, 0, 0, 1}, {5, 4, 0, 3}},
                         .colors = {{0, 0, 0, 1}, {1, 0, 0, 0}},
                         .normals = {{0, 0, 1}, {0, 3, 1}},
                         .textureCoords = {{0, 3}, {3, 0}},
                         .distances = {0, 30}};
    // The cut lies where x equals w: 5t = 1 + 2t gives t = 1/3, so the distance is 10. After the
    // division the end would lie at 5/3 and the cut at t = 0.6, which would wrongly give 18.
    clip_line(segment, sides);
    ASSERT_EQ(segment.getSize(), 2u);
    EXPECT_DOUBLE_EQ(segment.getProjectedVertex(1).x, 1);
    EXPECT_DOUBLE_EQ(segment.getProjectedVertex(1).y, 0.8);
    EXPECT_DOUBLE_EQ(segment.colors[1].red, 1.0 / 3);
    EXPECT_DOUBLE_EQ(segment.normals[1].y, 1);
    EXPECT_DOUBLE_EQ(segment.textureCoords[1].t, 2);
    EXPECT_DOUBLE_EQ(segment.distances[1], 10);
}

TEST(Clipping, APolygonKeepsItsWindingOrVanishes) {
    VertexVector triangle{.points = {{0, 0}, {2, 0}, {0, 2}}};
    clip_polygon(triangle, sides);
    EXPECT_EQ(projected(triangle), (Points{{0, 0}, {1, 0}, {1, 1}, {0, 2}}));

    // At 1 the triangle touches the side in a single point and has no area left. The last two
    // values are not finite, and take the whole polygon with them.
    for (const double x : {1.0, 5.0, HUGE_VAL, std::nan("")}) {
        VertexVector outside{.points = {{x, 0}, {2, 0}, {2, 2}}};
        clip_polygon(outside, sides);
        EXPECT_EQ(outside.getSize(), 0u) << x;
    }
}

TEST(Clipping, AStripBreaksWhereItLeavesOrIsNotFinite) {
    const VertexVector strip{
        .points = {
            {0, 0}, {0, 1}, {2, 1}, {-2, 1}, {0, 3}, {0, 4}, {0, std::nan("")}, {0, 5}, {0, HUGE_VAL}}};
    LinePieces pieces;
    clip_linestrip(strip, sides, pieces);
    // The strip leaves at (1, 1), crosses from one side to the other as a piece of its own, and
    // enters again at (-1, 2). The point (0, 5) stands between two that are not finite, so it has
    // no segment and is dropped.
    EXPECT_THAT(pieces.lengths, ElementsAre(3, 2, 3));
    EXPECT_EQ(projected(pieces.vertices),
              (Points{{0, 0}, {0, 1}, {1, 1}, {1, 1}, {-1, 1}, {-1, 2}, {0, 3}, {0, 4}}));
}

TEST(Clipping, ACutLoopStaysJoinedWhereItCloses) {
    const VertexVector loop{.points = {{0, 0}, {2, 0}, {0, 2}, {0, 0}}};
    LinePieces pieces;
    EXPECT_TRUE(clip_lineloop(loop, sides, pieces));
    // The piece begins where the loop comes back in and runs on through (0, 0), where the loop
    // closes. Cut as a strip it would fall into two pieces there.
    EXPECT_EQ(projected(pieces.vertices), (Points{{1, 1}, {0, 2}, {0, 0}, {1, 0}}));
    EXPECT_THAT(pieces.lengths, ElementsAre(4));

    // The first plane alone cuts nothing, so the answer is false and the pieces hold the loop as
    // it was. They are filled anew, not added to.
    EXPECT_FALSE(clip_lineloop(loop, std::span(sides).first(1), pieces));
    EXPECT_EQ(projected(pieces.vertices), projected(loop));
}

} // namespace
} // namespace gui_objects
