/*
 * Rounds rectangles to whole numbers and prints them.
 */
#include "gui_objects/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace gui_objects {
namespace {

template <class T>
std::ostream& write(std::ostream& out, const Rectangle2<T>& r) {
    return out << '[' << r.getXMin() << ' ' << r.getYMin() << ' ' << r.getXMax() << ' ' << r.getYMax() << ']';
}

} // namespace

template <>
Rectangle2i Rectangle2d::asRectangle2i() const {
    // The constructor lets NaN through, as its comparisons are then false, but a cast to `int`
    // must not see it.
    if (std::isunordered(xmin_, xmax_) || std::isunordered(ymin_, ymax_))
        return {};
    const auto nearest = [](double edge) {
        constexpr double limit = 1 << 29;
        // Halves go up, 2.5 to 3 and -2.5 to -2. Order is kept, so the corners cannot cross, and
        // no width exceeds 2^30.
        return static_cast<int>(std::floor(std::clamp(edge, -limit, limit) + 0.5));
    };
    return {nearest(xmin_), nearest(ymin_), nearest(xmax_), nearest(ymax_)};
}

std::ostream& operator<<(std::ostream& out, const Rectangle2i& rectangle) {
    return write(out, rectangle);
}

std::ostream& operator<<(std::ostream& out, const Rectangle2d& rectangle) {
    return write(out, rectangle);
}

} // namespace gui_objects
