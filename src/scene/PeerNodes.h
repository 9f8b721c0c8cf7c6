#pragma once

#include "ombix/Object.h"
#include "scene/Vocabulary.h"

#include <osg/Node>

namespace graphics::primitive::world {
class SceneNode;
}
namespace kz {
class SceneClient;
class UpdateState;
} // namespace kz

namespace kz::openscenegraph {

/// What a create function is given besides its host object. Peers are built on the host's thread.
struct PeerRequest {
    SceneClient& client;
    Cookie sceneNodeId;
    UpdateState& state;
};

/// What the create function of a leaf kind returns: one node, or null for no peer.
using LeafPeer = osg::ref_ptr<osg::Node>;

/// What that of a group kind returns: the node that goes into the parent, or null for no peer, and the node
/// that takes the children.
struct GroupPeer {
    osg::ref_ptr<osg::Node> top;
    osg::ref_ptr<osg::Node> attach;
};

/// Null for an empty reference, a deleted object and an object of another class.
graphics::primitive::world::SceneNode* toSceneNode(const ombix::COSInterfacePtr& object);

} // namespace kz::openscenegraph
