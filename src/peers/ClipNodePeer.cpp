#include "peers/ClipNodePeer.h"

#include "arrays/Conversions.h"
#include "peers/PlacedAttribute.h"
#include "peers/StateCullCallback.h"
#include "scene/VisitorRecords.h"

#include <osg/ClipNode>

#include <iostream>

namespace kz::openscenegraph {
namespace {

constexpr std::size_t maxPlanes = 6;

/// Mesa clips in clip space, through the inverse of the projection. It inverts a turned or sheared
/// orthographic projection into the upper three rows only, keeping the fourth row of the last inverse in that
/// place, so after a perspective view the planes cut elsewhere. Loading the identity first clears that row.
///
/// That helps only a plane applied after the projection changed, and here every plane is: OpenSceneGraph
/// applies the state anew for each camera, nested ones and the peeling's too; a tile and the peeling's clamp
/// keep the kind of the camera's projection; and the projections that change within a camera (the text's, the
/// point drawn after smoothing) are orthographic without a turn, which Mesa inverts whole. A projection node
/// in a model file is beyond the remedy: what follows it under the same plane is cut elsewhere.
class PlacedClipPlane : public Placed<osg::ClipPlane> {
public:
    using Placed::Placed;

    void apply(osg::State& state) const override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glLoadMatrixd(state.getProjectionMatrix().ptr());
        glMatrixMode(GL_MODELVIEW);
        Placed::apply(state);
    }
};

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

class ClipNodeCullCallback : public StateCullCallback {
public:
    void cull(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        const auto& clipNode = static_cast<const osg::ClipNode&>(node);
        const ScopedUserData record(visitor, describePlanes(clipNode, visitor));
        traverseUnder(placePlanes(clipNode, *visitor.getModelViewMatrix()), node, visitor);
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

osg::ref_ptr<osg::ClipNode> makeClipNode() {
    osg::ref_ptr node = new osg::ClipNode;
    node->setCullCallback(new ClipNodeCullCallback);
    return node;
}

GroupPeer createClipNodePeer(graphics::primitive::world::ClipNode& clipNode, const PeerRequest&) {
    const osg::ref_ptr<osg::ClipNode> node = makeClipNode();
    if (const vyArray* position = clipNode.getPosition().getPtr())
        readPosition(*node, position);
    return {node, node};
}

} // namespace kz::openscenegraph
