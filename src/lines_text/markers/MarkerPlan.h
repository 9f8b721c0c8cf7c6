#pragma once

#include "graphics/Marker.h"
#include "lines_text/markers/MarkerShapes.h"
#include "scene/Vocabulary.h"

#include <span>

namespace kz::openscenegraph {

/// What is to be built for a host marker whose arrays have been checked. It borrows from that marker.
struct MarkerPlan {
    using Marker = graphics::primitive::world::Marker;

    /// The faces or the edges.
    struct Part {
        const Marker::Colors* colors = nullptr;
        bool drawn = false;
        bool built = false; ///< a part that is not drawn may still be needed for hit tests
    };

    std::size_t getNumMarkers() const {
        return indices.empty() ? vyGetN(marker.getVertexData().getPtr()) : indices.size();
    }
    /// The column of the vertex data that a marker stands on.
    std::size_t getVertex(std::size_t index) const { return indices.empty() ? index : indices[index] - 1; }

    const Marker& marker;
    std::span<const std::uint32_t> indices;
    Cookie sceneNodeId;
    MarkerShape shape;
    bool clipByCentre;
    bool pickable;
    bool depthSorted;
    Part faces, edges;
};

} // namespace kz::openscenegraph
