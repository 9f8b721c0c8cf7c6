#include "cairo/PangoText.h"

#include "cairo/Pixels.h"
#include "vy/Unicode.h"

#include <algorithm>
#include <cmath>

namespace gui_objects::font {
namespace {

/// In UTF-16 units. Pango's widths overflow some way beyond.
constexpr std::size_t longestLine = 8192;
/// In pixels. A size that FreeType refuses would leave the font's face in error for good.
constexpr double smallestEm = 0.01, largestEm = 16384;
/// Keeps an image within cairo's 32767 pixels a side, and within 128 MB.
constexpr double farthestPixel = 16382;
constexpr double mostPixels = 1 << 25;

std::string joinLines(const std::vector<UTF16String>& lines) {
    std::string text;
    for (const std::u16string_view line : lines)
        text += vy::toUtf8(line.substr(0, longestLine)) + '\n';
    if (!text.empty())
        text.pop_back();
    std::ranges::replace(text, '\0', ' '); // Pango would stop there
    return text;
}

/// The share of a line's width that lies left of the anchor.
double shareLeftOfAnchor(HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::Center: return 0.5;
    case HorizontalAlignment::Right: return 1;
    default: return 0;
    }
}

/// Capitals are those of the first line, and the baseline is that of the last.
double heightAboveAnchor(VerticalAlignment alignment, const FontMetrics& metrics, double height) {
    switch (alignment) {
    case VerticalAlignment::Top: return 0;
    case VerticalAlignment::Cap: return metrics.ascent - metrics.capHeight;
    case VerticalAlignment::Middle: return height / 2;
    case VerticalAlignment::Bottom: return height;
    default: return height - metrics.descent;
    }
}

} // namespace

PangoText::PangoText(const PangoFontDescription& font, const FontMetrics& metrics, const TextStyle& style,
                     const std::vector<UTF16String>& lines)
    : style_(style) {
    const auto lock = lockPango();
    layout_ = createLayout(font, style.smoothing);
    pango_layout_set_text(layout_.get(), joinLines(lines).c_str(), -1);
    placeLines(metrics);
    if (isDrawable())
        imageArea_ = computeImageArea();
}

void PangoText::placeLines(const FontMetrics& metrics) {
    const double pitch = metrics.ascent + metrics.descent;
    const double height = pitch * pango_layout_get_line_count(layout_.get());
    const double above = heightAboveAnchor(style_.props.verticalAlignment, metrics, height);
    const double leftShare = shareLeftOfAnchor(style_.props.horizontalAlignment);

    double width = 0;
    for (GSList* link = pango_layout_get_lines_readonly(layout_.get()); link; link = link->next) {
        auto* glyphs = static_cast<PangoLayoutLine*>(link->data);
        PangoRectangle ink, logical;
        pango_layout_line_get_extents(glyphs, &ink, &logical);
        width = std::max(width, toEms(logical.width));
        lines_.push_back({glyphs, -leftShare * toEms(logical.width),
                          metrics.ascent - above + pitch * lines_.size(),
                          Rectangle2d::fromSize(toEms(ink.x), toEms(ink.y), toEms(std::max(ink.width, 0)),
                                                toEms(ink.height))});
    }

    const double em = style_.points;
    logicalBounds_ = {-leftShare * width * em, (above - height) * em, (1 - leftShare) * width * em,
                      above * em};
}

bool PangoText::isDrawable() const {
    return getPixelsPerEm() >= smallestEm && getPixelsPerEm() <= largestEm &&
           std::isfinite(style_.props.rotation);
}

Rectangle2i PangoText::computeImageArea() const {
    const double em = getPixelsPerEm();
    const double cosine = std::cos(style_.props.rotation), sine = std::sin(style_.props.rotation);
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const Line& line : lines_) {
        const Rectangle2d ink = line.ink.translated(line.x, line.baseline);
        for (const double x : {ink.getXMin() * em, ink.getXMax() * em})
            for (const double y : {ink.getYMin() * em, ink.getYMax() * em}) {
                const double u = cosine * x + sine * y, v = cosine * y - sine * x;
                left = std::min(left, u), right = std::max(right, u);
                top = std::min(top, v), bottom = std::max(bottom, v);
            }
    }

    // Hinting moves the ink: here, by up to a pixel, and where it was measured. So does a rounded baseline.
    const double slack = 1.5 + em / shapingSize;
    const auto crop = [](double edge) { return std::clamp(edge, -farthestPixel, farthestPixel); };
    const Rectangle2d area(crop(std::floor(left - slack)), crop(std::floor(top - slack)),
                           crop(std::ceil(right + slack)), crop(std::ceil(bottom + slack)));
    return area.getWidth() * area.getHeight() <= mostPixels ? area.asRectangle2i() : Rectangle2i();
}

Rectangle2i PangoText::getImageRectangle() const {
    if (imageArea_.isEmpty())
        return {};
    // The anchor's pixel lies above and to the right of the anchor.
    return {imageArea_.getXMin(), imageArea_.getYMin() + 1, imageArea_.getXMax() - 1, imageArea_.getYMax()};
}

void PangoText::render(ImageProxy& proxy) const {
    if (imageArea_.isEmpty())
        return proxy.setImage(0, 0, {});

    const int width = imageArea_.getWidth(), height = imageArea_.getHeight();
    const CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height),
                            cairo_surface_destroy);
    {
        const auto lock = lockPango();
        const PangoPtr<cairo_t, cairo_destroy> cr(cairo_create(mask.get()));
        cairo_translate(cr.get(), -imageArea_.getXMin(), -imageArea_.getYMin());
        drawLines(cr.get(), true);
    }
    cairo_surface_flush(mask.get());
    const unsigned char* coverage = cairo_image_surface_get_data(mask.get());
    if (!coverage)
        throw std::bad_alloc();

    std::vector<Color4b> pixels(std::size_t(width) * height, style_.color);
    const std::size_t stride = cairo_image_surface_get_stride(mask.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x].alpha = (coverage[y * stride + x] * style_.color.alpha + 127) / 255;
    proxy.setImage(width, height, pixels);
}

void PangoText::show(cairo_t* cr) const {
    if (!isDrawable())
        return;
    const auto lock = lockPango();
    const Color4d color = style_.color.asColor4d();
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    drawLines(cr, false);
}

void PangoText::drawLines(cairo_t* cr, bool onPixels) const {
    const double em = getPixelsPerEm();
    cairo_rotate(cr, -style_.props.rotation);
    for (const Line& line : lines_) {
        cairo_save(cr);
        cairo_translate(cr, line.x * em, onPixels ? std::round(line.baseline * em) : line.baseline * em);
        cairo_scale(cr, em / shapingSize, em / shapingSize);
        cairo_move_to(cr, 0, 0);
        if (onPixels && style_.smoothing) {
            // cairo would move each glyph to a whole pixel, which spoils the spacing and any slanted line.
            pango_cairo_layout_line_path(cr, line.glyphs);
            cairo_fill(cr);
        } else {
            pango_cairo_show_layout_line(cr, line.glyphs);
        }
        cairo_restore(cr);
    }
}

} // namespace gui_objects::font
