#pragma once

#include "graphics/Camera.h"
#include "scene/PeerNodes.h"

namespace kz::openscenegraph {

/// An `osg::LightSource`; an empty group for a light that does not shine.
LeafPeer createLightSourcePeer(graphics::primitive::world::LightSource& source, const PeerRequest& request);

} // namespace kz::openscenegraph
