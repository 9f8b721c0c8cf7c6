#pragma once

#include "graphics/Enumerations.h"

#include <osg/Geometry>

#include <vector>

namespace kz::openscenegraph {

using MarkerShapeCode = graphics::datatype::PrimMarkerStyle;

/// A symbol about the origin, measured in points.
struct MarkerShape {
    MarkerShapeCode code;
    float size;
    double pixelsPerPoint; ///< decides how finely a circle is divided, and where pixel centres lie
    bool clipping;
};

/// A shape as separate lines or triangles, so that one call can draw it for many markers.
struct SeparatePrimitives {
    GLenum mode = GL_LINES; ///< or GL_TRIANGLES
    std::vector<osg::Vec3f> vertices;
    std::vector<GLuint> indices;
};

/// A shape's geometry, and the same shape in separate primitives.
struct MarkerGeometry {
    osg::ref_ptr<osg::Geometry> geometry;
    SeparatePrimitives separate;
};

/// Whether the shape encloses an area.
bool hasFace(MarkerShapeCode code);
/// Whether its outline has corners.
bool isPolygonal(MarkerShapeCode code);

/// The outline, with a state set of its own; empty for a dot and for an unknown code. `align` makes the arms
/// of crosses end at pixel centres. The width is in pixels.
MarkerGeometry buildMarkerEdgeGeometry(const MarkerShape& shape, float edgeWidth, bool align);

/// The filled shape, with a state set of its own; empty for a shape without a face. For picking only, a
/// circle is replaced by its square.
MarkerGeometry buildMarkerFaceGeometry(const MarkerShape& shape, bool pickFacesOnly);

/// The even number of chords that stay within about a quarter pixel of a circle. The radius is in pixels.
int circleSegmentCount(double radius);

} // namespace kz::openscenegraph
