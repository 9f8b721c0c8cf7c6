#pragma once

namespace kz::openscenegraph {

/// Tells the peer registry which function builds the peer of which host class.
void registerPeerCreators();

} // namespace kz::openscenegraph
