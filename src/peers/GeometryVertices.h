#pragma once

#include "peers/GeometryKind.h"

namespace kz::openscenegraph {

class GeometryChunking;

/// What a primitive's colours and normals must fit.
struct VertexLayout {
    std::size_t numColumns = 0;    ///< of the host's vertex data
    std::size_t numVertices = 0;   ///< drawn, once the indices have picked them
    std::size_t numPrimitives = 0; ///< points, segments or faces
    GLenum arrayMode = GL_POINTS;
    bool hasStrips = false;
};

/// Gives the chunking the primitive's vertices, and how they join up. Throws a `PropertyException` for bad
/// vertices, indices or strips.
VertexLayout setupVertices(const graphics::primitive::world::GeometryPrimitive& primitive,
                           const GeometryKind& kind, GeometryChunking& chunking);

} // namespace kz::openscenegraph
