#include "peers/PeerState.h"

#include "graphics/SceneNode.h"
#include "graphics/UpdateState.h"
#include "kzcore/Exceptions.h"
#include "scene/NodeRecords.h"

#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/ShadeModel>
#include <osg/StateSet>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

class ClampedLineWidth : public osg::LineWidth {
public:
    using LineWidth::LineWidth;
    void apply(osg::State&) const override { glLineWidth(std::max(1.0f, getWidth())); }
};

constexpr GLushort solidPattern = 0xFFFF;

GLushort stipplePattern(LineStyle style, bool thin) {
    switch (style) {
    case LineStyle::Dashed: return thin ? 0x03FF : 0x0F0F;
    case LineStyle::Dotted: return thin ? 0x1111 : 0x5555;
    case LineStyle::DashDot: return thin ? 0x18FF : 0x6F6F;
    default: return solidPattern;
    }
}

} // namespace

const graphics::mixin::Pickable* getPickable(const ombix::COSInterfacePtr& object) {
    return ombix::getPart<graphics::mixin::Pickable>(object);
}

PickableParts checkPickableParts(const ombix::COSInterfacePtr& object, const UpdateState& state) {
    if (const auto* pickable = getPickable(object))
        return pickable->getPickableParts();
    state.reportException({object, PropertyException("PickableParts")});
    return PickableParts::Visible;
}

bool isPickable(PickableParts parts, bool drawn, const UpdateState& state) {
    return state.isHitTestOn() && parts != PickableParts::None && (drawn || parts != PickableParts::Visible);
}

void attachNodeUserData(osg::Object& object, Cookie sceneNodeId) {
    addUserData(object, new NodeUserData(sceneNodeId));
}

void addNodeDescription(osg::Node& node, const graphics::primitive::world::SceneNode& object) {
    if (const char* description = object.getDescription())
        node.addDescription(description);
}

void disableClipping(osg::StateSet& stateSet) {
    stateSet.setMode(GL_SCISSOR_TEST, protectedOff);
    disableClipPlanes(stateSet);
}

void disableClipPlanes(osg::StateSet& stateSet) {
    for (GLenum plane = GL_CLIP_PLANE0; plane <= GL_CLIP_PLANE5; ++plane)
        stateSet.setMode(plane, protectedOff);
}

void applyLineStipple(osg::StateSet& stateSet, LineStyle style, float width) {
    constexpr float leastWideWidth = 2;
    const bool wide = width >= leastWideWidth;
    const osg::ref_ptr stipple = new osg::LineStipple(1, stipplePattern(style, !wide));
    const bool dashed = stipple->getPattern() != solidPattern;
    if (dashed && wide) {
        constexpr float largestFactor = 1 << 30; // an endless width has no integer
        stipple->setFactor(static_cast<GLint>(std::min(width, largestFactor)));
        stateSet.setMode(GL_LINE_SMOOTH, osg::StateAttribute::ON);
    }
    stateSet.setAttributeAndModes(stipple, dashed ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

void applyClampedLineWidth(osg::StateSet& stateSet, float width) {
    stateSet.setAttributeAndModes(new ClampedLineWidth(width));
}

void applyPointShading(osg::StateSet& stateSet) {
    stateSet.setAttributeAndModes(new osg::ShadeModel(osg::ShadeModel::FLAT), protectedOn);
}

} // namespace kz::openscenegraph
