#pragma once

#include "services/Exceptions.h"

#include <cmath>
#include <iosfwd>

namespace gui_objects {

using ZeroLengthException = fl::except::InternalException<"A direction has no length">;

struct Vector3d {
    double x = 0, y = 0, z = 0;

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Makes the length 1; a vector without length stays as it is.
    Vector3d& normalize_noexception();

    friend constexpr bool operator==(const Vector3d&, const Vector3d&) = default;
};

/// A point is its offset from the origin.
using Point3d = Vector3d;

constexpr Vector3d operator+(const Vector3d& a, const Vector3d& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3d operator-(const Vector3d& a, const Vector3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3d operator*(const Vector3d& v, double factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}
constexpr double dot(const Vector3d& a, const Vector3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vector3d cross(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// One edge's share of a polygon's normal. Summed over all edges, its length is twice the polygon's area.
constexpr Vector3d newell_area(const Point3d& from, const Point3d& to) {
    return {(from.y - to.y) * (from.z + to.z), (from.z - to.z) * (from.x + to.x),
            (from.x - to.x) * (from.y + to.y)};
}
inline Vector3d normalized(Vector3d v) {
    return v.normalize_noexception();
}

std::ostream& operator<<(std::ostream& out, const Vector3d& v);

struct Point2d {
    double x = 0, y = 0;

    friend constexpr bool operator==(const Point2d&, const Point2d&) = default;
};

constexpr Point2d mix(Point2d a, Point2d b, double share) {
    return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
}
inline double distance(Point2d a, Point2d b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}
/// Twice the area of the triangle; positive when it runs counter-clockwise with y up.
constexpr double turn(Point2d a, Point2d b, Point2d c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// A point in homogeneous coordinates.
struct Point4d {
    double x = 0, y = 0, z = 0, w = 1;
};

/// The points p with normal · p = offset. The side that the normal points to is the inside.
class Plane3d {
public:
    constexpr Plane3d() = default;
    /// Both are scaled so that the normal has length 1, however long it was. Throws `ZeroLengthException`
    /// when it has no direction: see `hasDirection`.
    Plane3d(const Vector3d& normal, double offset);

    /// Some component is not 0, and none is infinite or no number.
    static bool hasDirection(const Vector3d& normal);

    const Vector3d& getNormal() const { return normal_; }
    double getOffset() const { return offset_; }
    /// Positive inside.
    double distance(const Point3d& point) const { return dot(normal_, point) - offset_; }

private:
    Vector3d normal_{0, 0, 1};
    double offset_ = 0;
};

/// An axis-aligned box; empty unless its corners are in order.
struct BoundingVolume {
    Point3d min{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    Point3d max{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

    bool isEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }

    friend bool operator==(const BoundingVolume&, const BoundingVolume&) = default;
};

} // namespace gui_objects
