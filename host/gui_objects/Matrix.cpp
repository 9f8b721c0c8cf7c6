/*
 * Builds the usual model, view and projection matrices and multiplies them. They act on column
 * vectors, so in a product the right factor applies first. The view looks along negative z, and
 * both projections take the near plane to -1 and the far plane to 1.
 */
#include "gui_objects/Matrix.h"

#include <algorithm>
#include <ostream>

namespace gui_objects {
namespace {

Matrix4x4d fromRows(const Vector3d& x, const Vector3d& y, const Vector3d& z) {
    // Laid out column by column: the x parts of the three rows and a 0, then the y parts, and so
    // on.
    const double storage[] = {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, 0, 0, 0, 1};
    return Matrix4x4d(storage);
}

} // namespace

Matrix4x4d::Matrix4x4d(std::span<const double, 16> storage) {
    std::ranges::copy(storage, storage_.begin());
}

Matrix4x4d Matrix4x4d::createTranslation(const Vector3d& offset) {
    Matrix4x4d m;
    m(0, 3) = offset.x;
    m(1, 3) = offset.y;
    m(2, 3) = offset.z;
    return m;
}

Matrix4x4d Matrix4x4d::createScale(const Vector3d& factors) {
    return fromRows({factors.x, 0, 0}, {0, factors.y, 0}, {0, 0, factors.z});
}

// For a quarter turn about (0, 0, 1) the rows come to (0, -1, 0), (1, 0, 0) and (0, 0, 1), so x
// turns into y. An axis without length stays 0 and leaves a scale by the cosine instead of a
// rotation.
Matrix4x4d Matrix4x4d::createRotation(const Vector3d& axis, double radians) {
    const Vector3d u = normalized(axis);
    const double c = std::cos(radians);
    const Vector3d s = u * std::sin(radians);
    const Vector3d t = u * (1 - c);
    return fromRows(t * u.x + Vector3d{c, -s.z, s.y}, t * u.y + Vector3d{s.z, c, -s.x},
                    t * u.z + Vector3d{-s.y, s.x, c});
}

Matrix4x4d Matrix4x4d::createLookAt(const Point3d& eye, const Point3d& target, const Vector3d& up) {
    const Vector3d back = normalized(eye - target);
    // When up is parallel to the line of sight the cross product is 0, and the matrix flattens
    // everything.
    const Vector3d right = normalized(cross(up, back));
    return fromRows(right, cross(back, right), back) * createTranslation(eye * -1);
}

Matrix4x4d Matrix4x4d::createOrthographic(double left, double right, double bottom, double top, double zNear,
                                          double zFar) {
    // The box is centred first, then scaled to run from -1 to 1. With near 1 and far 3, z = -1
    // gives (-1 + 2) * -1 = -1, and z = -3 gives 1.
    return createScale({2 / (right - left), 2 / (top - bottom), -2 / (zFar - zNear)}) *
           createTranslation({-(left + right) / 2, -(bottom + top) / 2, (zNear + zFar) / 2});
}

Matrix4x4d Matrix4x4d::createPerspective(double verticalRadians, double aspect, double zNear, double zFar) {
    const double focal = 1 / std::tan(verticalRadians / 2);
    Matrix4x4d m = createScale({focal / aspect, focal, (zNear + zFar) / (zNear - zFar)});
    m(2, 3) = 2 * zNear * zFar / (zNear - zFar);
    // This makes w equal to -z, the depth before the eye. With near 1 and far 3, z = -3 gives 6 -
    // 3 = 3 and w = 3, so 1 after the division.
    m(3, 2) = -1;
    m(3, 3) = 0;
    return m;
}

// The corner m(3, 3) is not tested: w is the same for all points, but need not be 1.
bool Matrix4x4d::isAffine() const {
    const Matrix4x4d& m = *this;
    return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0;
}

bool Matrix4x4d::isFinite() const {
    return std::ranges::all_of(storage_, [](double value) { return std::isfinite(value); });
}

Matrix4x4d operator*(const Matrix4x4d& a, const Matrix4x4d& b) {
    Matrix4x4d product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            product(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) +
                                   a(row, 2) * b(2, column) + a(row, 3) * b(3, column);
    return product;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4d& matrix) {
    for (int row = 0; row < 4; ++row)
        out << (row == 0 ? "[" : "; ") << matrix(row, 0) << ' ' << matrix(row, 1) << ' ' << matrix(row, 2)
            << ' ' << matrix(row, 3);
    return out << ']';
}

} // namespace gui_objects
