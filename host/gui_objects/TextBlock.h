#pragma once

#include "gui_objects/Font.h"
#include "gui_objects/Geometry.h"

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
    double points; ///< 0 is taken for anything but a positive number
    float pixelsPerPoint;
    Color4b color;
};

/// The part of a text that is the same under every font library: how its lines are aligned, and where its
/// image lies. A subclass shapes the lines and draws them.
///
/// The image is empty when the size or the rotation is not a number, or the size too small to see or too
/// large for a font library.
class TextBlock : public TextHandler {
public:
    Rectangle2d getLogicalBounds() const final { return logicalBounds_; }
    Rectangle2i getImageRectangle() const final;
    void render(ImageProxy& proxy, const Rectangle2i& part) const final;
    float getSize() const final { return style_.pixelsPerPoint; }
    bool isTooLarge() const final;

protected:
    /// In fractions of the font's size, from the start of the baseline, y down.
    struct LineExtent {
        double advance;
        Rectangle2d ink;
    };

    explicit TextBlock(const TextStyle& style);

    /// With line feeds between them, and no other breaks. A line too long to be shaped at once goes in
    /// several pieces, one after another.
    UTF16String joinLines(const std::vector<UTF16String>& lines);

    /// For the subclass's constructor, with the pieces of the joined lines. The ink may have been measured
    /// wrong by `inkError`.
    void placeLines(const FontMetrics& metrics, std::span<const LineExtent> pieces, double inkError);
    /// Where each piece's baseline starts, in pixels from the anchor, y down, before the rotation.
    std::vector<Point2d> getOrigins(bool onPixels) const;

    const TextStyle& getStyle() const { return style_; }
    double getPixelsPerEm() const { return style_.points * style_.pixelsPerPoint; }
    bool isDrawable() const;

private:
    /// How much the text covers each pixel of the area, row by row. The area is from the anchor, y down.
    virtual std::vector<std::uint8_t> rasterize(const Rectangle2i& area) const = 0;

    Rectangle2i computeImageArea(std::span<const LineExtent> pieces, double inkError) const;

    TextStyle style_;
    std::vector<std::size_t> piecesPerLine_;
    std::vector<Point2d> origins_; ///< of the pieces, in fractions of the font's size
    Rectangle2d logicalBounds_;
    Rectangle2i imageArea_; ///< edges in pixels from the anchor, y down; empty without an image
};

} // namespace gui_objects::font
