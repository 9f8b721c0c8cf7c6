#pragma once

#include "render/painter/Primitives.h"
#include "render/painter/SortPoly.h"

namespace kz::openscenegraph {

struct PainterState;
class TextDrawable;

/// One primitive or one text, waiting for its turn. State and drawable must outlive it.
struct DepthSortItem {
    const PainterState* state;
    const osg::Drawable* drawable; ///< a geometry or a `TextDrawable`
    SortPoly polygon;
    Primitive primitive;    ///< of a geometry
    bool atEnd = true;      ///< false for a segment of a loop, and an inner one of a strip
    float lengthBefore = 0; ///< of a segment: the pixels of its line up to it, for the dashes to carry on
};

/// Appends an item for each primitive, and two triangles for a quadrilateral that is not planar. Throws
/// `InvalidPrimitiveException` for an index beyond the vertices, and `NotImplementedException`.
void addDepthSortItems(std::vector<DepthSortItem>& items, const PainterState& state,
                       const osg::Geometry& geometry);

/// The text is sorted as its box.
void addTextItem(std::vector<DepthSortItem>& items, const PainterState& state, const TextDrawable& text);

} // namespace kz::openscenegraph
