#pragma once

#include "gui_objects/Color.h"
#include "gui_objects/Cookie.h"
#include "gui_objects/Rectangle.h"

#include <cmath>
#include <span>

struct vyArray_tag;

enum class FontWeightType : int { Normal = 0, Bold = 1 };
enum class FontAngleType : int { Normal = 0, Italic = 1 };

namespace gui_objects {

using UTF16String = std::u16string;

/// The rows of a character array without the blanks that pad them, or those of each cell in turn. An empty
/// array or an unset cell is one empty line. Throws `InvalidArrayClassException` for anything else.
std::vector<UTF16String> createUTF16StringsFromArray(const vyArray_tag* array);

} // namespace gui_objects

/// The font library's interface. A font may be used from any thread, a text handler from one at a time.
namespace gui_objects::font {

/// This host lays text out as it stands under every interpreter.
enum class Interpreter : int { Plain = 0, Markup = 1, Formula = 2 };

enum class HorizontalAlignment : int { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment : int { Top = 0, Cap = 1, Middle = 2, Baseline = 3, Bottom = 4 };

struct StringProps {
    double rotation = 0; ///< radians, counter-clockwise about the anchor
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Baseline;
};

enum class ImageType : int {
    BoundsOnly = 2, ///< the text will be measured but not rendered
    RGBA = 3,
};

/// The pixel edge that an anchor's x or y, counted upwards, moves to; the anchor's pixel starts there. A
/// half always goes up, even from a hair below, so that tiles and whole pictures agree.
inline double snapAnchor(double pixels) {
    constexpr double hair = 1.0 / 1024;
    return std::floor(pixels + 0.5 + hair);
}

class ImageProxy {
public:
    virtual ~ImageProxy() = default;
    /// One piece of the image, with its place as `TextHandler::getImageRectangle` counts. The rows come top
    /// first, without gaps; alpha is not premultiplied.
    virtual void setImage(const Rectangle2i& place, std::span<const Color4b> pixels) = 0;
};

/// Some lines of text, laid out at one size.
class TextHandler {
public:
    /// The side of the largest piece that `render` delivers.
    static constexpr int largestPiece = 4096;

    virtual ~TextHandler() = default;
    /// In points from the anchor, y up, aligned but not rotated.
    virtual Rectangle2d getLogicalBounds() const = 0;
    /// The pixels of the whole image, from the anchor's pixel, y down: pixel (x, y) belongs to it when the
    /// rectangle `isInside(x, y)`. Empty when there is nothing to see. It may be far too large to render at
    /// once.
    virtual Rectangle2i getImageRectangle() const = 0;
    /// Renders the pixels of the image that also belong to `part`, counted alike, in pieces, top first.
    virtual void render(ImageProxy& proxy, const Rectangle2i& part) const = 0;
    /// The pixels per point that it was created with.
    virtual float getSize() const = 0;
    /// Whether its letters are too large for the font library to draw. It keeps its bounds all the same.
    virtual bool isTooLarge() const = 0;
};

class Font {
public:
    virtual ~Font() = default;
    virtual std::unique_ptr<TextHandler> createTextHandler(Interpreter interpreter, const StringProps& props,
                                                           ImageType imageType, bool smoothing,
                                                           float pixelsPerPoint, Color4b color,
                                                           const std::vector<UTF16String>& lines) const = 0;
};

class FontFactory {
public:
    virtual ~FontFactory() = default;
    virtual std::shared_ptr<Font> createFont(const UTF16String& name, FontWeightType weight,
                                             FontAngleType angle, float points) = 0;
};

/// The question "how large is this text?", put to a server that has the font.
struct TextBoundsRequest {
    Cookie font;
    StringProps props;
    bool smoothing = true;
    double pixelsPerPoint = 1;
    Interpreter interpreter = Interpreter::Plain;
    std::vector<UTF16String> lines;
};

} // namespace gui_objects::font
