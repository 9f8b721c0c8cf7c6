/*
 * Divides a primitive's arrays into chunks and sets up a geometry to draw one of them. The setters
 * fill `source_`; `buildChunks` then keeps everything in one chunk, cuts separate primitives at
 * multiples of their size, or cuts strips so that neighbouring pieces share vertices. Each way
 * ends in `view`, and elements are copied only where values per primitive must be rearranged.
 * `applyChunk` reads the finished list, so it must come after `buildChunks`, which adds to that
 * list on each call.
 */
#include "arrays/GeometryChunking.h"

#include "arrays/Primitives.h"
#include "arrays/SafeBounds.h"
#include "arrays/SharedArrays.h"
#include "kzutils/GraphicsPrefs.h"

#include <osg/Geometry>

#include <optional>

namespace kz::openscenegraph {
namespace {

using Strips = std::vector<std::uint32_t>;

// The preference is in bytes and counts positions alone, at 12 bytes each: 1,200,000 gives 100,000
// vertices. Values from 1 to 11 would divide to 0, so they are raised to one vertex.
std::size_t vertexBudget() {
    constexpr std::size_t byDefault = 100'000;
    const int bytes = kzutils::GraphicsPrefs::getPref(kzutils::GraphicsPrefs::ChunkBytes);
    return bytes < 1 ? byDefault : std::max<std::size_t>(bytes / sizeof(osg::Vec3f), 1);
}

std::size_t roundUp(std::size_t count, std::size_t step) {
    return (count + step - 1) / step * step;
}

/// How a strip may be cut.
struct StripCut {
    std::uint32_t overlap; ///< the vertices that two pieces share
    std::uint32_t step;    ///< a piece is a multiple of this long, which keeps the winding of the next
};

// Modes without an answer are kept whole: a piece of a line loop, for one, would be closed by a
// segment of its own.
std::optional<StripCut> cutFor(GLenum stripMode) {
    switch (stripMode) {
    case GL_LINE_STRIP: return StripCut{.overlap = 1, .step = 1};
    case GL_TRIANGLE_STRIP:
    case GL_QUAD_STRIP: return StripCut{.overlap = 2, .step = 2};
    default: return std::nullopt;
    }
}

/// Cuts the strips into groups of about `budget` vertices, which must be more than the overlap.
std::vector<Strips> groupStrips(const Strips& strips, std::size_t budget, StripCut cut) {
    std::vector<Strips> groups{{strips.front()}};
    // Line strips {1, 11} with a budget of 4 give {1, 5}, {4, 8} and {7, 11}: vertices 4 and 7 are
    // in two pieces each, so that no segment is lost.
    for (std::size_t next = 1; next < strips.size();) {
        Strips& group = groups.back();
        const std::size_t end = strips[next];
        // A group is closed as soon as it reaches the budget, so the room is at least 1 here. The
        // next group may start `overlap` before the cut, and a budget no larger than that would
        // make no headway.
        const std::size_t room = budget - (group.back() - group.front());
        const std::size_t stop = std::min(end, group.back() + roundUp(room, cut.step));
        group.push_back(static_cast<std::uint32_t>(stop));
        if (stop == end)
            ++next;
        // At the end of a strip the next group starts with a new strip and shares nothing; within
        // a strip it steps back by the overlap.
        if (stop - group.front() >= budget)
            groups.push_back({stop == end ? group.back() : group.back() - cut.overlap});
    }
    // When the last strip fills its group, the group opened after it has a start but no end, and
    // so nothing to draw.
    if (groups.back().size() == 1)
        groups.pop_back();
    return groups;
}

// An overall value is element 0 whatever the window. Values per primitive would pass for values
// per vertex here, so they must be rebound first.
osg::ref_ptr<osg::Array> view(const osg::Array* array, std::size_t first, std::size_t count,
                              AttributeBinding binding) {
    if (binding == AttributeBinding::Off)
        return nullptr;
    const bool overall = binding == AttributeBinding::Overall;
    return transformElements(array, [&]<class Element>(std::span<const Element>) {
        const osg::ref_ptr result =
            new SharedSubArray<Element>(array, overall ? 0 : first, overall ? 1 : count);
        result->setBinding(overall ? osg::Array::BIND_OVERALL : osg::Array::BIND_PER_VERTEX);
        return result;
    });
}

/// Always views, even of everything: a geometry writes its bindings and buffer objects into its arrays.
GeometryChunk view(const GeometryChunk& source, std::size_t first, std::size_t count, Strips strips = {}) {
    return {.vertices = view(source.vertices, first, count, AttributeBinding::PerVertex),
            .colors = view(source.colors, first, count, source.colorBinding),
            .colorBinding = source.colorBinding,
            .normals = view(source.normals, first, count, source.normalBinding),
            .normalBinding = source.normalBinding,
            .texCoords = view(source.texCoords, first, count, AttributeBinding::PerVertex),
            .strips = std::move(strips)};
}

bool hasValuesPerPrimitive(const GeometryChunk& chunk) {
    return chunk.colorBinding == AttributeBinding::PerPrimitive ||
           chunk.normalBinding == AttributeBinding::PerPrimitive;
}

/// Element `indexOf(i)` for each i below the count.
template <class IndexOf>
osg::ref_ptr<osg::Array> gather(const osg::Array* array, std::size_t count, IndexOf indexOf) {
    return transformElements(array, [&]<class Element>(std::span<const Element> values) {
        const osg::ref_ptr result = new StockArrayOf<Element>;
        result->reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (indexOf(i) >= values.size())
                throw gui_objects::InvalidArrayShapeException();
            result->push_back(values[indexOf(i)]);
        }
        return result;
    });
}

/// Gives each primitive of the strips vertices of its own.
void separateStrips(GeometryChunk& chunk, GLenum stripMode) {
    // `vertexOrder` gets an entry for each vertex drawn, `valueOrder` one for each primitive, and
    // values go on counting from strip to strip. Two line loops of 3 vertices give the value order
    // 0, 1, 1, 2, 3, 3.
    std::vector<std::size_t> vertexOrder, valueOrder;
    std::size_t numValues = 0;
    for (std::size_t i = 0; i + 1 < chunk.strips.size(); ++i)
        forEachPrimitive(stripMode, chunk.strips[i] - 1, chunk.strips[i + 1] - chunk.strips[i],
                         [&](VertexIndices indices) {
                             vertexOrder.insert(vertexOrder.end(), indices.begin(), indices.end());
                             // The host counts no value for the segment that closes a loop.
                             const bool closesLoop =
                                 stripMode == GL_LINE_LOOP && indices.back() < indices.front();
                             valueOrder.push_back(closesLoop ? numValues - 1 : numValues++);
                         });

    // Values per primitive come out as one for each separate primitive and keep their binding;
    // `rebindPerPrimitive` spreads them over the vertices later. The test for an empty array keeps
    // `last` from wrapping below 0.
    const auto reorder = [&](osg::ref_ptr<osg::Array>& array, AttributeBinding binding) {
        if (binding == AttributeBinding::PerVertex)
            array = gather(array, vertexOrder.size(), [&](std::size_t i) { return vertexOrder[i]; });
        else if (binding == AttributeBinding::PerPrimitive && array && array->getNumElements() > 0)
            array = gather(array, valueOrder.size(),
                           [&, last = std::size_t{array->getNumElements() - 1}](std::size_t i) {
                               return std::min(valueOrder[i], last);
                           });
    };
    reorder(chunk.vertices, AttributeBinding::PerVertex);
    reorder(chunk.colors, chunk.colorBinding);
    reorder(chunk.normals, chunk.normalBinding);
    reorder(chunk.texCoords, AttributeBinding::PerVertex);
    // Without strips, `applyChunk` draws with the array mode, which must therefore suit the
    // separated form, such as GL_LINES with 2 vertices for a line strip.
    chunk.strips.clear();
}

/// Turns values for separate primitives into something that a geometry can bind.
void rebindPerPrimitive(osg::ref_ptr<osg::Array>& array, AttributeBinding& binding, std::size_t numVertices,
                        std::size_t verticesPerPrimitive) {
    if (binding != AttributeBinding::PerPrimitive)
        return;
    const std::size_t numValues = array ? array->getNumElements() : 0;
    if (numValues == 0) {
        binding = AttributeBinding::Off;
    } else if (verticesPerPrimitive == 0) {
        binding = AttributeBinding::Overall;
    } else {
        binding = AttributeBinding::PerVertex;
        // With 2 vertices per segment, 3 values and 8 vertices, the vertices take values 0, 0, 1,
        // 1, 2, 2, 2, 2. Points that have enough values already match and are not copied.
        if (verticesPerPrimitive > 1 || numValues < numVertices)
            array = gather(array, numVertices,
                           [=](std::size_t i) { return std::min(i / verticesPerPrimitive, numValues - 1); });
    }
}

} // namespace

