/*
 * Builds the single-node peers: each function makes one OSG node and returns it as both nodes of
 * its GroupPeer, so children hang directly under it. The two that place their children share
 * makeTransformPeer, which also attaches the object's description; the plain group gets none.
 */
#include "peers/StructuralPeers.h"

#include "graphics/UpdateState.h"
#include "peers/PeerState.h"

#include <osg/MatrixTransform>

namespace kz::openscenegraph {
namespace {

GroupPeer makeTransformPeer(const graphics::primitive::world::SceneNode& object,
                            const gui_objects::Matrix4x4d& matrix) {
    const osg::ref_ptr transform = new osg::MatrixTransform(osg::Matrixd(matrix.data()));
    addNodeDescription(*transform, object);
    return {transform, transform};
}

} // namespace

GroupPeer createGroupPeer(graphics::primitive::world::Group&, const PeerRequest&) {
    const osg::ref_ptr group = new osg::Group;
    return {group, group};
}

GroupPeer createDataSpacePeer(graphics::axis::dataspace::DataSpace& dataSpace, const PeerRequest&) {
    return makeTransformPeer(dataSpace, dataSpace.getDataToWorldMatrix());
}

GroupPeer createKZTransformPeer(graphics::primitive::Transform& transform, const PeerRequest& request) {
    const bool applied = request.state.areTransformsApplied();
    // The node is a MatrixTransform either way; only its matrix depends on the state.
    return makeTransformPeer(transform, applied ? transform.getMatrixValue() : gui_objects::Matrix4x4d());
}

} // namespace kz::openscenegraph
