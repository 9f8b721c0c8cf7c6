/*
 * Turns the vertices, vertex indices and strips of a primitive into the vertex array and primitive
 * mode of a GeometryChunking. setupVertices expands the vertices first, as the minimum count and
 * the strip data are both judged against the expanded number. The chunking receives nothing until
 * those checks have passed. The returned layout carries the counts that colours and normals are
 * measured against.
 */
#include "peers/GeometryVertices.h"

#include "arrays/Expansion.h"
#include "arrays/GeometryChunking.h"
#include "arrays/SharedArrays.h"
#include "peers/PropertyErrors.h"

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::GeometryPrimitive;
using StripStarts = std::span<const std::uint32_t>;

/// Their range is checked as they are used.
void checkVertexIndices(const vyArray* indices) {
    checkHostArray(indices, vyUINT32_CLASS);
}

osg::ref_ptr<osg::Array> readVertexData(const GeometryPrimitive& primitive) {
    return readProperty("VertexData", [&] {
        const auto& indices = primitive.getVertexIndices();
        // The check and the expansion share one readProperty call, so bad indices are reported as
        // "VertexData" too.
        if (!indices.isEmpty())
            checkVertexIndices(indices.getPtr());
        return expandVec3Data(primitive.getVertexData().getPtr(), indices.getPtr());
    });
}

// Entries are one-based starts, closed by one past the last vertex. For 7 vertices, 1 4 8 means
// two strips, vertices 1 to 3 and 4 to 7. Equal neighbours pass as sorted.
void checkStripData(const vyArray* stripData, std::size_t numVertices) {
    checkHostArray(stripData, vyUINT32_CLASS);
    const StripStarts starts = vy::elements<std::uint32_t>(stripData);
    // This has to come before front() and back(), which an empty span does not allow.
    if (starts.size() < 2 || (vyGetM(stripData) != 1 && vyGetN(stripData) != 1))
        throw gui_objects::InvalidArrayShapeException();
    // With both ends fixed and the order ascending, no start in between can lie outside the
    // vertices.
    if (starts.front() != 1 || starts.back() != numVertices + 1 || !std::ranges::is_sorted(starts))
        throw gui_objects::InvalidArrayDataException();
}

/// Empty without strips.
StripStarts readStripData(const GeometryPrimitive& primitive, const GeometryKind& kind,
                          std::size_t numVertices) {
    if (!kind.stripMode || primitive.getStripData().isEmpty())
        return {};
    const vyArray* stripData = primitive.getStripData().getPtr();
    // The span returned below is a view of the host's array, so that array must outlive its use.
    readProperty("StripData", [&] { checkStripData(stripData, numVertices); });
    return vy::elements<std::uint32_t>(stripData);
}

void setupPrimitiveMode(const GeometryKind& kind, StripStarts starts, GeometryChunking& chunking) {
    chunking.setPrimitiveMode(kind.arrayMode, kind.verticesPerPrimitive);
    if (kind.stripMode)
        chunking.setStrips({starts.begin(), starts.end()}, *kind.stripMode);
}

} // namespace

VertexLayout setupVertices(const GeometryPrimitive& primitive, const GeometryKind& kind,
                           GeometryChunking& chunking) {
    const osg::ref_ptr vertices = readVertexData(primitive);
    const std::size_t numVertices = vertices->getNumElements();
    if (numVertices < kind.minVertices)
        throw PropertyException(kind.tooFewVertices);
    const StripStarts starts = readStripData(primitive, kind, numVertices);
    chunking.setVertexArray(vertices);
    setupPrimitiveMode(kind, starts, chunking);

    // There is one more start than there are strips. Without the test for empty, 0 - 1 would wrap
    // round to a huge unsigned count.
    const std::size_t numStrips = starts.empty() ? 0 : starts.size() - 1;
    return {.numColumns = vyGetN(primitive.getVertexData().getPtr()),
            .numVertices = numVertices,
            .numPrimitives = kind.getNumPrimitives(numVertices, numStrips),
            .arrayMode = kind.arrayMode,
            .hasStrips = numStrips > 0};
}

} // namespace kz::openscenegraph
