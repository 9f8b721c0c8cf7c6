#include "peers/ClipNodePeer.h"

#include "arrays/Conversions.h"
#include "scene/ScopeExit.h"
#include "scene/VisitorRecords.h"

#include <osg/ClipNode>
#include <osgUtil/CullVisitor>

#include <iostream>

namespace kz::openscenegraph {
namespace {

constexpr std::size_t maxPlanes = 6;

/// A plane that brings its own coordinates, so that it can be applied between any two drawables.
class PlacedClipPlane : public osg::ClipPlane {
public:
    PlacedClipPlane(const osg::ClipPlane& plane, const osg::Matrixd& modelView)
        : ClipPlane(plane), modelView_(modelView) {}

    void apply(osg::State& state) const override {
        glPushMatrix();
        glLoadMatrixd(modelView_.ptr());
        ClipPlane::apply(state);
        glPopMatrix();
    }

private:
    osg::Matrixd modelView_;
};

/// OpenSceneGraph sets each plane once for a whole camera, so the last clip node would cut the children of
/// all the others. Planes in a state set hold only for what is below them.
osg::ref_ptr<osg::StateSet> placePlanes(const osg::ClipNode& node, const osg::Matrixd& modelView) {
    osg::ref_ptr stateSet = new osg::StateSet;
    for (const auto& plane : node.getClipPlaneList())
        stateSet->setAttribute(new PlacedClipPlane(*plane, modelView));
    return stateSet;
}

/// Null when the view is singular.
osg::ref_ptr<ClipPlaneEqUserData> describePlanes(const osg::ClipNode& node, osgUtil::CullVisitor& visitor) {
    osg::Matrixd clipToLocal;
    if (!clipToLocal.invert(*visitor.getModelViewMatrix() * *visitor.getProjectionMatrix()))
        return nullptr;

    const osg::ref_ptr clipSpace = new osg::Vec4Array;
    const osg::ref_ptr local = new osg::Vec4Array;
    for (const auto& clipPlane : node.getClipPlaneList()) {
        osg::Plane plane(clipPlane->getClipPlane());
        local->push_back(plane.asVec4());
        plane.transformProvidingInverse(clipToLocal);
        clipSpace->push_back(plane.asVec4());
    }
    return new ClipPlaneEqUserData(clipSpace, local, osg::computeLocalToWorld(visitor.getNodePath()));
}

class ClipNodeCullCallback : public osg::NodeCallback {
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
        osgUtil::CullVisitor* cull = visitor->asCullVisitor();
        if (!cull) {
            traverse(node, visitor);
            return;
        }

        const auto& clipNode = static_cast<const osg::ClipNode&>(*node);
        const ScopedUserData record(*visitor, describePlanes(clipNode, *cull));
        cull->pushStateSet(placePlanes(clipNode, *cull->getModelViewMatrix()));
        const ScopeExit pop([cull] { cull->popStateSet(); });
        traverse(node, visitor);
    }
};

void addBox(osg::ClipNode& node, const vyArray* corners) {
    osg::Vec3f minAndMax[2];
    if (copyValuesToVec3f(minAndMax, corners, 2, 0))
        node.createClipBox(osg::BoundingBox(minAndMax[0], minAndMax[1]));
}

void addPlanes(osg::ClipNode& node, const vyArray* equations) {
    for (unsigned number = 0; number < vyGetN(equations); ++number)
        if (osg::Vec4f equation; copyValuesToVec4f(&equation, equations, 1, number))
            node.addClipPlane(new osg::ClipPlane(number, osg::Vec4d(equation)));
}

void readPosition(osg::ClipNode& node, const vyArray* position) {
    const std::size_t rows = vyGetM(position), columns = vyGetN(position);
    if (rows == 3 && columns == 2)
        addBox(node, position);
    else if (rows != 4)
        std::cout << "invalid ClipNode Position" << std::endl;
    else if (columns == 0 || columns > maxPlanes)
        std::cout << "bad number of planes" << std::endl;
    else
        addPlanes(node, position);
}

} // namespace

GroupPeer createClipNodePeer(graphics::primitive::world::ClipNode& clipNode, const PeerRequest&) {
    const osg::ref_ptr node = new osg::ClipNode;
    if (const vyArray* position = clipNode.getPosition().getPtr())
        readPosition(*node, position);
    node->setCullCallback(new ClipNodeCullCallback);
    return {node, node};
}

} // namespace kz::openscenegraph
