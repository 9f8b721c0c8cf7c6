/*
 * Widens the depth range that the cull found, then rewrites the projection so that the range fills
 * device depth. A perspective matrix also has its near distance kept from falling too far below
 * the far one.
 */
#include "render/painter/PaintersProjectionMatrixClamp.h"

#include "render/Orthographic.h"

#include <algorithm>
#include <cmath>

namespace kz::openscenegraph {
namespace {

constexpr double epsilon = 1e-6;
/// In eye units. It gives a flat scene some depth.
constexpr double padding = 0.1;
constexpr double relativeMargin = 0.02;
constexpr double leastOrthographicMargin = 1;
constexpr double leastNearFarRatio = 0.0005F;

void clampPerspective(osg::Matrixd& p, double& zNear, double& zFar) {
    // Uses the far distance before it is widened. For 1 and 10000 the near distance becomes
    // max(0.98, 5) = 5, so what lies nearer is cut off.
    zNear = std::max(zNear * (1 - relativeMargin), zFar * leastNearFarRatio);
    zFar *= 1 + relativeMargin;

    const auto deviceDepth = [&](double z) { return (p(3, 2) - p(2, 2) * z) / (p(3, 3) - p(2, 3) * z); };
    const double nearest = deviceDepth(zNear);
    const double farthest = deviceDepth(zFar);
    // Centres the range on zero and stretches it to a length of two: depths -0.5 and 0.9 move by
    // -0.2, then grow to -1 and 1.
    p *= osg::Matrixd::translate(0, 0, -(nearest + farthest) / 2) *
         osg::Matrixd::scale(1, 1, std::abs(2 / (nearest - farthest)));
}

} // namespace

bool PaintersProjectionMatrixClamp::clampProjectionMatrixImplementation(osg::Matrixd& projection,
                                                                        double& zNear, double& zFar) const {
    if (zNear - epsilon > zFar || !std::isfinite(zFar - zNear))
        return false;

    zNear -= padding;
    zFar += padding;
    if (isOrthographic(projection, epsilon))
        clampOrthographic(projection, zNear, zFar,
                          std::max((zFar - zNear) * relativeMargin, leastOrthographicMargin));
    else
        clampPerspective(projection, zNear, zFar);
    clamped_ = projection;
    return true;
}

} // namespace kz::openscenegraph
