/*
 * Makes fonts from Pango descriptions and paints finished texts on cairo contexts. The factory
 * builds a font that is measured once, and the font then makes handlers that take the description,
 * the metrics and the size. `showText` picks the way to paint: glyphs for a Pango text on a
 * surface that is not an image, otherwise pixels that the handler renders into an `ImagePainter`.
 */
#include "cairo/Fonts.h"

#include "cairo/PangoText.h"
#include "cairo/Pixels.h"
#include "vy/Unicode.h"

#include <algorithm>

namespace gui_objects::font {
namespace {

// Gives ascent and descent from the logical box of the line, and the height of a capital from the
// ink of "H". Pango measures from the baseline with y down, so ink that starts at -92160 gives
// 92160 / (1024 * 128), about 0.70 em.
FontMetrics measure(const PangoFontDescription& font) {
    const auto lock = lockPango();
    const PangoPtr<PangoLayout> layout = createLayout(font, true);
    pango_layout_set_text(layout.get(), "H", -1);
    PangoRectangle ink, logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout.get(), 0), &ink, &logical);
    return {toEms(PANGO_ASCENT(logical)), toEms(PANGO_DESCENT(logical)), toEms(PANGO_ASCENT(ink))};
}

class SystemFont final : public Font {
public:
    SystemFont(const UTF16String& name, FontWeightType weight, FontAngleType angle, float points)
        : points_(points) {
        PangoFontDescription* font = description_.get();
        pango_font_description_set_family(font, vy::toUtf8(name).c_str());
        // An absolute size keeps the screen's resolution out of the shaping. The size in points
        // stays in `points_` and reaches the text through its style.
        pango_font_description_set_absolute_size(font, shapingSize * PANGO_SCALE);
        if (weight == FontWeightType::Bold)
            pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
        if (angle == FontAngleType::Italic)
            pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
        // Comes last because the weight and the slant change what is measured.
        metrics_ = measure(*font);
    }

    std::unique_ptr<TextHandler> createTextHandler(Interpreter, const StringProps& props, ImageType,
                                                   bool smoothing, float pixelsPerPoint, Color4b color,
                                                   const std::vector<UTF16String>& lines) const override {
        return std::make_unique<PangoText>(
            *description_, metrics_, TextStyle{props, smoothing, points_, pixelsPerPoint, color}, lines);
    }

private:
    PangoPtr<PangoFontDescription, pango_font_description_free> description_{pango_font_description_new()};
    double points_;
    FontMetrics metrics_;
};

class SystemFontFactory final : public FontFactory {
public:
    std::shared_ptr<Font> createFont(const UTF16String& name, FontWeightType weight, FontAngleType angle,
                                     float points) override {
        return std::make_shared<SystemFont>(name, weight, angle, points);
    }
};

/// Paints the image that it is given, whose pixel (0, 0) has its upper left corner at a point of user space.
class ImagePainter final : public ImageProxy {
public:
    ImagePainter(cairo_t* cr, double left, double top) : cr_(cr), left_(left), top_(top) {}

    /// The pixels of the clip, in the image's terms.
    Rectangle2i getPart() const {
        // The extents are rounded outwards, so a pixel that the clip covers in part is still
        // rendered. A clip from 10.5 to 20.2 with the image's left at 10 gives 0 to 11.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
        return Rectangle2d(std::floor(x1 - left_), std::floor(y1 - top_), std::ceil(x2 - left_),
                           std::ceil(y2 - top_))
            .asRectangle2i();
    }

    void setImage(const Rectangle2i& place, std::span<const Color4b> pixels) override {
        const int width = place.getWidth(), height = place.getHeight();
        Image image(width, height);
        // The rows come from the top down, while `Image` counts them from the bottom: of three
        // rows, row 0 goes to y = 2.
        for (int row = 0; row < height; ++row)
            std::ranges::copy(pixels.subspan(row * width, width), &image.at(0, height - 1 - row));
        // Cairo takes its own reference to the surface, so the temporary owner may go before the
        // paint.
        cairo_set_source_surface(cr_, toSurface(image, CAIRO_FORMAT_ARGB32).get(), left_ + place.getXMin(),
                                 top_ + place.getYMin());
        cairo_paint(cr_);
    }

private:
    cairo_t* cr_;
    double left_, top_;
};

} // namespace

void showText(cairo_t* cr, const TextHandler& text, double x, double y) {
    cairo_save(cr);
    // Restores the state even if rendering throws.
    const std::unique_ptr<cairo_t, decltype(&cairo_restore)> restore(cr, cairo_restore);
    const auto* ours = dynamic_cast<const PangoText*>(&text);
    if (ours && cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_translate(cr, x, y);
        ours->show(cr);
    } else {
        // The anchor is snapped with y up, hence the two minus signs. Pixel (0, 0) stands on the
        // snapped point, so its upper edge is one pixel higher: a snapped y of 20 gives a top of
        // 19.
        ImagePainter painter(cr, snapAnchor(x), -snapAnchor(-y) - 1);
        text.render(painter, painter.getPart());
    }
    // The path is no part of what `cairo_save` keeps, so it is cleared here lest remains of the
    // text join the caller's next path.
    cairo_new_path(cr);
}

} // namespace gui_objects::font

gui_objects::font::FontFactory& kz::GetZEPHFontFactoryInstance() {
    static gui_objects::font::SystemFontFactory factory;
    return factory;
}
