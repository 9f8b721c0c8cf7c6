#pragma once

#include "cairo/CairoContext.h"
#include "cairo/pdf/Sheets.h"

#include <optional>

namespace gui_objects::pdf {

/// Viewers smooth the edges of each filled path by itself, which lets the background through between two
/// faces. So faces are collected, and written as few paths and meshes, inside which there are no seams.
class FaceBatch {
public:
    struct Corner {
        Point2d position;
        Color4d color;
    };

    explicit FaceBatch(const CairoContext& context) : context_(context) {}

    void addFlat(std::span<const Point2d> corners, const Color4d& color);
    void addShaded(const std::array<Corner, 3>& corners);
    /// Writes what was collected. Due before anything else is drawn, and before the clip changes.
    void flush();

private:
    void flushFlat();
    void flushShaded();

    const CairoContext& context_;

    // Only one kind is collected at a time.
    std::vector<Outline> flat_;
    Color4d flatColor_;
    std::vector<std::array<Corner, 3>> shaded_;
    /// Within a mesh a later face replaces an earlier one, which only an opaque face may do.
    std::optional<Sheet> translucentSheet_;
};

/// The line, in pixels, that is drawn around an opaque face to close the seam to its neighbours.
constexpr double seamWidth = 0.7;

} // namespace gui_objects::pdf
