#pragma once

#include <osg/GL>

#include <array>
#include <cstddef>
#include <span>

namespace kz::openscenegraph {

using VertexIndices = std::span<const std::size_t>;

/// Calls the visitor with the `VertexIndices` of each segment, triangle or quadrilateral of a draw, in the
/// order that gives the same picture when they are drawn one by one. Other modes have none.
template <class Visitor>
void forEachPrimitive(GLenum mode, std::size_t first, std::size_t count, Visitor&& visitor) {
    const std::size_t end = first + count;
    const auto visit = [&](auto... indices) { visitor(VertexIndices(std::array{indices...})); };
    const auto every = [&](std::size_t step, std::size_t size, auto emit) {
        for (std::size_t i = first; i + size <= end; i += step)
            emit(i);
    };
    const auto segment = [&](std::size_t i) { visit(i, i + 1); };
    const auto triangle = [&](std::size_t i) { visit(i, i + 1, i + 2); };

    switch (mode) {
    case GL_LINES: return every(2, 2, segment);
    case GL_LINE_STRIP: return every(1, 2, segment);
    case GL_LINE_LOOP: every(1, 2, segment); return count < 2 ? void() : visit(end - 1, first);
    case GL_TRIANGLES: return every(3, 3, triangle);
    case GL_TRIANGLE_STRIP:
        return every(1, 3,
                     [&](std::size_t i) { (i - first) % 2 == 0 ? triangle(i) : visit(i + 1, i, i + 2); });
    case GL_QUADS: return every(4, 4, [&](std::size_t i) { visit(i, i + 1, i + 2, i + 3); });
    case GL_QUAD_STRIP: return every(2, 4, [&](std::size_t i) { visit(i + 2, i, i + 1, i + 3); });
    default: return;
    }
}

} // namespace kz::openscenegraph
