#include "peers/GeometryVertices.h"

#include "arrays/Expansion.h"
#include "arrays/GeometryChunking.h"
#include "arrays/SharedArrays.h"
#include "peers/PropertyErrors.h"

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::GeometryPrimitive;
using StripStarts = std::span<const std::uint32_t>;

osg::ref_ptr<osg::Array> readVertexData(const GeometryPrimitive& primitive) {
    const auto& indices = primitive.getVertexIndices();
    if (!indices.isEmpty())
        checkHostArray(indices.getPtr(), vyUINT32_CLASS);
    return expandVec3Data(primitive.getVertexData().getPtr(), indices.getPtr());
}

StripStarts readStripData(const vyArray* stripData, std::size_t numVertices) {
    checkHostArray(stripData, vyUINT32_CLASS);
    const StripStarts starts = vy::elements<std::uint32_t>(stripData);
    if (starts.size() < 2 || (vyGetM(stripData) != 1 && vyGetN(stripData) != 1))
        throw gui_objects::InvalidArrayShapeException();
    if (starts.front() != 1 || starts.back() != numVertices + 1 || !std::ranges::is_sorted(starts))
        throw gui_objects::InvalidArrayDataException();
    return starts;
}

/// Strip by strip, so that one too short to draw takes nothing from the count of the others.
std::size_t countPrimitives(StripStarts starts, GLenum stripMode, unsigned verticesPerPrimitive) {
    const unsigned verticesPerStep = stripMode == GL_QUAD_STRIP ? 2 : 1;
    std::size_t count = 0;
    for (std::size_t i = 1; i < starts.size(); ++i)
        if (const std::uint32_t length = starts[i] - starts[i - 1]; length >= verticesPerPrimitive)
            count += 1 + (length - verticesPerPrimitive) / verticesPerStep;
    return count;
}

} // namespace

VertexLayout setupVertices(const GeometryPrimitive& primitive, const GeometryKind& kind,
                           GeometryChunking& chunking) {
    const auto vertices = readProperty("VertexData", [&] { return readVertexData(primitive); });
    const std::size_t numVertices = vertices->getNumElements();
    if (numVertices < kind.minVertices)
        throw PropertyException(kind.tooFewVertices);
    chunking.setVertexArray(vertices);
    chunking.setPrimitiveMode(kind.arrayMode, kind.verticesPerPrimitive);

    VertexLayout layout{
        .numColumns = vyGetN(primitive.getVertexData().getPtr()),
        .numVertices = numVertices,
        .numPrimitives = kind.verticesPerPrimitive != 0 ? numVertices / kind.verticesPerPrimitive : 1,
        .arrayMode = kind.arrayMode,
    };
    if (kind.stripMode && !primitive.getStripData().isEmpty()) {
        const StripStarts starts = readProperty(
            "StripData", [&] { return readStripData(primitive.getStripData().getPtr(), numVertices); });
        chunking.setStrips({starts.begin(), starts.end()}, *kind.stripMode);
        layout.numPrimitives = countPrimitives(starts, *kind.stripMode, kind.verticesPerPrimitive);
        layout.hasStrips = true;
    }
    return layout;
}

} // namespace kz::openscenegraph
