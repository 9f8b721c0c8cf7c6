/*
 * Outlines an axis-aligned box with one line strip, whose index list names a pair of corners for
 * each edge.
 */
#pragma once

#include "graphics/Scene.h"

namespace gallery {

/// The twelve edges of a box.
inline graphics::scene::LineStrip& addBoxEdges(graphics::scene::ParentNode& parent,
                                               const gui_objects::BoundingVolume& box) {
    std::vector<gui_objects::Point3d> corners;
    // Bit 0 of i picks x, bit 1 y and bit 2 z. So i = 5 is max x, min y, max z, which the
    // one-based index list calls corner 6.
    for (int i = 0; i < 8; ++i)
        corners.push_back(
            {(i & 1 ? box.max : box.min).x, (i & 2 ? box.max : box.min).y, (i & 4 ? box.max : box.min).z});

    auto& edges = parent.add<graphics::scene::LineStrip>();
    edges.setVertices(corners);
    edges.setVertexIndices(graphics::scene::makeIndices(
        {1, 2, 3, 4, 5, 6, 7, 8, 1, 3, 2, 4, 5, 7, 6, 8, 1, 5, 2, 6, 3, 7, 4, 8}));
    return edges;
}

} // namespace gallery
