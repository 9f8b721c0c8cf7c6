#pragma once

#include "render/picking/Intersections.h"

#include <span>

namespace kz::openscenegraph {

/// The intersection that the user sees, among some that are listed nearest first; null when there are none.
///
/// A higher layer wins, and within a layer the later child. Only in the middle layer of a depth-sorted camera
/// does the nearest win, and among equally near ones first what has no polygon offset.
const Intersection* chooseIntersection(std::span<const Intersection> intersections, bool depthSorted,
                                       io_utils::DebugLogger& log);

} // namespace kz::openscenegraph
