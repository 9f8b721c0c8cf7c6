#include "render/painter/PaintersProjectionMatrixClamp.h"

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

bool isOrthographic(const osg::Matrixd& p) {
    return std::abs(p(0, 3)) < epsilon && std::abs(p(1, 3)) < epsilon && std::abs(p(2, 3)) < epsilon;
}

void clampOrthographic(osg::Matrixd& p, double& znear, double& zfar) {
    const double margin = std::max((zfar - znear) * relativeMargin, leastOrthographicMargin);
    znear -= margin;
    zfar += margin;
    p(2, 2) = -2 / (zfar - znear);
    p(3, 2) = -(zfar + znear) / (zfar - znear);
}

void clampPerspective(osg::Matrixd& p, double& znear, double& zfar) {
    znear = std::max(znear * (1 - relativeMargin), zfar * leastNearFarRatio);
    zfar *= 1 + relativeMargin;

    const auto deviceDepth = [&](double z) { return (p(3, 2) - p(2, 2) * z) / (p(3, 3) - p(2, 3) * z); };
    const double nearest = deviceDepth(znear);
    const double farthest = deviceDepth(zfar);
    p *= osg::Matrixd::translate(0, 0, -(nearest + farthest) / 2) *
         osg::Matrixd::scale(1, 1, std::abs(2 / (nearest - farthest)));
}

} // namespace

bool PaintersProjectionMatrixClamp::clampProjectionMatrixImplementation(osg::Matrixd& projection,
                                                                        double& znear, double& zfar) const {
    if (znear - epsilon > zfar || !std::isfinite(zfar - znear))
        return false;

    znear -= padding;
    zfar += padding;
    if (isOrthographic(projection))
        clampOrthographic(projection, znear, zfar);
    else
        clampPerspective(projection, znear, zfar);
    clamped_ = projection;
    return true;
}

} // namespace kz::openscenegraph
