#pragma once

#include <cmath>
#include <limits>

namespace kz::openscenegraph {

constexpr double interpolateLinear(double t, double a, double b) {
    return (b - a) * t + a;
}

inline bool isNearlyEqualWithin(double a, double b, double tolerance) {
    return std::abs(a - b) < tolerance;
}

inline bool isNearlyEqualFloat(double a, double b) {
    return isNearlyEqualWithin(a, b, 10 * std::numeric_limits<float>::epsilon());
}

inline bool isNearlyEqualDouble(double a, double b) {
    return isNearlyEqualWithin(a, b, 100 * std::numeric_limits<double>::epsilon());
}

/// Whether the segment from point 0 to point 1 crosses that from point 2 to point 3, and if so how far along
/// each: s and t. Segments that only touch do not cross, nor do those whose determinant is negligible.
inline bool segmentsIntersect(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                              double y3, double& s, double& t, double negligibleDeterminant = 0.001) {
    const double determinant = (x3 - x2) * (y1 - y0) - (y3 - y2) * (x1 - x0);
    if (!(std::abs(determinant) > negligibleDeterminant))
        return false;
    s = ((x2 - x0) * (y2 - y3) - (y2 - y0) * (x2 - x3)) / determinant;
    t = ((y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0)) / determinant;
    return 0 < s && s < 1 && 0 < t && t < 1;
}

} // namespace kz::openscenegraph
