/*
 * Turns points, rectangles and pens given with y up into cairo calls with y down. Paths are first
 * added to the context's current path and then used up by a clip, fill or stroke, so a path left
 * over from an earlier call would join the next one. The functions at the end serve the surfaces:
 * one turns a cairo status into an exception, the other turns a failed allocation into a cairo
 * status.
 */
#include "cairo/CairoContext.h"

#include <numeric>
#include <stdexcept>
#include <string>

namespace gui_objects {

namespace {

cairo_line_cap_t toCairo(LineCap cap) {
    return cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
           : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                    : CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t toCairo(LineJoin join) {
    return join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
           : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                     : CAIRO_LINE_JOIN_MITER;
}

} // namespace

void CairoContext::setColor(const Color4d& color) const {
    cairo_set_source_rgba(get(), color.red, color.green, color.blue, color.alpha);
}

void CairoContext::addPath(std::span<const Point2d> points, bool closed) const {
    // With no current point after this, the first `cairo_line_to` acts as a move, so the outline
    // is not tied to the one before it.
    cairo_new_sub_path(get());
    for (const Point2d& point : points)
        cairo_line_to(get(), point.x, toUser(point).y);
    if (closed)
        cairo_close_path(get());
}

void CairoContext::addRectangle(const Rectangle2i& area) const {
    // Callers give the lower edge and cairo wants the upper one. On a surface 100 high, an area
    // with y from 10 to 30 starts at 100 - 30 = 70 and is 20 high.
    const Rectangle2i shown = intersection(area, bounds_);
    cairo_rectangle(get(), shown.getXMin(), bounds_.getHeight() - shown.getYMax(), shown.getWidth(),
                    shown.getHeight());
}

void CairoContext::setClip(const Rectangle2i& area) const {
    // `cairo_clip` can only narrow the present clip, so without the reset a new area would be cut
    // by the old one.
    cairo_reset_clip(get());
    addRectangle(area);
    cairo_clip(get());
}

void CairoContext::fillBackground(int width, int height, const Color4d& color) const {
    // The saved state brings back the caller's clip and source after the fill.
    cairo_save(get());
    cairo_reset_clip(get());
    setColor(color);
    addRectangle({0, 0, width, height});
    cairo_fill(get());
    cairo_restore(get());
}

void CairoContext::stroke(std::span<const Point2d> points, bool closed, const Pen& pen) const {
    if (!closed || pen.dashes.empty() || points.size() < 3) {
        addPath(points, closed);
        return stroke(pen);
    }

    // A PDF keeps a closed box as a rectangle, whose dashes start at a corner of the reader's choosing. Begun
    // halfway along its last side, the loop is no box, and the dashes start where they were asked to.
    const Point2d last = points.back(), halfway = mix(last, points.front(), 0.5);
    std::vector<Point2d> loop{halfway};
    loop.insert(loop.end(), points.begin(), points.end());
    addPath(loop, true);
    Pen shifted = pen;
    const double period = std::accumulate(pen.dashes.begin(), pen.dashes.end(), 0.0);
    // The added half side must not shift the pattern. With dashes 3 and 1, offset 0 and a last
    // side of length 10, the start lies 5 before the first corner: 0 + 4 - fmod(5, 4) = 3, and 3 +
    // 5 = 8 is two whole periods, so a dash begins at that corner. Adding the period keeps the
    // offset from going below zero when the pen's own is not negative.
    shifted.dashOffset = pen.dashOffset + period - std::fmod(distance(halfway, last), period);
    stroke(shifted);
}

void CairoContext::stroke(const Pen& pen) const {
    // Cairo walks to the offset dash by dash.
    const double period = std::accumulate(pen.dashes.begin(), pen.dashes.end(), 0.0);
    // Without dashes the sum is 0, and `fmod` by 0 would give NaN, hence the test.
    cairo_set_dash(get(), pen.dashes.data(), static_cast<int>(pen.dashes.size()),
                   period > 0 ? std::fmod(pen.dashOffset, period) : 0);
    cairo_set_line_width(get(), pen.width);
    cairo_set_line_cap(get(), toCairo(pen.cap));
    cairo_set_line_join(get(), toCairo(pen.join));
    cairo_set_miter_limit(get(), Pen::miterLimit);
    cairo_set_antialias(get(), pen.smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    setColor(pen.color);
    cairo_stroke(get());
}

void checkStatus(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("Cannot paint the picture: ") + cairo_status_to_string(status));
}

// Cairo calls this from C code, through which no exception may pass. Lack of memory goes back as a
// status, which cairo reports to its caller.
cairo_status_t appendToString(void* bytes, const unsigned char* data, unsigned length) noexcept {
    try {
        static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

} // namespace gui_objects
