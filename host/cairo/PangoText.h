#pragma once

#include "cairo/Pango.h"
#include "gui_objects/TextBlock.h"

namespace gui_objects::font {

/// A text laid out by Pango. It needs its font no longer.
class PangoText final : public TextBlock {
public:
    PangoText(const PangoFontDescription& font, const FontMetrics& metrics, const TextStyle& style,
              const std::vector<UTF16String>& lines);

    /// Shows real glyphs, anchored at the origin of user space.
    void show(cairo_t* cr) const;

private:
    std::vector<std::uint8_t> rasterize(const Rectangle2i& area) const override;
    void drawLines(cairo_t* cr, bool onPixels) const;

    PangoPtr<PangoLayout> layout_;
    std::vector<PangoLayoutLine*> lines_; ///< the layout's
};

} // namespace gui_objects::font
