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

    /// How many values a discrete binding takes. A strip too short to draw counts like any other, and so
    /// takes away from the rest, but never below 0.
    constexpr std::size_t getNumPrimitives(std::size_t numVertices, std::size_t numStrips) const {
        if (numStrips == 0)
            return verticesPerPrimitive != 0 ? numVertices / verticesPerPrimitive : 1;
        const std::size_t step = stripMode == GL_QUAD_STRIP ? 2 : 1;
        const std::size_t leadingVertices = numStrips * (verticesPerPrimitive - step);
        return numVertices > leadingVertices ? (numVertices - leadingVertices) / step : 0;
    }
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
