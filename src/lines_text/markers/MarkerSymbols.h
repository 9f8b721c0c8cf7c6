#pragma once

#include "lines_text/markers/MarkerPlan.h"

#include <osg/Group>

namespace kz::openscenegraph {

/// Adds one group for each chunk of markers, holding a `ScreenCoords` for each marker. The markers of a chunk
/// share one face geode and one edge geode; a marker with a colour of its own reaches them through a group
/// that carries it.
void addMarkerSymbols(osg::Group& markerGroup, const MarkerPlan& plan);

} // namespace kz::openscenegraph
