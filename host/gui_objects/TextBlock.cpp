#include "gui_objects/TextBlock.h"

#include <algorithm>
#include <numeric>

namespace gui_objects::font {
namespace {

/// In UTF-16 units. A font library's widths overflow some way beyond, so a longer line is laid out in pieces.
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

/// The lines between the breaks that a font library would make itself.
std::vector<std::u16string_view> splitAtBreaks(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit != u'\n' && unit != u'\r' && unit != u'\u2028' && unit != u'\u2029')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

/// How much of the line goes into the next piece: all of it if it can, else as far as a blank near the
/// limit, and never half a surrogate pair.
std::size_t measurePiece(std::u16string_view line) {
    if (line.size() <= longestLine)
        return line.size();
    constexpr std::size_t nearLimit = 256;
    for (std::size_t length = longestLine; length > longestLine - nearLimit; --length)
        if (line[length - 1] == u' ')
            return length;
    const bool splitsPair =
        (line[longestLine] & 0xFC00) == 0xDC00 && (line[longestLine - 1] & 0xFC00) == 0xD800;
    return splitsPair ? longestLine - 1 : longestLine;
}

} // namespace

TextBlock::TextBlock(const TextStyle& style) : style_(style) {
    if (!(std::isfinite(style_.points) && style_.points > 0))
        style_.points = 0;
}

UTF16String TextBlock::joinLines(const std::vector<UTF16String>& lines) {
    UTF16String text;
    piecesPerLine_.clear();
    for (const std::u16string_view given : lines)
        for (std::u16string_view line : splitAtBreaks(given)) {
            std::size_t pieces = 0;
            do {
                const std::size_t length = measurePiece(line);
                text.append(line.substr(0, length)).push_back(u'\n');
                line.remove_prefix(length);
                ++pieces;
            } while (!line.empty());
            piecesPerLine_.push_back(pieces);
        }
    if (!text.empty())
        text.pop_back();
    std::ranges::replace(text, u'\0', u' '); // a C library would stop there
    return text;
}

void TextBlock::placeLines(const FontMetrics& metrics, std::span<const LineExtent> pieces, double inkError) {
    // A font library that broke a line where this did not gets its own lines.
    if (std::accumulate(piecesPerLine_.begin(), piecesPerLine_.end(), std::size_t{0}) != pieces.size())
        piecesPerLine_.assign(pieces.size(), 1);

    const double pitch = metrics.ascent + metrics.descent;
    const double height = pitch * piecesPerLine_.size();
    const double above = heightAboveAnchor(style_.props.verticalAlignment, metrics, height);
    const double leftShare = shareLeftOfAnchor(style_.props.horizontalAlignment);

    double width = 0;
    for (std::size_t line = 0, first = 0; line < piecesPerLine_.size(); first += piecesPerLine_[line++]) {
        const std::span<const LineExtent> own = pieces.subspan(first, piecesPerLine_[line]);
        const double advance =
            std::accumulate(own.begin(), own.end(), 0.0,
                            [](double sum, const LineExtent& piece) { return sum + piece.advance; });
        width = std::max(width, advance);
        double x = -leftShare * advance;
        for (const LineExtent& piece : own) {
            origins_.push_back({x, metrics.ascent - above + pitch * line});
            x += piece.advance;
        }
    }

    const double em = style_.points;
    logicalBounds_ = {-leftShare * width * em, (above - height) * em, (1 - leftShare) * width * em,
                      above * em};
    if (isDrawable())
        imageArea_ = computeImageArea(pieces, inkError);
}

std::vector<Point2d> TextBlock::getOrigins(bool onPixels) const {
    const double em = getPixelsPerEm();
    std::vector<Point2d> origins = origins_;
    for (Point2d& origin : origins)
        origin = {origin.x * em, onPixels ? std::round(origin.y * em) : origin.y * em};
    return origins;
}

bool TextBlock::isTooLarge() const {
    return getPixelsPerEm() > largestEm;
}

bool TextBlock::isDrawable() const {
    return getPixelsPerEm() >= smallestEm && getPixelsPerEm() <= largestEm &&
           std::isfinite(style_.props.rotation);
}

Rectangle2i TextBlock::computeImageArea(std::span<const LineExtent> pieces, double inkError) const {
    const double em = getPixelsPerEm();
    const double cosine = std::cos(style_.props.rotation), sine = std::sin(style_.props.rotation);
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Rectangle2d ink = pieces[i].ink.translated(origins_[i].x, origins_[i].y);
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
