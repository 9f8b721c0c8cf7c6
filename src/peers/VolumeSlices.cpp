/*
 * Draws a volume as polygons cut from its box by parallel planes. At each draw placeSlices derives
 * the planes from the current matrices, cutBox turns each into an ordered polygon, and
 * drawImplementation sends its corners with texture coordinates. Planes are spaced in eye space
 * but handed over in the box's own space, where the cutting and the vertices stay. Blending needs
 * them from far to near.
 */
#include "peers/VolumeSlices.h"

#include <osg/RenderInfo>
#include <osg/State>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace kz::openscenegraph {
namespace {

/// The planes (a, b, c, d) of the slices in the drawable's own space, far to near.
std::vector<osg::Vec4d> placeSlices(const osg::BoundingBox& box, const osg::Matrixd& modelView,
                                    const osg::Matrixd& projection) {
    // The eye is the point that the projection sends to infinity along z; under an orthographic one, itself
    // infinitely far.
    const osg::Vec4d eye = osg::Vec4d(0, 0, 1, 0) * osg::Matrixd::inverse(projection);
    const osg::Vec3d centre = osg::Vec3d(box.center()) * modelView;
    osg::Vec3d towardsEye(eye.x(), eye.y(), eye.z());
    if (eye.w() != 0)
        towardsEye = towardsEye / eye.w() - centre;
    // Eye space looks down negative z, so a direction towards the viewer has positive z. Turning
    // it round keeps the far-to-near order when the box's centre lies behind the eye.
    if (towardsEye.z() < 0)
        towardsEye = -towardsEye;
    // The length is zero when the eye sits exactly at the box's centre; any direction would do
    // there, and this one is the view axis.
    if (towardsEye.normalize() == 0)
        towardsEye.set(0, 0, 1);

    double longestSide = 0;
    const osg::Vec3d extent = osg::Vec3d(box._max - box._min);
    for (int axis = 0; axis < 3; ++axis) {
        osg::Vec3d side;
        side[axis] = extent[axis];
        longestSide = std::max(longestSide, osg::Matrixd::transform3x3(side, modelView).length());
    }
    // 200 slices have 199 gaps between them.
    const double step = longestSide / (VolumeSlices::slicesAcrossLongestSide - 1);

    double nearest = -HUGE_VAL, farthest = HUGE_VAL;
    for (unsigned corner = 0; corner < 8; ++corner) {
        const double depth = towardsEye * (osg::Vec3d(box.corner(corner)) * modelView);
        nearest = std::max(nearest, depth);
        farthest = std::min(farthest, depth);
    }
    std::vector<osg::Vec4d> planes;
    // Written so that NaN fails too. A box flattened to nothing or a matrix that is not finite
    // would otherwise reach the division and the casts to int below.
    if (!(step > 0 && std::isfinite(nearest - farthest)))
        return planes;
    const double middle = towardsEye * centre;
    // The box is at most three of its longest sides deep, so there are a few hundred at most.
    const auto first = static_cast<int>(std::ceil((farthest - middle) / step));
    // Slices are counted from the centre, where k is 0. A unit cube seen face on has a step of
    // 1/199 and reaches 99.5 steps each way, so k runs from -99 to 99.
    const auto last = static_cast<int>(std::floor((nearest - middle) / step));
    // Points are row vectors here, so multiplying the plane from the matrix's other side carries
    // it from eye space to the box's space without an inverse.
    for (int k = first; k <= last; ++k)
        planes.push_back(modelView * osg::Vec4d(towardsEye, -(middle + k * step)));
    return planes;
}

/// A plane cuts at most six edges of a box.
struct Polygon {
    std::array<osg::Vec3d, 6> points;
    std::size_t size = 0;

    std::span<const osg::Vec3d> corners() const { return {points.data(), size}; }
};

/// Where the plane cuts the box's edges, in order around it; fewer than three when it misses the box.
Polygon cutBox(const osg::BoundingBox& box, const osg::Vec4d& plane) {
    Polygon polygon;
    // Bits 1, 2 and 4 of a corner's number choose the high end in x, y and z. Starting only from
    // corners that lack the axis bit visits each of the twelve edges once.
    for (unsigned axis : {1u, 2u, 4u})
        for (unsigned from = 0; from < 8; ++from) {
            if (from & axis)
                continue;
            const osg::Vec3d a = box.corner(from), b = box.corner(from | axis);
            const double sa = plane * osg::Vec4d(a, 1), sb = plane * osg::Vec4d(b, 1);
            // The ends lie on different sides, zero counting as positive, so sa - sb cannot be
            // zero. With sa = -1 and sb = 3 the cut is a quarter of the way from a to b.
            if ((sa < 0) != (sb < 0) && polygon.size < polygon.points.size())
                polygon.points[polygon.size++] = a + (b - a) * (sa / (sa - sb));
        }
    if (polygon.size < 3)
        return {};

    const std::span<osg::Vec3d> points(polygon.points.data(), polygon.size);
    osg::Vec3d middle;
    for (const osg::Vec3d& point : points)
        middle += point / static_cast<double>(points.size());
    // v lies in the plane at right angles to u, so the two measure an angle round the middle.
    // Their lengths may differ, which distorts the angles but not their order.
    const osg::Vec3d u = points[0] - middle, v = osg::Vec3d(plane.x(), plane.y(), plane.z()) ^ u;
    std::ranges::sort(points, {}, [&](const osg::Vec3d& point) {
        return std::atan2((point - middle) * v, (point - middle) * u);
    });
    return polygon;
}

} // namespace

VolumeSlices::VolumeSlices(const osg::BoundingBox& box, const VolumeTexture& texture)
    : box_(box), texture_(&texture) {
    // A display list would freeze the slices as they faced the first view.
    setSupportsDisplayList(false);
}

VolumeSlices::VolumeSlices(const VolumeSlices& other, const osg::CopyOp& copyOp)
    : osg::Drawable(other, copyOp), box_(other.box_), texture_(other.texture_) {}

void VolumeSlices::accept(osg::PrimitiveFunctor& functor) const {
    osg::Vec3 corners[8];
    for (unsigned corner = 0; corner < 8; ++corner)
        corners[corner] = box_.corner(corner);
    // Four corner numbers for each face, wound counterclockwise as seen from outside: 0, 2, 3, 1
    // is the face at low z.
    static constexpr GLubyte faces[] = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4,
                                        2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
    functor.setVertexArray(8, corners);
    functor.drawElements(GL_QUADS, std::size(faces), faces);
}

void VolumeSlices::drawImplementation(osg::RenderInfo& renderInfo) const {
    const osg::State& state = *renderInfo.getState();
    if (!texture_->isLoaded(state.getContextID()))
        return;
    const osg::Vec3d origin(box_._min), size(box_._max - box_._min);
    glColor4f(sliceOpacity, sliceOpacity, sliceOpacity, sliceOpacity); // the colours are premultiplied
    for (const osg::Vec4d& plane :
         placeSlices(box_, state.getModelViewMatrix(), state.getProjectionMatrix())) {
        const Polygon slice = cutBox(box_, plane);
        // A plane that misses the box leaves an empty pair of glBegin and glEnd, which draws
        // nothing.
        glBegin(GL_POLYGON);
        for (const osg::Vec3d& point : slice.corners()) {
            const osg::Vec3d place = point - origin;
            // Runs from 0 to 1 across the box, which must therefore have some extent along each
            // axis.
            glTexCoord3d(place.x() / size.x(), place.y() / size.y(), place.z() / size.z());
            glVertex3dv(point.ptr());
        }
        glEnd();
    }
}

} // namespace kz::openscenegraph
