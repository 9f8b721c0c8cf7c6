#pragma once

#include "cairo/Pixels.h"
#include "gui_objects/Draw2D.h"

namespace gui_objects {

using CairoPattern = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

/// A cairo context that takes the terms of `Draw2D`. Its user space is in pixels, y down.
class CairoContext {
public:
    CairoContext(cairo_surface_t* surface, int width, int height)
        : cr_(cairo_create(surface), cairo_destroy), bounds_(0, 0, width, height) {}

    cairo_t* get() const { return cr_.get(); }
    const Rectangle2i& getBounds() const { return bounds_; }
    Point2d toUser(Point2d point) const { return {point.x, bounds_.getHeight() - point.y}; }

    void setColor(const Color4d& color) const;
    void addPath(std::span<const Point2d> points, bool closed) const;
    /// As far as it lies on the surface.
    void addRectangle(const Rectangle2i& area) const;

    void setClip(const Rectangle2i& area) const;
    /// Whatever the clip.
    void fillBackground(int width, int height, const Color4d& color) const;
    void stroke(std::span<const Point2d> points, bool closed, const Pen& pen) const;
    /// Strokes the current path.
    void stroke(const Pen& pen) const;

private:
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
    Rectangle2i bounds_;
};

/// Throws `std::runtime_error` unless it is success.
void checkStatus(cairo_status_t status);

/// Cairo's output, kept in memory: the closure is a `std::string` to append to.
cairo_status_t appendToString(void* bytes, const unsigned char* data, unsigned length) noexcept;

} // namespace gui_objects
