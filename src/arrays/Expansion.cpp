/*
 * Turns host columns into OpenSceneGraph arrays. Data with indices goes through `gather`, which
 * copies the column that each index picks into a stock array; without usable indices the result
 * wraps the host's data and nothing is copied. The factory forms take the same two paths but leave
 * the class of the result to the caller. Values per primitive take neither: each column is
 * repeated for the vertices of its primitive.
 */
#include "arrays/Expansion.h"

#include "arrays/SharedArrays.h"
#include "kzcore/UserInterrupt.h"

#include <sys/mman.h>

#include <memory>

namespace kz::openscenegraph {
namespace {

/// Filling a large array costs mostly page faults, so this asks for huge pages, which the system is free to
/// refuse.
template <class Element>
void reserve(std::vector<Element>& array, std::size_t count) {
    // Only whole pages of 2 MiB inside the allocation are advised, and before anything is written,
    // since the faults come with the first writes. For 5 MiB that start 1 MiB past a boundary,
    // `std::align` moves `start` up by 1 MiB and leaves `bytes` at 4 MiB, so two pages are
    // advised. When no whole page fits, it gives null and the call is skipped.
    constexpr std::size_t hugePage = 2 << 20;
    array.reserve(count);
    void* start = array.data();
    if (std::size_t bytes = count * sizeof(Element); std::align(hugePage, hugePage, start, bytes))
        madvise(start, bytes - bytes % hugePage, MADV_HUGEPAGE);
}

bool hasIndices(const vyArray* indices) {
    return !vy::elements<std::uint32_t>(indices).empty();
}

// Appends to `result`, which must therefore come in empty. A bad index throws after earlier
// columns have been appended, so a caller must drop the array on an exception.
template <class Element>
void gather(const vyArray* data, const vyArray* indexArray, StockArrayOf<Element>& result,
            const UserInterruptTrigger* trigger = nullptr) {
    const std::span<const Element> columns = columnsOf<Element>(data);
    const std::span<const std::uint32_t> indices = vy::elements<std::uint32_t>(indexArray);
    reserve(result.asVector(), indices.size());
    for (const std::uint32_t index : indices) {
        if (trigger)
            trigger->throwIfInterruptPending();
        // Zero needs a test of its own, as `index - 1` is unsigned and would wrap round. With 3
        // columns, 1 to 3 pass and pick elements 0 to 2.
        if (index == 0 || index > columns.size())
            throw gui_objects::InvalidArrayDataException();
        result.push_back(columns[index - 1]);
    }
}

template <class Element>
osg::ref_ptr<osg::Array> expand(const vyArray* data, const vyArray* indices,
                                const UserInterruptTrigger* trigger = nullptr) {
    if (!hasIndices(indices))
        return new SharedTemplateArray<Element>(data);
    const osg::ref_ptr result = new StockArrayOf<Element>;
    gather<Element>(data, indices, *result, trigger);
    return result;
}

template <class Element>
osg::ref_ptr<osg::Array> expand(const vyArray* data, const vyArray* indices,
                                const ArrayFactory<Element>& copying, const ArrayFactory<Element>& sharing) {
    if (!hasIndices(indices))
        return sharing.create(data);
    osg::ref_ptr<osg::Array> result = copying.create(data);
    // The cast is to a reference, so an array of another class from the factory ends in
    // `std::bad_cast`.
    gather<Element>(data, indices, dynamic_cast<StockArrayOf<Element>&>(*result));
    return result;
}

/// 0 for the modes whose primitives are not expanded.
std::size_t repetitionsFor(GLenum mode) {
    switch (mode) {
    case GL_LINES: return 2;
    case GL_TRIANGLES: return 3;
    case GL_QUADS: return 4;
    default: return 0;
    }
}

// For GL_TRIANGLES the columns a, b become a, a, a, b, b, b. `out` is set only once the copy is
// complete, so an exception leaves it alone too.
template <class Element>
bool expandPerPrimitive(const vyArray* data, osg::ref_ptr<osg::Array>& out, GLenum mode) {
    const std::size_t repetitions = repetitionsFor(mode);
    if (repetitions == 0)
        return false;
    const std::span<const Element> columns = columnsOf<Element>(data);
    const osg::ref_ptr result = new StockArrayOf<Element>;
    reserve(result->asVector(), columns.size() * repetitions);
    for (const Element& value : columns)
        result->insert(result->end(), repetitions, value);
    out = result;
    return true;
}

} // namespace

osg::ref_ptr<osg::Array> expandFloatData(const vyArray* data, const vyArray* indices) {
    return expand<float>(data, indices);
}

osg::ref_ptr<osg::Array> expandVec2Data(const vyArray* data, const vyArray* indices) {
    return expand<osg::Vec2f>(data, indices);
}

osg::ref_ptr<osg::Array> expandVec4ubData(const vyArray* data, const vyArray* indices) {
    return expand<osg::Vec4ub>(data, indices);
}

osg::ref_ptr<osg::Array> expandVec3Data(const vyArray* data, const vyArray* indices) {
    const UserInterruptTrigger trigger("kz::openscenegraph::expandVec3Data");
    return expand<osg::Vec3f>(data, indices, &trigger);
}

osg::ref_ptr<osg::Array> expandTexCoord1DData(const vyArray* data, const vyArray* indices,
                                              const FloatArrayFactory& copying,
                                              const FloatArrayFactory& sharing) {
    return expand(data, indices, copying, sharing);
}

osg::ref_ptr<osg::Array> expandTexCoord2DData(const vyArray* data, const vyArray* indices,
                                              const Vec2ArrayFactory& copying,
                                              const Vec2ArrayFactory& sharing) {
    return expand(data, indices, copying, sharing);
}

bool expandPerPrimitiveColors(const vyArray* colors, osg::ref_ptr<osg::Array>& out, GLenum mode) {
    return expandPerPrimitive<osg::Vec4ub>(colors, out, mode);
}

bool expandPerPrimitiveNormals(const vyArray* normals, osg::ref_ptr<osg::Array>& out, GLenum mode) {
    return expandPerPrimitive<osg::Vec3f>(normals, out, mode);
}

} // namespace kz::openscenegraph
