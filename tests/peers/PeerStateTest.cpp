/*
 * Checks the state that line styles and point shading put into an osg::StateSet, the report for an
 * object that cannot be picked, and the number of values that a discrete binding needs. Except for
 * the report, these are plain calls on fresh objects, with nothing drawn.
 */
#include "peers/PeerState.h"

#include "graphics/Scene.h"
#include "peers/GeometryKind.h"
#include "support/Reports.h"

#include <osg/BindImageTexture>
#include <osg/LineStipple>
#include <osg/StateSet>

namespace {

using namespace kz::openscenegraph;

// The factor is the width with its fraction dropped, 3.7 giving 3, and smoothing of dashes starts
// at a width of 2. A solid line gets the full pattern and neither mode, however wide it is.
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
        // A new set for each case keeps modes of the case before from showing through.
        const osg::ref_ptr stateSet = new osg::StateSet;
        applyLineStipple(*stateSet, c.style, c.width);
        const auto& stipple =
            dynamic_cast<osg::LineStipple&>(*stateSet->getAttribute(osg::StateAttribute::LINESTIPPLE));
        EXPECT_EQ(stipple.getPattern(), c.pattern);
        EXPECT_EQ(stipple.getFactor(), c.factor);
        // A mode that was not set reads as INHERIT, so false covers both unset and switched off.
        EXPECT_EQ(stateSet->getMode(GL_LINE_STIPPLE) == osg::StateAttribute::ON, c.stippled);
        EXPECT_EQ(stateSet->getMode(GL_LINE_SMOOTH) == osg::StateAttribute::ON, c.smoothed);
    }
}

// osg::State and state sets key attributes by type and member, and a model file may bind an image texture.
TEST(PeerState, WhatSmoothingAddsLeavesTheAttributesOfOpenSceneGraphInPlace) {
    const osg::ref_ptr stateSet = new osg::StateSet;
    const osg::ref_ptr binding = new osg::BindImageTexture;
    // The binding goes in first, because an attribute added later under the same type and member
    // would replace it.
    stateSet->setAttribute(binding);
    // A width of 3 is enough to bring in smoothing.
    applyLineStipple(*stateSet, LineStyle::Dashed, 3);
    applyPointShading(*stateSet);
    EXPECT_EQ(stateSet->getAttribute(osg::StateAttribute::BINDIMAGETEXTURE), binding.get());
    EXPECT_NE(stateSet->getAttribute(afterSmoothingType), nullptr);
}

TEST(PeerState, ObjectThatCannotBePickedIsReported) {
    const graphics::scene::Group group;
    // The answer falls back to Visible, and the report names the property.
    EXPECT_EQ(checkPickableParts(group.getCOSReference(), kz::UpdateState()), PickableParts::Visible);
    EXPECT_THAT(test::takeReportedProperties(), testing::ElementsAre("PickableParts"));
}

TEST(GeometryKinds, CountTheValuesOfADiscreteBinding) {
    using namespace graphics::scene;
    struct Case {
        GeometryKind kind;
        std::size_t vertices, strips, primitives;
    };
    const GeometryKind quads = kindOf(Quadrilateral()), triangles = kindOf(TriangleStrip());
    // Without strips, quadrilaterals take four vertices each and triangles three, and leftovers
    // are ignored. With strips, each strip first costs two vertices: (10 - 4) / 2 = 3
    // quadrilaterals, 8 - 4 = 4 triangles. Too few vertices for the strips give 0 and must not
    // wrap round. A line loop loses one per strip, 7 - 2 = 5.
    for (const Case& c : {Case{quads, 6, 0, 1},
                          {quads, 10, 2, 3},
                          {quads, 4, 3, 0},
                          {triangles, 7, 0, 2},
                          {triangles, 8, 2, 4},
                          {triangles, 5, 3, 0},
                          {kindOf(LineLoop()), 7, 2, 5},
                          {kindOf(Polygon()), 9, 0, 1}})
        EXPECT_EQ(c.kind.getNumPrimitives(c.vertices, c.strips), c.primitives)
            << c.vertices << " in " << c.strips;
}

} // namespace
