/*
 * Splits a geometry's primitive sets into runs, and a run into numbered points, segments,
 * triangles and quadrilaterals. Callers take the runs first, then ask for primitives numbered
 * below the run's count, as `getPrimitive` does not check the number. The runs hold plain
 * pointers, so the geometry must keep its sets meanwhile.
 */
#include "render/painter/Primitives.h"

#include "scene/RenderingExceptions.h"

namespace kz::openscenegraph {

std::vector<unsigned> PrimitiveRun::getIndices() const {
    std::vector<unsigned> indices(numIndices_);
    for (unsigned i = 0; i < numIndices_; ++i)
        indices[i] = set_->index(first_ + i);
    return indices;
}

unsigned PrimitiveRun::myGetNumPrimitives() const {
    const unsigned n = numIndices_;
    // Stops the unsigned subtraction from wrapping: a strip of one vertex has no triangles, not
    // four billion.
    const auto allBut = [n](unsigned count) { return n > count ? n - count : 0; };
    switch (getMode()) {
    case GL_POINTS:
    case GL_LINE_LOOP: return n;
    case GL_LINES: return n / 2;
    case GL_LINE_STRIP: return allBut(1);
    case GL_TRIANGLES: return n / 3;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN: return allBut(2);
    case GL_QUADS: return n / 4;
    // Five vertices give (5 - 2) / 2 = 1 quadrilateral, and the odd one drops out.
    case GL_QUAD_STRIP: return allBut(2) / 2;
    case GL_POLYGON: return 1;
    default: throw NotImplementedException("unknown mode for myGetNumPrimitives");
    }
}

Primitive PrimitiveRun::getPrimitive(unsigned number) const {
    const auto at = [&](auto... places) {
        return Primitive{number, sizeof...(places), {set_->index(first_ + places)...}};
    };
    const unsigned p = number;
    switch (getMode()) {
    case GL_POINTS: return at(p);
    case GL_LINES: return at(2 * p, 2 * p + 1);
    case GL_LINE_STRIP: return at(p, p + 1);
    // The remainder closes the loop: of four indices, segment 3 joins places 3 and 0.
    case GL_LINE_LOOP: return at(p, (p + 1) % numIndices_);
    case GL_TRIANGLES: return at(3 * p, 3 * p + 1, 3 * p + 2);
    // Every other triangle is turned over, so that the whole strip faces one way.
    case GL_TRIANGLE_STRIP: return p % 2 == 0 ? at(p, p + 1, p + 2) : at(p + 1, p, p + 2);
    case GL_TRIANGLE_FAN: return at(0U, p + 1, p + 2);
    case GL_QUADS: return at(4 * p, 4 * p + 1, 4 * p + 2, 4 * p + 3);
    // A strip lists its vertices in pairs, so the second pair is swapped to go around the outline:
    // number 1 takes places 2, 3, 5, 4.
    case GL_QUAD_STRIP: return at(2 * p, 2 * p + 1, 2 * p + 3, 2 * p + 2);
    default: throw NotImplementedException("Unknown GL mode for counting vertices");
    }
}

std::vector<PrimitiveRun> getPrimitiveRuns(const osg::Geometry& geometry) {
    std::vector<PrimitiveRun> runs;
    for (const osg::ref_ptr<osg::PrimitiveSet>& set : geometry.getPrimitiveSetList()) {
        if (set->getType() > osg::PrimitiveSet::DrawElementsUIntPrimitiveType)
            throw NotImplementedException("PrimitiveSet::getType = <unknown>");
        if (const auto* lengths = dynamic_cast<const osg::DrawArrayLengths*>(set.get())) {
            unsigned first = 0;
            for (const GLsizei length : *lengths) {
                // `first` counts places within the set, to which `index` adds the set's own start.
                // Lengths of 4 and 3 give runs that begin at 0 and 4.
                runs.emplace_back(*set, first, length);
                first += length;
            }
        } else {
            runs.emplace_back(*set, 0, set->getNumIndices());
        }
    }
    return runs;
}

std::span<const osg::Vec3f> getPositions(const osg::Geometry& geometry) {
    const osg::Array* array = geometry.getVertexArray();
    if (!array)
        return {};
    if (array->getType() != osg::Array::Vec3ArrayType)
        throw NotImplementedException("Geometry::VertexArray::<unknown>");
    return {static_cast<const osg::Vec3f*>(array->getDataPointer()), array->getNumElements()};
}

} // namespace kz::openscenegraph
