/*
 * Lays a text out once, at the shaping size, and draws it scaled as often as needed. The
 * constructor passes the extents of the lines to `placeLines`, and `drawLines` later asks
 * `getOrigins` where they go. It serves both outputs: `rasterize` draws into a coverage mask for
 * an area of pixels, `show` paints coloured glyphs on the caller's context. Both hold Pango's lock
 * while they draw.
 */
#include "cairo/PangoText.h"

#include "cairo/Pixels.h"
#include "vy/Unicode.h"

#include <algorithm>

namespace gui_objects::font {

PangoText::PangoText(const PangoFontDescription& font, const FontMetrics& metrics, const TextStyle& style,
                     const std::vector<UTF16String>& lines)
    : TextBlock(style) {
    const auto lock = lockPango();
    layout_ = createLayout(font, style.smoothing);
    // No width is set on the layout, so nothing wraps and lines break only at the separators in
    // the text.
    pango_layout_set_text(layout_.get(), vy::toUtf8(joinLines(lines)).c_str(), -1);

    std::vector<LineExtent> extents;
    for (GSList* link = pango_layout_get_lines_readonly(layout_.get()); link; link = link->next) {
        PangoRectangle ink, logical;
        // `lines_` and `extents` are filled in step, so an index means the same line in both. The
        // line pointers belong to the layout and hold only while its text and font stay unchanged.
        pango_layout_line_get_extents(lines_.emplace_back(static_cast<PangoLayoutLine*>(link->data)), &ink,
                                      &logical);
        extents.push_back(
            {toEms(logical.width), Rectangle2d::fromSize(toEms(ink.x), toEms(ink.y),
                                                         toEms(std::max(ink.width, 0)), toEms(ink.height))});
    }
    // Hinting moves the ink by up to a pixel of the size at which it was measured.
    placeLines(metrics, extents, 1.0 / shapingSize);
}

std::vector<std::uint8_t> PangoText::rasterize(const Rectangle2i& area) const {
    const int width = area.getWidth(), height = area.getHeight();
    const CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height),
                            cairo_surface_destroy);
    {
        const auto lock = lockPango();
        // Declared after the lock, so the context is released while the lock is still held, and
        // before the mask is read.
        const PangoPtr<cairo_t, cairo_destroy> cr(cairo_create(mask.get()));
        // Puts the area's upper left pixel at (0, 0) of the mask.
        cairo_translate(cr.get(), -area.getXMin(), -area.getYMin());
        drawLines(cr.get(), true);
    }
    cairo_surface_flush(mask.get());
    const unsigned char* coverage = cairo_image_surface_get_data(mask.get());
    // A surface that could not be created has no data.
    if (!coverage)
        throw std::bad_alloc();

    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t(width) * height);
    // Cairo pads its rows, so the source advances by the stride and just `width` bytes are copied:
    // a mask 5 wide has rows of 8 bytes.
    for (int y = 0; y < height; ++y, coverage += cairo_image_surface_get_stride(mask.get()))
        rows.insert(rows.end(), coverage, coverage + width);
    return rows;
}

// Changes the source and the transformation of the context and does not put them back; `showText`
// does that.
void PangoText::show(cairo_t* cr) const {
    if (!isDrawable())
        return;
    const auto lock = lockPango();
    const Color4d color = getStyle().color.asColor4d();
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    drawLines(cr, false);
}

void PangoText::drawLines(cairo_t* cr, bool onPixels) const {
    const double em = getPixelsPerEm();
    // With y down, a positive angle turns clockwise in cairo; the minus makes it anticlockwise.
    // The origins below are applied in the turned frame, so the lines of a block turn together.
    cairo_rotate(cr, -getStyle().props.rotation);
    const std::vector<Point2d> origins = getOrigins(onPixels);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        cairo_save(cr);
        cairo_translate(cr, origins[i].x, origins[i].y);
        // The layout is shaped at 128, so an em of 16 pixels gives a factor of 0.125. Scaling
        // after the move leaves the origin in pixels.
        cairo_scale(cr, em / shapingSize, em / shapingSize);
        cairo_move_to(cr, 0, 0);
        if (onPixels && getStyle().smoothing) {
            // cairo would move each glyph to a whole pixel, which spoils the spacing and any slanted line.
            pango_cairo_layout_line_path(cr, lines_[i]);
            cairo_fill(cr);
        } else {
            pango_cairo_show_layout_line(cr, lines_[i]);
        }
        cairo_restore(cr);
    }
}

} // namespace gui_objects::font
