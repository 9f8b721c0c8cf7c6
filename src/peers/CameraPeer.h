#pragma once

#include "graphics/Camera.h"
#include "scene/PeerNodes.h"

namespace kz::openscenegraph {

/// An `osg::Camera` that draws over the whole canvas, with the host's projection fitted into the plot box,
/// and a group below it for the children. A matrix that cannot be read is reported and left the identity.
GroupPeer createCameraPeer(graphics::axis::camera::Camera& camera, const PeerRequest& request);

} // namespace kz::openscenegraph
