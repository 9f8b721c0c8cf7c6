#pragma once

#include "gui_objects/Rectangle.h"
#include "scene/Vocabulary.h"

#include <osg/Array>

namespace kz {
class UpdateState;
}

/// For sizing and placing things in pixels. A resolution is the client's, in pixels per inch.
namespace kz::openscenegraph {

/// On until a host switches it off. It matters only on a platform that draws in device pixels.
VANTOR_EXPORT void setPixelConversionEnabled(bool on);

/// From the host's pixels to those that the platform draws in.
gui_objects::Rectangle2d convertViewportRectangle(const gui_objects::Rectangle2d& rectangle, int resolution);
double computePixelsPerPoint(const UpdateState& state, int resolution);

/// Edges included.
constexpr bool isInsideRectangle(double x, double y, double left, double bottom, double width, double height,
                                 double tolerance) {
    return left - tolerance <= x && x <= left + width + tolerance && bottom - tolerance <= y &&
           y <= bottom + height + tolerance;
}

/// Whether no plane (a, b, c, d) has ax + by + cz + d below 0. True for null.
bool passesClipPlanes(const osg::Vec3d& point, const osg::Vec4Array* planes);

} // namespace kz::openscenegraph
