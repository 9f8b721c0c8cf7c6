#pragma once

#include <osg/Matrixd>

#include <cmath>

// What the projection clamps of the peeler and the painter have in common.

namespace kz::openscenegraph {

inline bool isOrthographic(const osg::Matrixd& projection, double tolerance) {
    return std::abs(projection(0, 3)) < tolerance && std::abs(projection(1, 3)) < tolerance &&
           std::abs(projection(2, 3)) < tolerance;
}

/// Widens the range by the margin on each side, and makes it the projection's.
inline void clampOrthographic(osg::Matrixd& projection, double& zNear, double& zFar, double margin) {
    zNear -= margin;
    zFar += margin;
    projection(2, 2) = -2 / (zFar - zNear);
    projection(3, 2) = -(zFar + zNear) / (zFar - zNear);
}

} // namespace kz::openscenegraph
