#include "peers/PeerState.h"

#include "graphics/Scene.h"
#include "support/Reports.h"

#include <osg/LineStipple>
#include <osg/StateSet>

namespace {

using namespace kz::openscenegraph;

TEST(PeerState, DashesChangePatternAndStretchFromTwoPixelsOn) {
    struct Case {
        LineStyle style;
        float width;
        GLushort pattern;
        int factor;
        bool stippled, smoothed;
    };
    for (const Case& c : {Case{LineStyle::Dashed, 1.9f, 0x03FF, 1, true, false},
                          Case{LineStyle::Dotted, 2, 0x5555, 2, true, true},
                          Case{LineStyle::DashDot, 3.7f, 0x6F6F, 3, true, true},
                          Case{LineStyle::Solid, 5, 0xFFFF, 1, false, false}}) {
        SCOPED_TRACE(c.width);
        const osg::ref_ptr stateSet = new osg::StateSet;
        applyLineStipple(*stateSet, c.style, c.width);
        const auto& stipple =
            dynamic_cast<osg::LineStipple&>(*stateSet->getAttribute(osg::StateAttribute::LINESTIPPLE));
        EXPECT_EQ(stipple.getPattern(), c.pattern);
        EXPECT_EQ(stipple.getFactor(), c.factor);
        EXPECT_EQ(stateSet->getMode(GL_LINE_STIPPLE) == osg::StateAttribute::ON, c.stippled);
        EXPECT_EQ(stateSet->getMode(GL_LINE_SMOOTH) == osg::StateAttribute::ON, c.smoothed);
    }
}

TEST(PeerState, ObjectThatCannotBePickedIsReported) {
    const graphics::scene::Group group;
    EXPECT_EQ(checkPickableParts(group.getCOSReference(), kz::UpdateState()), PickableParts::Visible);
    EXPECT_THAT(test::takeReportedProperties(), testing::ElementsAre("PickableParts"));
}

} // namespace
