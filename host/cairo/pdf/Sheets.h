#pragma once

#include "gui_objects/Geometry.h"
#include "gui_objects/Rectangle.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace gui_objects::pdf {

/// A convex polygon that runs counter-clockwise.
using Outline = std::vector<Point2d>;

Outline makeOutline(std::span<const Point2d> corners);
/// The least whole pixels around the points.
Rectangle2i getPixelBounds(std::span<const Point2d> points);

/// Faces of which none lies over another, so that they can be blended all at once.
class Sheet {
public:
    /// What happens beyond the page does not count.
    explicit Sheet(const Rectangle2i& page) : page_(page) {}

    /// False when the face would lie over another, or where they crowd too densely to find that out quickly.
    bool tryAdd(const Outline& face);
    const std::vector<Outline>& getFaces() const { return faces_; }

private:
    Rectangle2i page_;
    std::vector<Outline> faces_;
    /// By square of the surface, the faces that may reach into it.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> squares_;
};

/// Joins faces along their shared edges into sheets, in any order.
std::vector<std::vector<Outline>> joinIntoSheets(std::span<const Outline> faces, const Rectangle2i& page);

} // namespace gui_objects::pdf
