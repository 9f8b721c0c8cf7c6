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

/// After smoothed points and smoothed wide lines, Mesa's software rasteriser draws faces without their
/// polygon offset, and after smoothed lines the first call of a display list leaves out pixels at the edges
/// of its faces, until a point without smoothing comes between (docs/rasteriser/offset-after-round-points.c,
/// list-after-round-lines.c), so the first frame of a figure differed from the next. A state set that smooths
/// holds one that does nothing; whatever is drawn after it gets the default, which draws such a point outside
/// the view.
class AfterSmoothing final : public osg::StateAttribute {
public:
    explicit AfterSmoothing(bool drawsPoint = true) : drawsPoint_(drawsPoint) {}
    AfterSmoothing(const AfterSmoothing& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY)
        : StateAttribute(other, copyOp), drawsPoint_(other.drawsPoint_) {}
    META_StateAttribute(vantor, AfterSmoothing, afterSmoothingType);

    int compare(const StateAttribute& other) const override {
        COMPARE_StateAttribute_Types(AfterSmoothing, other);
        COMPARE_StateAttribute_Parameter(drawsPoint_);
        return 0;
    }

    void apply(osg::State&) const override {
        if (drawsPoint_)
            drawPointOutsideView();
    }

private:
    ~AfterSmoothing() override = default;

    static void drawPointOutsideView() {
        const GLboolean smooth = glIsEnabled(GL_POINT_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
        // Shaded smooth, the point that the clipper drops would leave it colouring the flat faces after it
        // wrongly, as smoothed points do.
        GLint shading = GL_SMOOTH;
        glGetIntegerv(GL_SHADE_MODEL, &shading);
        glShadeModel(GL_FLAT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        constexpr float outside = 2; // beyond the unit cube of clip space
        glBegin(GL_POINTS);
        glVertex3f(outside, outside, outside);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glShadeModel(static_cast<GLenum>(shading));
        if (smooth)
            glEnable(GL_POINT_SMOOTH);
    }

    bool drawsPoint_;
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
        stateSet.setAttribute(new AfterSmoothing(false), protectedOn);
    }
    stateSet.setAttributeAndModes(stipple, dashed ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

void applyClampedLineWidth(osg::StateSet& stateSet, float width) {
    stateSet.setAttributeAndModes(new ClampedLineWidth(width));
}

void applyPointShading(osg::StateSet& stateSet) {
    stateSet.setAttributeAndModes(new osg::ShadeModel(osg::ShadeModel::FLAT), protectedOn);
    stateSet.setAttribute(new AfterSmoothing(false), protectedOn);
}

} // namespace kz::openscenegraph
