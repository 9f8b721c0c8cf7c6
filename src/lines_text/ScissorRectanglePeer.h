#pragma once

#include "scene/PeerNodes.h"

namespace graphics::primitive::world {
class ScissorRectangleClipNode;
}

namespace kz::openscenegraph {

/// A group whose state set holds the rectangle in the canvas's pixels. Each cull carries it into the pixels
/// being drawn, and publishes that as a `ScissorRectangleUserData`. It replaces the rectangle of an enclosing
/// node, and is not intersected with it.
GroupPeer createScissorRectanglePeer(graphics::primitive::world::ScissorRectangleClipNode& node,
                                     const PeerRequest& request);

} // namespace kz::openscenegraph
