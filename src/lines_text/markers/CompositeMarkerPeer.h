#pragma once

#include "scene/PeerNodes.h"

namespace graphics::primitive::world {
class CompositeMarker;
}

namespace kz::openscenegraph {

/// Repeats the attach node at each anchor, measured in points. No peer for a visible marker whose anchors are
/// not columns of three. Throws a `PropertyException` when they are missing or not single precision.
GroupPeer createCompositeMarkerPeer(graphics::primitive::world::CompositeMarker& marker,
                                    const PeerRequest& request);

} // namespace kz::openscenegraph
