#pragma once

#include "scene/PeerNodes.h"

namespace graphics::primitive::world::osg {
class Volume;
}

namespace kz::openscenegraph {

/// A stack of translucent slices that face the viewer, cut to the volume's box and coloured from a 3-D
/// texture. Bad data is refused; bad limits and a bad transfer function give way to defaults, the latter with
/// a warning. A frame reports, against the volume, data that its context can take only reduced, or not at
/// all.
LeafPeer createVolumePeer(graphics::primitive::world::osg::Volume& volume, const PeerRequest& request);

} // namespace kz::openscenegraph
