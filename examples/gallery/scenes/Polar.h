#pragma once

#include "gui_objects/Geometry.h"

#include <numbers>

namespace gallery {

/// A point of the plane z = 0. Turns run clockwise from the top, as the front of a face does.
inline gui_objects::Point3d polar(double radius, double turns) {
    const double angle = 2 * std::numbers::pi * turns;
    return {radius * std::sin(angle), radius * std::cos(angle), 0};
}

} // namespace gallery
