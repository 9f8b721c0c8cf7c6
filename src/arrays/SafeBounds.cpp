#include "arrays/SafeBounds.h"

#include "arrays/Elements.h"

#include <osg/Geometry>

#include <algorithm>
#include <cfloat>

namespace kz::openscenegraph {
namespace {

/// The spheres around a long box are single precision, and their rounding alone can be wider than the view.
void addMargin(float& low, float& high) {
    constexpr double longestWithoutMargin = 10'000;
    constexpr double relativeMargin = 32 * FLT_EPSILON;
    const double length = static_cast<double>(high) - low;
    if (length <= longestWithoutMargin)
        return;
    low = static_cast<float>(std::max<double>(low - length * relativeMargin, -FLT_MAX));
    high = static_cast<float>(std::min<double>(high + length * relativeMargin, FLT_MAX));
}

} // namespace

osg::BoundingBox SafeBounds::computeBound(const osg::Drawable& drawable) const {
    osg::BoundingBox box;
    for (const osg::Vec3f& p : elementsOf<osg::Vec3f>(drawable.asGeometry()->getVertexArray()))
        if (isFinite(p))
            box.expandBy(p);
    for (int axis = 0; axis < osg::Vec3f::num_components; ++axis)
        addMargin(box._min[axis], box._max[axis]);
    return box;
}

} // namespace kz::openscenegraph
