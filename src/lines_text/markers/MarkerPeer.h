#pragma once

#include "scene/PeerNodes.h"

namespace graphics::primitive::world {
class Marker;
}

namespace kz::openscenegraph {

/// Never null, but an empty group when the marker can neither be seen nor hit. Throws a `PropertyException`
/// for bad data, and `gui_objects::InvalidArrayDataException` for an index that names no vertex.
LeafPeer createMarkerPeer(graphics::primitive::world::Marker& marker, const PeerRequest& request);

} // namespace kz::openscenegraph
