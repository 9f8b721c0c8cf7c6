#pragma once

#include "graphics/Groups.h"
#include "scene/PeerNodes.h"

namespace osg {
class ClipNode;
}

namespace kz::openscenegraph {

/// An `osg::ClipNode`, which shows its planes to its children as a `ClipPlaneEqUserData` while they are
/// culled. Below another clip node, each plane takes the place of the outer one with its number. A position
/// of the wrong shape gives no planes and a line on standard output.
GroupPeer createClipNodePeer(graphics::primitive::world::ClipNode& clipNode, const PeerRequest& request);

/// Such a node, still without planes.
osg::ref_ptr<osg::ClipNode> makeClipNode();

} // namespace kz::openscenegraph
