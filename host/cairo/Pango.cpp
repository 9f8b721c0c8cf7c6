/*
 * Supplies the lock and the layouts that the Pango code works with. One font map and two contexts,
 * smooth and jagged, are made at the first layout and shared from then on, which is why a caller
 * must hold the lock while it creates or uses a layout.
 */
#include "cairo/Pango.h"

namespace gui_objects::font {
namespace {

PangoContext* createContext(PangoFontMap* fonts, cairo_antialias_t antialias, cairo_hint_style_t hinting) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    cairo_font_options_set_hint_style(options, hinting);
    // Together with the unrounded positions below, this keeps the advances fractional, so the
    // widths scale evenly from the shaping size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);

    PangoContext* context = pango_font_map_create_context(fonts);
    pango_context_set_round_glyph_positions(context, false);
    pango_cairo_context_set_font_options(context, options);
    // The context has made its own copy of the options.
    cairo_font_options_destroy(options);
    return context;
}

} // namespace

// The mutex is recursive because a `PangoPtr` takes it again when it dies inside a locked scope.
// The caller must keep the returned lock in a variable, or it is released at once.
std::unique_lock<std::recursive_mutex> lockPango() {
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

PangoPtr<PangoLayout> createLayout(const PangoFontDescription& font, bool smoothing) {
    // Never released: a text may outlive the process's static objects.
    static PangoFontMap* const fonts = pango_cairo_font_map_new();
    // Slight hinting sharpens the level strokes and leaves the widths alone.
    static PangoContext* const smooth = createContext(fonts, CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_SLIGHT);
    static PangoContext* const jagged = createContext(fonts, CAIRO_ANTIALIAS_NONE, CAIRO_HINT_STYLE_FULL);

    PangoPtr<PangoLayout> layout(pango_layout_new(smoothing ? smooth : jagged));
    pango_layout_set_font_description(layout.get(), &font);
    return layout;
}

} // namespace gui_objects::font
