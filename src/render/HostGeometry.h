#pragma once

#include "gui_objects/Geometry.h"
#include "gui_objects/Matrix.h"

#include <osg/Matrixd>

#include <optional>

// The scene graph's matrices and planes as the host takes them.

namespace kz::openscenegraph {

inline gui_objects::Matrix4x4d makeMatrix(const osg::Matrixd& matrix) {
    constexpr std::size_t numElements = 16;
    return gui_objects::Matrix4x4d(std::span<const double, numElements>(matrix.ptr(), numElements));
}

/// For (a, b, c, d), the plane that keeps ax + by + cz + d >= 0. Nothing when its normal has no direction.
inline std::optional<gui_objects::Plane3d> makePlane(const osg::Vec4d& equation) {
    const gui_objects::Vector3d normal{equation.x(), equation.y(), equation.z()};
    if (gui_objects::Plane3d::hasDirection(normal))
        return gui_objects::Plane3d(normal, -equation.w());
    return std::nullopt;
}

} // namespace kz::openscenegraph
