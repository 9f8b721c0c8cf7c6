#pragma once

#include "services/Exceptions.h"

#include <osg/Geometry>

#include <array>
#include <span>

namespace kz::openscenegraph {

using InvalidPrimitiveException = fl::except::InternalException<"Invalid primitive">;

/// One point, segment, triangle or quadrilateral of a geometry.
struct Primitive {
    unsigned number = 0; ///< within its run
    unsigned numVertices = 0;
    std::array<unsigned, 4> indices{}; ///< into the geometry's arrays, in order around the outline

    std::span<const unsigned> getIndices() const { return std::span(indices).first(numVertices); }
    /// The two triangles of a quadrilateral.
    std::array<Primitive, 2> getHalves() const {
        const auto [a, b, c, d] = indices;
        return {{{number, 3, {a, b, c}}, {number, 3, {c, d, a}}}};
    }
};

/// What OpenGL draws with one call: a primitive set, or one length of a `DrawArrayLengths`.
class PrimitiveRun {
public:
    PrimitiveRun(const osg::PrimitiveSet& set, unsigned first, unsigned numIndices)
        : set_(&set), first_(first), numIndices_(numIndices) {}

    GLenum getMode() const { return set_->getMode(); }
    std::vector<unsigned> getIndices() const;

    /// A strip, fan or loop counts by its pieces. Throws `NotImplementedException` for an unknown mode.
    unsigned myGetNumPrimitives() const;
    /// Throws `NotImplementedException` for a polygon.
    Primitive getPrimitive(unsigned number) const;

private:
    const osg::PrimitiveSet* set_;
    unsigned first_;
    unsigned numIndices_;
};

/// They refer to the geometry's primitive sets. Throws `NotImplementedException` for an unknown kind of set.
std::vector<PrimitiveRun> getPrimitiveRuns(const osg::Geometry& geometry);

/// Empty without a vertex array. Throws `NotImplementedException` for one that is not of three floats.
std::span<const osg::Vec3f> getPositions(const osg::Geometry& geometry);

} // namespace kz::openscenegraph