GeometryChunking::GeometryChunking() : maxVertices_(vertexBudget()) {}

void GeometryChunking::setTexCoordArray(const osg::ref_ptr<osg::Array>& array) {
    if (array)
        source_.texCoords = array;
}

void GeometryChunking::setPrimitiveMode(GLenum mode, unsigned verticesPerPrimitive) {
    arrayMode_ = mode;
    verticesPerPrimitive_ = verticesPerPrimitive;
}

void GeometryChunking::setStrips(std::vector<std::uint32_t> strips, GLenum mode) {
    source_.strips = std::move(strips);
    stripMode_ = mode;
}

bool GeometryChunking::needsChunking() const {
    return source_.vertices->getNumElements() > maxVertices_ && verticesPerPrimitive_ != 0 &&
           !hasValuesPerPrimitive(source_) && (source_.strips.empty() || cutFor(stripMode_));
}

void GeometryChunking::buildChunks() {
    if (!needsChunking())
        keepWhole();
    else if (source_.strips.empty())
        splitArrays();
    else
        splitStrips();
}

void GeometryChunking::keepWhole() {
    GeometryChunk whole = source_;
    // Separating strips changes the number of vertices, so it comes before the count: a line strip
    // of 4 becomes 6. `whole` has references of its own, so replacing its arrays leaves `source_`
    // as it was.
    if (hasValuesPerPrimitive(whole) && !whole.strips.empty())
        separateStrips(whole, stripMode_);
    const std::size_t count = whole.vertices->getNumElements();
    rebindPerPrimitive(whole.colors, whole.colorBinding, count, verticesPerPrimitive_);
    rebindPerPrimitive(whole.normals, whole.normalBinding, count, verticesPerPrimitive_);
    chunks_.push_back(view(whole, 0, count, whole.strips));
}

