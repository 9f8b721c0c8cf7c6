#pragma once

#include "gui_objects/Geometry.h"

#include <osg/BoundingBox>
#include <osg/Matrixd>

#include <array>
#include <span>

namespace kz::openscenegraph {

/// A point, segment, triangle or quadrilateral in normalized device coordinates, where z grows away from the
/// viewer. It has no vertices at all when one of them is not finite.
class SortPoly {
public:
    /// The vertices are the positions with these indices: four at most. Throws `InvalidPrimitiveException`
    /// for an index beyond the positions.
    SortPoly(std::span<const osg::Vec3f> positions, std::span<const unsigned> indices,
             const osg::Matrixd& modelViewProjection);

    std::span<const osg::Vec3f> getVertices() const { return std::span(vertices_).first(size_); }
    std::size_t size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool isPoint() const { return size_ == 1; }
    bool isFace() const { return size_ >= 3; }

    /// All zero when it is empty.
    const osg::BoundingBoxf& getBounds() const { return bounds_; }
    /// Its normal points away from the viewer.
    gui_objects::Plane3d getPlane() const;
    bool isPlanar() const;

private:
    std::array<osg::Vec3f, 4> vertices_;
    unsigned size_ = 0;
    osg::BoundingBoxf bounds_;
};

std::ostream& operator<<(std::ostream& out, const SortPoly& polygon);

enum class Overlap {
    None,
    FirstOnTop,
    SecondOnTop,
    Undecided, ///< they overlap, but their outlines do not tell which is nearer
};

/// Compares two polygons that are not empty where their outlines cross on the screen.
Overlap compareSortPolys(const SortPoly& first, const SortPoly& second);

enum class PlaneSide { Near, Far, Both, Coplanar };

/// Where `other` lies relative to the plane of `polygon`.
PlaneSide classifyAgainstPlane(const SortPoly& polygon, const SortPoly& other);

} // namespace kz::openscenegraph
