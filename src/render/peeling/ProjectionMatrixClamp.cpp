#include "render/peeling/ProjectionMatrixClamp.h"

#include "render/Orthographic.h"

#include <osgUtil/CullVisitor>

#include <algorithm>
#include <numeric>

namespace kz::openscenegraph {
namespace {

constexpr double epsilon = 0.0001;
/// OpenGL works in single precision. In a range any thinner for its distance, rounding alone would move a
/// flat scene out of view, or into several layers.
constexpr double leastRelativeReach = 0.005;
/// The cull visitor would add a whole unit on each side, which leaves a small scene too few depths to peel.
constexpr double relativeOrthographicMargin = 0.02;

} // namespace

bool ProjectionMatrixClamp::clampProjectionMatrixImplementation(osg::Matrixd& projection, double& zNear,
                                                                double& zFar) const {
    if (zNear - epsilon > zFar)
        return false;
    const double middle = std::midpoint(zNear, zFar);
    const double leastReach = std::max(epsilon, leastRelativeReach * std::abs(middle));
    zNear = std::min(zNear, middle - leastReach);
    zFar = std::max(zFar, middle + leastReach);

    if (isOrthographic(projection, epsilon))
        clampOrthographic(projection, zNear, zFar, relativeOrthographicMargin * (zFar - zNear));
    else if (!cullVisitor_.clampProjectionMatrixImplementation(projection, zNear, zFar))
        return false;

    // A projection node below the camera is clamped too, but its matrix is not the camera's.
    if (cullVisitor_.getNodePath().back()->asCamera())
        projection_ = projection;
    return true;
}

} // namespace kz::openscenegraph
