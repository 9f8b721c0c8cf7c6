#pragma once

#include "cairo/Pango.h"
#include "gui_objects/Font.h"

namespace gui_objects::font {

/// In fractions of the font's size. They are those of the font asked for, so that a character borrowed from
/// another does not move its line.
struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double capHeight = 0;
};

struct TextStyle {
    StringProps props;
    bool smoothing;
    double points;
    float pixelsPerPoint;
    Color4b color;
};

/// A text laid out by Pango. It needs its font no longer.
///
/// Its image ends 16382 pixels from the anchor. The image is empty when the size or the rotation is not a
/// number, or the text too small to see or too large to hold.
class PangoText final : public TextHandler {
public:
    PangoText(const PangoFontDescription& font, const FontMetrics& metrics, const TextStyle& style,
              const std::vector<UTF16String>& lines);

    Rectangle2d getLogicalBounds() const override { return logicalBounds_; }
    Rectangle2i getImageRectangle() const override;
    void render(ImageProxy& proxy) const override;
    float getSize() const override { return style_.pixelsPerPoint; }

    /// Shows real glyphs, anchored at the origin of user space.
    void show(cairo_t* cr) const;

private:
    /// Lengths are fractions of the font's size, from the anchor, y down.
    struct Line {
        PangoLayoutLine* glyphs; ///< the layout's
        double x, baseline;
        Rectangle2d ink; ///< from the start of the baseline
    };

    void placeLines(const FontMetrics& metrics);
    double getPixelsPerEm() const { return style_.points * style_.pixelsPerPoint; }
    bool isDrawable() const;
    Rectangle2i computeImageArea() const;
    void drawLines(cairo_t* cr, bool onPixels) const;

    TextStyle style_;
    PangoPtr<PangoLayout> layout_;
    std::vector<Line> lines_;
    Rectangle2d logicalBounds_;
    Rectangle2i imageArea_; ///< edges in pixels from the anchor, y down; empty without an image
};

} // namespace gui_objects::font
