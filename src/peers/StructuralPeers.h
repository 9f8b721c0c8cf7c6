#pragma once

#include "graphics/Groups.h"
#include "scene/PeerNodes.h"

// The peers that only gather or place their children. Each is one node, both top and attach node.

namespace kz::openscenegraph {

GroupPeer createGroupPeer(graphics::primitive::world::Group& group, const PeerRequest& request);
GroupPeer createDataSpacePeer(graphics::axis::dataspace::DataSpace& dataSpace, const PeerRequest& request);
/// The identity while the update state does not apply transforms.
GroupPeer createKZTransformPeer(graphics::primitive::Transform& transform, const PeerRequest& request);

} // namespace kz::openscenegraph
