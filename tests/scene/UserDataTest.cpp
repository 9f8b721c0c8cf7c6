/*
 * Checks that records hung on a node or a visitor are replaced by key, found by class and taken
 * off again when their scope ends.
 */
#include "scene/NodeRecords.h"
#include "scene/VisitorRecords.h"

#include <osg/Group>

#include <gtest/gtest.h>

using namespace kz;

TEST(UserData, ARecordReplacesThatOfItsKeyAndIsFoundByItsClass) {
    const osg::ref_ptr node = new osg::Group;
    // This user data is a plain group and holds no records, so the lookup must come back empty
    // instead of misreading it.
    node->setUserData(new osg::Group);
    EXPECT_FALSE(findUserData<InnerViewport>(*node));

    const osg::ref_ptr first = new InnerViewport(1, 2, 3, 4);
    addUserData(*node, first);
    addUserData(*node, new InnerViewport(5, 6, 7, 8));
    addUserData(*node, nullptr);
    EXPECT_EQ(findUserData<InnerViewport>(*node)->xmin, 5);
    // Only the local pointer is left, so the replacement has released the node's hold on the first
    // record.
    EXPECT_EQ(first->referenceCount(), 1);

    addUserData(*node, new PixelScaleUserData(2, 2));
    EXPECT_FALSE(findUserData<LineWidthUserData>(*node)) << "it shares the key, but not the class";
}

TEST(UserData, ScopedRecordsNestAndLeaveNothing) {
    osg::NodeVisitor visitor;
    {
        const ScopedUserData<FlipYUserData> outer(visitor, new FlipYUserData(true));
        {
            const ScopedUserData<FlipYUserData> inner(visitor, new FlipYUserData(false));
            EXPECT_FALSE(isFlipY(visitor));
        }
        EXPECT_TRUE(isFlipY(visitor));
    }
    EXPECT_EQ(visitor.getUserData(), nullptr);
}
