/*
 * Turns drawables into the items that the depth sort orders. Each item pairs its drawable and
 * state with an outline that the product of model-view and projection carries to the screen. A
 * geometry is split into its primitives, run by run, while a text becomes a single box.
 */
#include "render/painter/DepthSortItem.h"

#include "lines_text/text/TextDrawable.h"
#include "render/painter/PainterState.h"

namespace kz::openscenegraph {
namespace {

// The bounds run from -1 to 1 across the viewport, hence the halves: 0.5 across a width of 800 is
// 200 pixels. A segment's ends are opposite corners of its bounds, so the diagonal is its length.
double lengthInPixels(const SortPoly& segment, const osg::Viewport& viewport) {
    const osg::BoundingBoxf& bounds = segment.getBounds();
    return std::hypot((bounds.xMax() - bounds.xMin()) * viewport.width() / 2,
                      (bounds.yMax() - bounds.yMin()) * viewport.height() / 2);
}

} // namespace

void addDepthSortItems(std::vector<DepthSortItem>& items, const PainterState& state,
                       const osg::Geometry& geometry) {
    const std::span<const osg::Vec3f> positions = getPositions(geometry);
    const osg::Matrixd modelViewProjection = state.modelView * state.projection;
    const auto makeItem = [&](const Primitive& primitive) {
        return DepthSortItem{
            &state, &geometry, {positions, primitive.getIndices(), modelViewProjection}, primitive};
    };

    for (const PrimitiveRun& run : getPrimitiveRuns(geometry)) {
        const bool isPolyline = run.getMode() == GL_LINE_STRIP || run.getMode() == GL_LINE_LOOP;
        double length = 0;
        for (unsigned i = 0, count = run.myGetNumPrimitives(); i < count; ++i) {
            DepthSortItem item = makeItem(run.getPrimitive(i));
            if (isPolyline) {
                // In a strip of three segments the first and the last are at an end, and the
                // second is not.
                item.atEnd = run.getMode() == GL_LINE_STRIP && (i == 0 || i + 1 == count);
                item.lengthBefore = static_cast<float>(length);
                length += lengthInPixels(item.polygon, *state.viewport);
            }
            if (item.polygon.isPlanar())
                items.push_back(item);
            else
                for (const Primitive& half : item.primitive.getHalves())
                    items.push_back(makeItem(half));
        }
    }
}

void addTextItem(std::vector<DepthSortItem>& items, const PainterState& state, const TextDrawable& text) {
    // The last two corners change places, so that the outline runs around the box instead of
    // crossing itself.
    constexpr unsigned aroundTheBox[] = {0, 1, 3, 2};
    const std::span corners(text.getCornerPoints(), std::size(aroundTheBox));
    items.push_back({&state, &text, {corners, aroundTheBox, state.modelView * state.projection}});
}

} // namespace kz::openscenegraph
