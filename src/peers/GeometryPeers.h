#pragma once

#include "graphics/Geometry.h"
#include "scene/PeerNodes.h"

// The peers of points and faces. Each is a geode as `GeometryPeerCreator` builds it, and throws as that does.

namespace kz::openscenegraph {

LeafPeer createPointPeer(graphics::primitive::world::Point& points, const PeerRequest& request);
LeafPeer createPolygonPeer(graphics::primitive::world::Polygon& polygon, const PeerRequest& request);

/// These two are clipped in software when they reach far beyond the view.
LeafPeer createQuadrilateralPeer(graphics::primitive::world::Quadrilateral& faces,
                                 const PeerRequest& request);
LeafPeer createTriangleStripPeer(graphics::primitive::world::TriangleStrip& faces,
                                 const PeerRequest& request);

} // namespace kz::openscenegraph
