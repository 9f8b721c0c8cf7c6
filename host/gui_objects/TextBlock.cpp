#include "gui_objects/TextBlock.h"

#include <algorithm>

namespace gui_objects::font {
namespace {

/// In UTF-16 units. A font library's widths overflow some way beyond.
constexpr std::size_t longestLine = 8192;
/// In pixels. A size that FreeType refuses would leave the font's face in error for good.
constexpr double smallestEm = 0.01, largestEm = 16384;
/// Keeps the sizes of areas within an `int`.
constexpr double farthestPixel = 1 << 29;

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

TextBlock::TextBlock(const TextStyle& style) : style_(style) {
    if (!(std::isfinite(style_.points) && style_.points > 0))
        style_.points = 0;
}

UTF16String TextBlock::joinLines(const std::vector<UTF16String>& lines) {
    UTF16String text;
    for (const std::u16string_view line : lines)
        text.append(line.substr(0, longestLine)).push_back(u'\n');
    if (!text.empty())
        text.pop_back();
    std::ranges::replace(text, u'\0', u' '); // a C library would stop there
    return text;
}

void TextBlock::placeLines(const FontMetrics& metrics, std::span<const LineExtent> lines, double inkError) {
    const double pitch = metrics.ascent + metrics.descent;
    const double height = pitch * lines.size();
    const double above = heightAboveAnchor(style_.props.verticalAlignment, metrics, height);
    const double leftShare = shareLeftOfAnchor(style_.props.horizontalAlignment);

    double width = 0;
    for (const LineExtent& line : lines) {
        width = std::max(width, line.advance);
        origins_.push_back({-leftShare * line.advance, metrics.ascent - above + pitch * origins_.size()});
    }

    const double em = style_.points;
    logicalBounds_ = {-leftShare * width * em, (above - height) * em, (1 - leftShare) * width * em,
                      above * em};
    if (isDrawable())
        imageArea_ = computeImageArea(lines, inkError);
}

std::vector<Point2d> TextBlock::getOrigins(bool onPixels) const {
    const double em = getPixelsPerEm();
    std::vector<Point2d> origins = origins_;
    for (Point2d& origin : origins)
        origin = {origin.x * em, onPixels ? std::round(origin.y * em) : origin.y * em};
    return origins;
}

bool TextBlock::isDrawable() const {
    return getPixelsPerEm() >= smallestEm && getPixelsPerEm() <= largestEm &&
           std::isfinite(style_.props.rotation);
}

Rectangle2i TextBlock::computeImageArea(std::span<const LineExtent> lines, double inkError) const {
    const double em = getPixelsPerEm();
    const double cosine = std::cos(style_.props.rotation), sine = std::sin(style_.props.rotation);
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Rectangle2d ink = lines[i].ink.translated(origins_[i].x, origins_[i].y);
        for (const double x : {ink.getXMin() * em, ink.getXMax() * em})
            for (const double y : {ink.getYMin() * em, ink.getYMax() * em}) {
                const double u = cosine * x + sine * y, v = cosine * y - sine * x;
                left = std::min(left, u), right = std::max(right, u);
                top = std::min(top, v), bottom = std::max(bottom, v);
            }
    }

    // Hinting moves the ink by up to a pixel. So does a rounded baseline.
    const double slack = 1.5 + em * inkError;
    const auto crop = [](double edge) { return std::clamp(edge, -farthestPixel, farthestPixel); };
    const Rectangle2d area(crop(std::floor(left - slack)), crop(std::floor(top - slack)),
                           crop(std::ceil(right + slack)), crop(std::ceil(bottom + slack)));
    return area.asRectangle2i();
}

Rectangle2i TextBlock::getImageRectangle() const {
    // The anchor's pixel lies above and to the right of the anchor.
    return imageArea_.isEmpty() ? Rectangle2i() : imageArea_.translated(0, 1);
}

void TextBlock::render(ImageProxy& proxy, const Rectangle2i& part) const {
    const Rectangle2i shown = intersection(getImageRectangle(), part);
    if (shown.isEmpty())
        return;
    for (int top = shown.getYMin(); top < shown.getYMax(); top += largestPiece)
        for (int left = shown.getXMin(); left < shown.getXMax(); left += largestPiece) {
            const Rectangle2i piece(left, top, std::min(left + largestPiece, shown.getXMax()),
                                    std::min(top + largestPiece, shown.getYMax()));
            const std::vector<std::uint8_t> coverage = rasterize(piece.translated(0, -1));
            std::vector<Color4b> pixels(coverage.size(), style_.color);
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i].alpha = (coverage[i] * style_.color.alpha + 127) / 255;
            proxy.setImage(piece, pixels);
        }
}

} // namespace gui_objects::font
