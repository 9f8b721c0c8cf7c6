#pragma once

namespace kz::openscenegraph {

/// Gives the host the switch for OpenSceneGraph's warnings and the four for depth peeling.
void registerFeatures();

} // namespace kz::openscenegraph