void GeometryChunking::splitArrays() {
    const std::size_t total = source_.vertices->getNumElements();
    // Rounding up keeps a primitive from being split between chunks. For 250,000 vertices in
    // triangles and a budget of 100,000, the chunks have 100,002, 100,002 and 49,996.
    const std::size_t step = roundUp(maxVertices_, verticesPerPrimitive_);
    for (std::size_t first = 0; first < total; first += step)
        chunks_.push_back(view(source_, first, std::min(step, total - first)));
}

void GeometryChunking::splitStrips() {
    const StripCut cut = cutFor(stripMode_).value();
    for (Strips& group :
         groupStrips(source_.strips, std::max<std::size_t>(maxVertices_, cut.overlap + 1), cut)) {
        // Starts count from 1 and views from 0: the group {4, 8} views 4 elements from element 3,
        // and its starts become {1, 5}, relative to that view.
        const std::uint32_t first = group.front() - 1;
        const std::uint32_t count = group.back() - group.front();
        for (std::uint32_t& start : group)
            start -= first;
        chunks_.push_back(view(source_, first, count, std::move(group)));
    }
}

void GeometryChunking::applyChunk(osg::Geometry& geometry, unsigned index) const {
    if (index >= chunks_.size())
        return;
    const GeometryChunk& chunk = chunks_[index];
    geometry.setVertexArray(chunk.vertices);
    geometry.setComputeBoundingBoxCallback(new SafeBounds);
    geometry.setColorArray(chunk.colors);
    geometry.setNormalArray(chunk.normals);
    if (chunk.texCoords)
        geometry.setTexCoordArray(0, chunk.texCoords);

    const auto draw = [&](GLenum mode, unsigned first, unsigned count) {
        geometry.addPrimitiveSet(
            new osg::DrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count)));
    };
    if (chunk.strips.empty()) {
        const unsigned count = chunk.vertices->getNumElements();
        // Vertices of an incomplete last primitive are not drawn: 49,996 in triangles draw 49,995.
        // With 0 per primitive the divisor is 1, and all are drawn.
        draw(arrayMode_, 0, count - count % std::max(verticesPerPrimitive_, 1u));
    }
    for (std::size_t i = 0; i + 1 < chunk.strips.size(); ++i)
        if (const unsigned length = chunk.strips[i + 1] - chunk.strips[i]; length >= verticesPerPrimitive_)
            draw(stripMode_, chunk.strips[i] - 1, length);
}

} // namespace kz::openscenegraph
