#pragma once

#include "gui_objects/Geometry.h"

#include <array>
#include <span>

namespace gui_objects {

/// A transform of column vectors, stored column by column as OpenGL takes it; the identity by default.
/// In `a * b`, b acts first.
class Matrix4x4d {
public:
    constexpr Matrix4x4d() = default;
    explicit Matrix4x4d(std::span<const double, 16> storage);

    static Matrix4x4d createTranslation(const Vector3d& offset);
    static Matrix4x4d createScale(const Vector3d& factors);
    /// Counter-clockwise when the axis points at the viewer.
    static Matrix4x4d createRotation(const Vector3d& axis, double radians);
    static Matrix4x4d createLookAt(const Point3d& eye, const Point3d& target, const Vector3d& up);
    static Matrix4x4d createOrthographic(double left, double right, double bottom, double top, double zNear,
                                         double zFar);
    static Matrix4x4d createPerspective(double verticalRadians, double aspect, double zNear, double zFar);

    double& operator()(int row, int column) { return storage_[4 * column + row]; }
    double operator()(int row, int column) const { return storage_[4 * column + row]; }
    const double* data() const { return storage_.data(); }

    /// Without perspective.
    bool isAffine() const;
    bool isFinite() const;

    friend bool operator==(const Matrix4x4d&, const Matrix4x4d&) = default;

private:
    std::array<double, 16> storage_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Matrix4x4d operator*(const Matrix4x4d& a, const Matrix4x4d& b);

inline Point4d operator*(const Matrix4x4d& m, const Point4d& p) {
    const auto row = [&](int r) { return m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3) * p.w; };
    return {row(0), row(1), row(2), row(3)};
}

/// Row by row: "[a b c d; e f g h; ...]"
std::ostream& operator<<(std::ostream& out, const Matrix4x4d& matrix);

} // namespace gui_objects
