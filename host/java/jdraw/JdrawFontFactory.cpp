/*
 * Makes fonts and texts that leave measuring and painting to a Java `Typeface`. `createFont` gives
 * a `JavaFont`, which creates the Java object and reads its metrics once; its `createTextHandler`
 * gives a `JavaText` sharing that object. A text measures its lines while it is constructed and
 * fetches coverage from Java when `rasterize` is called. Numbers and bytes are copied out of the
 * Java arrays while these are pinned.
 */
#include "java/jdraw/JdrawFontFactory.h"

#include "gui_objects/TextBlock.h"
#include "java/javlink/Instance.h"

namespace jdraw {
namespace {

using namespace gui_objects;
using namespace gui_objects::font;

/// A `Typeface`, shared by a font and its texts.
using Typeface = std::shared_ptr<javlink::Object>;

class JavaText final : public TextBlock {
public:
    JavaText(Typeface typeface, const FontMetrics& metrics, const TextStyle& style,
             const std::vector<UTF16String>& lines)
        : TextBlock(style), typeface_(std::move(typeface)), text_(joinLines(lines)) {
        // Has to wait for the body, as `measureLines` uses both `typeface_` and `text_`.
        placeLines(metrics, measureLines(), 0);
    }

private:
    std::vector<LineExtent> measureLines() const {
        const auto numbers =
            javlink::callMethod<JObject>(typeface_.get(), "measure", "(Ljava/lang/String;)[D", {text_});
        return javlink::readArray<double>(numbers, [](std::span<const double> rest) {
            constexpr std::size_t numbersPerLine = 5;
            std::vector<LineExtent> extents;
            // Each line takes five numbers, one on its own and four for its rectangle, so ten
            // numbers give two lines. The length must be a multiple of five, or `subspan` would
            // run past the end.
            for (; !rest.empty(); rest = rest.subspan(numbersPerLine))
                extents.push_back({rest[0], Rectangle2d::fromSize(rest[1], rest[2], rest[3], rest[4])});
            return extents;
        });
    }

    std::vector<std::uint8_t> rasterize(const Rectangle2i& area) const override {
        // Flattened into pairs: origins (1, 2) and (3, 4) become {1, 2, 3, 4}.
        std::vector<double> origins;
        for (const Point2d& origin : getOrigins(true))
            origins.insert(origins.end(), {origin.x, origin.y});
        const auto coverage = javlink::callMethod<JObject>(
            typeface_.get(), "rasterize", "(Ljava/lang/String;[DDDZIIII)[B",
            {text_, origins, getPixelsPerEm(), getStyle().props.rotation, getStyle().smoothing,
             area.getXMin(), area.getYMin(), area.getWidth(), area.getHeight()});
        // Java's bytes are signed; read as `std::uint8_t`, a -1 arrives as 255.
        return javlink::readArray<std::uint8_t>(
            coverage, [](auto bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); });
    }

    Typeface typeface_;
    UTF16String text_;
};

class JavaFont final : public Font {
public:
    JavaFont(const UTF16String& name, FontWeightType weight, FontAngleType angle, float points)
        : typeface_(
              javlink::construct("com.orvanta.kz.jdraw.Typeface", "(Ljava/lang/String;ZZ)V",
                                 {name, weight == FontWeightType::Bold, angle == FontAngleType::Italic})),
          metrics_(
              javlink::readArray<double>(javlink::callMethod<JObject>(typeface_.get(), "getMetrics", "()[D"),
                                         [](auto numbers) {
                                             // Needs at least three numbers in the array.
                                             return FontMetrics{numbers[0], numbers[1], numbers[2]};
                                         })),
          points_(points) {}

    std::unique_ptr<TextHandler> createTextHandler(Interpreter, const StringProps& props, ImageType,
                                                   bool smoothing, float pixelsPerPoint, Color4b color,
                                                   const std::vector<UTF16String>& lines) const override {
        // Copies the shared pointer, so a text may outlive its font.
        return std::make_unique<JavaText>(typeface_, metrics_,
                                          TextStyle{props, smoothing, points_, pixelsPerPoint, color}, lines);
    }

private:
    // Must stay declared before `metrics_`, whose initializer already calls Java through it;
    // members are initialized in order of declaration.
    Typeface typeface_;
    FontMetrics metrics_;
    double points_;
};

} // namespace

JdrawFontFactory& JdrawFontFactory::getInstance() {
    static JdrawFontFactory factory;
    return factory;
}

std::shared_ptr<Font> JdrawFontFactory::createFont(const UTF16String& name, FontWeightType weight,
                                                   FontAngleType angle, float points) {
    return std::make_shared<JavaFont>(name, weight, angle, points);
}

} // namespace jdraw
