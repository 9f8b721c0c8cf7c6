/*
 * Normalises and prints vectors, and builds planes whose normal has length 1.
 */
#include "gui_objects/Geometry.h"

#include <algorithm>
#include <ostream>

namespace gui_objects {

Vector3d& Vector3d::normalize_noexception() {
    if (const double size = length(); size > 0)
        *this = {x / size, y / size, z / size};
    return *this;
}

std::ostream& operator<<(std::ostream& out, const Vector3d& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

Plane3d::Plane3d(const Vector3d& normal, double offset) {
    if (!hasDirection(normal))
        throw ZeroLengthException();
    // Scaled first, since the length of a long normal is past what a double holds.
    const double largest = std::max({std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)});
    // The largest component is now 1 in size, so the squares cannot overflow: (3e200, 4e200, 0)
    // becomes (0.75, 1, 0) with length 1.25, and then (0.6, 0.8, 0).
    const Vector3d scaled = normal * (1 / largest);
    const double length = scaled.length();
    normal_ = scaled * (1 / length);
    // Divided by the same two factors as the normal, or the plane would move.
    offset_ = offset / largest / length;
}

bool Plane3d::hasDirection(const Vector3d& normal) {
    const auto finite = [](double v) { return std::isfinite(v); };
    return finite(normal.x) && finite(normal.y) && finite(normal.z) && (normal.x || normal.y || normal.z);
}

} // namespace gui_objects
