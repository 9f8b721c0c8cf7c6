#include "arrays/Expansion.h"

#include "arrays/SharedArrays.h"
#include "kzcore/UserInterrupt.h"

#include <sys/mman.h>

#include <memory>

namespace kz::openscenegraph {
namespace {

/// An empty array with room for that many. Filling a large one costs mostly page faults, so it asks for huge
/// pages, which the system is free to refuse.
template <class Element>
osg::ref_ptr<StockArrayOf<Element>> reserveArray(std::size_t count) {
    constexpr std::size_t hugePage = 2 << 20;
    osg::ref_ptr array = new StockArrayOf<Element>;
    array->reserve(count);
    void* start = array->asVector().data();
    if (std::size_t bytes = count * sizeof(Element); std::align(hugePage, hugePage, start, bytes))
        madvise(start, bytes - bytes % hugePage, MADV_HUGEPAGE);
    return array;
}

template <class Element>
osg::ref_ptr<osg::Array> expand(const vyArray* data, const vyArray* indexArray,
                                const UserInterruptTrigger* trigger = nullptr) {
    const std::span<const std::uint32_t> indices = vy::elements<std::uint32_t>(indexArray);
    if (indices.empty())
        return new SharedTemplateArray<Element>(data);

    const std::span<const Element> columns = columnsOf<Element>(data);
    const osg::ref_ptr result = reserveArray<Element>(indices.size());
    for (const std::uint32_t index : indices) {
        if (trigger)
            trigger->throwIfInterruptPending();
        if (index == 0 || index > columns.size())
            throw gui_objects::InvalidArrayDataException();
        result->push_back(columns[index - 1]);
    }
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

template <class Element>
bool expandPerPrimitive(const vyArray* data, osg::ref_ptr<osg::Array>& out, GLenum mode) {
    const std::size_t repetitions = repetitionsFor(mode);
    if (repetitions == 0)
        return false;
    const std::span<const Element> columns = columnsOf<Element>(data);
    const osg::ref_ptr result = reserveArray<Element>(columns.size() * repetitions);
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

bool expandPerPrimitiveColors(const vyArray* colors, osg::ref_ptr<osg::Array>& out, GLenum mode) {
    return expandPerPrimitive<osg::Vec4ub>(colors, out, mode);
}

bool expandPerPrimitiveNormals(const vyArray* normals, osg::ref_ptr<osg::Array>& out, GLenum mode) {
    return expandPerPrimitive<osg::Vec3f>(normals, out, mode);
}

} // namespace kz::openscenegraph
