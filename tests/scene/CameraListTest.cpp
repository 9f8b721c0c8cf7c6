/*
 * Checks a list of cameras that holds a depth sort flag for each entry and switches cameras on and
 * off through their node masks. The fixture starts with a unsorted at index 0 and b sorted at
 * index 1, while c stays outside the list.
 */
#include "scene/CameraList.h"

#include "scene/Layers.h"

#include <gtest/gtest.h>

namespace {

using namespace kz::openscenegraph;

class Cameras : public testing::Test {
protected:
    Cameras() {
        list.insertCamera(0, *b, true);
        // Inserting at 0 again pushes b back to index 1.
        list.insertCamera(0, *a, false);
    }

    static bool isDrawn(const osg::Camera* camera) { return camera->getNodeMask() & RenderPass::AllLayers; }

    const osg::ref_ptr<osg::Camera> a = new osg::Camera, b = new osg::Camera, c = new osg::Camera;
    CameraList list;
};

TEST_F(Cameras, ARefusedEditChangesNothing) {
    // With two entries, index 2 would still append; 3 is past the end.
    EXPECT_THROW(list.insertCamera(3, *c, true), InvalidCameraIndexException);
    EXPECT_THROW(list.replaceCamera(*a, *b, false), NodeFoundException);
    EXPECT_THROW(list.replaceCamera(*c, *c, false), NodeNotFoundException);
    EXPECT_THROW(list.removeCamera(*c), NodeNotFoundException);
    EXPECT_THROW(list.selectCamera(2), InvalidCameraIndexException);

    ASSERT_EQ(list.getNumCameras(), 2u);
    EXPECT_EQ(&list.getCamera(0), a);
    EXPECT_FALSE(list.isDepthSorted(0));
    EXPECT_TRUE(list.isDepthSorted(1));
}

TEST_F(Cameras, AReorderKeepsOnlyTheCamerasThatItNames) {
    const osg::ref_ptr group = new osg::Group;
    // The null entry and the plain group are skipped, b is dropped because it isn't named, and c
    // joins as a new entry, sorted by default.
    osg::Node* const order[] = {c, nullptr, group, a};
    list.reorderCameras(order);

    ASSERT_EQ(list.getNumCameras(), 2u);
    EXPECT_EQ(&list.getCamera(0), c);
    EXPECT_TRUE(list.isDepthSorted(0));
    EXPECT_EQ(&list.getCamera(1), a);
}

TEST_F(Cameras, ASelectionDrawsOneCameraAndNeverOneThatCameHidden) {
    c->setNodeMask(RenderPass::Pick);
    list.insertCamera(2, *c, true);
    {
        const CameraList::Selection selection(list, 1);
        EXPECT_TRUE(!isDrawn(a) && isDrawn(b));
    }
    // The mask of c holds no layer bit, so even selecting it doesn't draw it.
    list.selectCamera(2);
    EXPECT_FALSE(isDrawn(c));
    list.restorePassMasks();
    EXPECT_TRUE(isDrawn(a) && isDrawn(b));
    EXPECT_EQ(c->getNodeMask(), RenderPass::Pick);
}

} // namespace
