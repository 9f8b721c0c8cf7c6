#pragma once

#include "graphics/Geometry.h"

#include <osg/GL>

#include <optional>

namespace kz::openscenegraph {

/// How the vertices of one class of host primitive join up.
struct GeometryKind {
    GLenum arrayMode;
    unsigned verticesPerPrimitive;   ///< 0: all of them make one primitive
    std::optional<GLenum> stripMode; ///< unset: strip data is ignored
    unsigned minVertices = verticesPerPrimitive;
    const char* tooFewVertices = "Number of vertices < Number of vertices per primitive";
};

constexpr GeometryKind kindOf(const graphics::primitive::world::Point&) {
    return {GL_POINTS, 1};
}
constexpr GeometryKind kindOf(const graphics::primitive::world::LineStrip&) {
    return {GL_LINES, 2, GL_LINE_STRIP};
}
constexpr GeometryKind kindOf(const graphics::primitive::world::LineLoop&) {
    return {GL_LINES, 2, GL_LINE_LOOP};
}
constexpr GeometryKind kindOf(const graphics::primitive::world::TriangleStrip&) {
    return {GL_TRIANGLES, 3, GL_TRIANGLE_STRIP};
}
constexpr GeometryKind kindOf(const graphics::primitive::world::Quadrilateral&) {
    return {GL_QUADS, 4, GL_QUAD_STRIP};
}
constexpr GeometryKind kindOf(const graphics::primitive::world::Polygon&) {
    return {GL_POLYGON, 0, std::nullopt, 3, "Number of vertices < 3"};
}

} // namespace kz::openscenegraph
