#pragma once

#include "render/painter/DepthSortItem.h"

namespace kz::io_utils {
class DebugLogger;
}

namespace kz::openscenegraph {

/// Sorts the items by their farthest vertex, and returns their numbers in the order in which to paint them.
/// That order departs from the sorted one where an item would cover one that is in front of it; items at one
/// depth stay in the order of the scene. A log that is on gets every polygon and every decision.
std::vector<unsigned> computeDepthSortOrder(std::vector<DepthSortItem>& items, io_utils::DebugLogger& log);

} // namespace kz::openscenegraph
