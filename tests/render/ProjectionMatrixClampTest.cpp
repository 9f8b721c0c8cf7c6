/*
 * Drives one clamp through three calls in turn: a camera's orthographic range, an empty range, and
 * a range below a projection node. The cull visitor's node path, filled by hand, is what tells
 * these cases apart, and the remembered projection carries over from call to call.
 */
#include "render/peeling/ProjectionMatrixClamp.h"

#include <osg/Projection>
#include <osgUtil/CullVisitor>

#include <gmock/gmock.h>

#include <cfloat>

namespace {

using kz::openscenegraph::ProjectionMatrixClamp;

TEST(ProjectionMatrixClamp, WidensAnOrthographicRangeAndRemembersOnlyTheCamerasProjection) {
    const osg::ref_ptr cullVisitor = new osgUtil::CullVisitor;
    const osg::ref_ptr camera = new osg::Camera;
    cullVisitor->pushOntoNodePath(camera);
    const ProjectionMatrixClamp clamp(*cullVisitor);

    osg::Matrixd projection = osg::Matrixd::ortho(-1, 1, -1, 1, 1, 11);
    double zNear = 1, zFar = 11;
    ASSERT_TRUE(clamp.clampProjectionMatrixImplementation(projection, zNear, zFar));
    // The range of 10 grows by a fiftieth at either end: 1 - 0.2 and 11 + 0.2.
    EXPECT_DOUBLE_EQ(zNear, 0.8);
    EXPECT_DOUBLE_EQ(zFar, 11.2);
    const osg::Matrixd expected = osg::Matrixd::ortho(-1, 1, -1, 1, 0.8, 11.2);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(projection(row, column), expected(row, column), 1e-12) << row << column;
    ASSERT_TRUE(clamp.getProjection());
    EXPECT_EQ(*clamp.getProjection(), projection);

    // Nothing was culled: all stays as it was.
    osg::Matrixd other = osg::Matrixd::ortho(-2, 2, -2, 2, 1, 5);
    // A near value beyond the far one stands for a range that no drawable has extended.
    double emptyNear = FLT_MAX, emptyFar = -FLT_MAX;
    EXPECT_FALSE(clamp.clampProjectionMatrixImplementation(other, emptyNear, emptyFar));
    EXPECT_EQ(other, osg::Matrixd::ortho(-2, 2, -2, 2, 1, 5));
    EXPECT_EQ(emptyNear, FLT_MAX);
    EXPECT_EQ(*clamp.getProjection(), projection);

    // A projection node's own matrix is clamped, but is not the one that the camera draws with.
    const osg::ref_ptr node = new osg::Projection;
    // The path now ends in the projection node, so the next call succeeds without replacing what
    // was remembered.
    cullVisitor->pushOntoNodePath(node);
    double nodeNear = 1, nodeFar = 3;
    EXPECT_TRUE(clamp.clampProjectionMatrixImplementation(other, nodeNear, nodeFar));
    EXPECT_EQ(*clamp.getProjection(), projection);
}

} // namespace
