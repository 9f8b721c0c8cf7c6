#pragma once

#include "scene/PeerNodes.h"

namespace graphics::primitive::world {
class LineLoop;
class LineStrip;
} // namespace graphics::primitive::world

namespace kz::openscenegraph {

/// For `LineLoop` and `LineStrip`. Never null. Whether the line counts as wide is settled here, by its width
/// before any pixel scale.
template <class Line>
LeafPeer createLinePeer(Line& line, const PeerRequest& request);

extern template LeafPeer createLinePeer(graphics::primitive::world::LineLoop&, const PeerRequest&);
extern template LeafPeer createLinePeer(graphics::primitive::world::LineStrip&, const PeerRequest&);

} // namespace kz::openscenegraph
