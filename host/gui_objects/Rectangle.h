#pragma once

#include "services/Exceptions.h"

#include <algorithm>
#include <iosfwd>

namespace gui_objects {

using RectangleCrossedPointsException = fl::except::InternalException<"A rectangle's corners are crossed">;

template <class T>
class Rectangle2 {
public:
    struct Point {
        double x, y;
    };

    constexpr Rectangle2() = default;
    /// Throws `RectangleCrossedPointsException` when a maximum lies below its minimum.
    constexpr Rectangle2(T xmin, T ymin, T xmax, T ymax)
        : xmin_(xmin), ymin_(ymin), xmax_(xmax), ymax_(ymax) {
        if (xmax < xmin || ymax < ymin)
            throw RectangleCrossedPointsException();
    }
    static constexpr Rectangle2 fromSize(T x, T y, T width, T height) {
        return {x, y, x + width, y + height};
    }

    constexpr T getXMin() const { return xmin_; }
    constexpr T getYMin() const { return ymin_; }
    constexpr T getXMax() const { return xmax_; }
    constexpr T getYMax() const { return ymax_; }
    constexpr T getWidth() const { return xmax_ - xmin_; }
    constexpr T getHeight() const { return ymax_ - ymin_; }
    constexpr Point getCenter() const { return {0.5 * xmin_ + 0.5 * xmax_, 0.5 * ymin_ + 0.5 * ymax_}; }

    /// Without area.
    constexpr bool isEmpty() const { return !(xmin_ < xmax_ && ymin_ < ymax_); }
    /// The lower edges belong to the rectangle and the upper ones do not, as with pixels.
    constexpr bool isInside(T x, T y) const { return xmin_ <= x && x < xmax_ && ymin_ <= y && y < ymax_; }

    constexpr Rectangle2 translated(T dx, T dy) const {
        return {xmin_ + dx, ymin_ + dy, xmax_ + dx, ymax_ + dy};
    }

    /// Each edge goes to the nearest integer, within a range where widths cannot overflow.
    Rectangle2<int> asRectangle2i() const;
    constexpr Rectangle2<double> asRectangle2d() const {
        return Rectangle2<double>(xmin_, ymin_, xmax_, ymax_);
    }

    friend constexpr bool operator==(const Rectangle2&, const Rectangle2&) = default;

private:
    T xmin_{}, ymin_{}, xmax_{}, ymax_{};
};

/// Empty when they do not meet.
template <class T>
constexpr Rectangle2<T> intersection(const Rectangle2<T>& a, const Rectangle2<T>& b) {
    const T xmin = std::max(a.getXMin(), b.getXMin()), ymin = std::max(a.getYMin(), b.getYMin());
    return {xmin, ymin, std::max(xmin, std::min(a.getXMax(), b.getXMax())),
            std::max(ymin, std::min(a.getYMax(), b.getYMax()))};
}

using Rectangle2i = Rectangle2<int>;
using Rectangle2d = Rectangle2<double>;

template <>
Rectangle2i Rectangle2d::asRectangle2i() const;

/// "[xmin ymin xmax ymax]"
std::ostream& operator<<(std::ostream& out, const Rectangle2i& rectangle);
std::ostream& operator<<(std::ostream& out, const Rectangle2d& rectangle);

} // namespace gui_objects
