#pragma once

#include "graphics/Pixmap.h"
#include "scene/PeerNodes.h"

namespace kz::openscenegraph {

/// A geode with one `osg::DrawPixels` on the host's colour data, or with none when there is no data. Throws a
/// `PropertyException` for data that is no image.
LeafPeer createDrawPixelsPeer(graphics::primitive::world::Pixmap& pixmap, const PeerRequest& request);

} // namespace kz::openscenegraph
