#include "gui_objects/Geometry.h"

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
    const double length = normal.length();
    if (!(length > 0))
        throw ZeroLengthException();
    normal_ = normalized(normal);
    offset_ = offset / length;
}

} // namespace gui_objects
