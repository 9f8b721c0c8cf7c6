#include "support/Lettering.h"

#include "cairo/Fonts.h"

namespace test {

using namespace gui_objects;
using namespace gui_objects::font;

std::shared_ptr<Font> createFont(const Words& words) {
    return kz::GetZEPHFontFactoryInstance().createFont(words.name, words.weight, words.angle, words.points);
}

std::unique_ptr<TextHandler> layOut(const Font& font, const Words& words) {
    return font.createTextHandler(Interpreter::Plain, words.props, ImageType::RGBA, words.smoothing,
                                  words.pixelsPerPoint, words.color, words.lines);
}

std::unique_ptr<TextHandler> layOut(const Words& words) {
    return layOut(*createFont(words), words);
}

Image render(const TextHandler& text) {
    struct OnWhite : ImageProxy {
        void setImage(int width, int height, std::span<const Color4b> pixels) override {
            image = Image(width, height);
            for (int i = 0; i < width * height; ++i) {
                const auto [r, g, b, alpha] = pixels[i].asColor4d();
                image.at(i % width, height - 1 - i / width) =
                    asColor4b({std::lerp(1, r, alpha), std::lerp(1, g, alpha), std::lerp(1, b, alpha)});
            }
        }
        Image image;
    } proxy;
    text.render(proxy);
    return proxy.image;
}

Image stamp(const TextHandler& text, int width, int height, Rectangle2i::Point anchor) {
    const Image image = render(text);
    const Rectangle2i place = text.getImageRectangle();
    const auto covered = Rectangle2i::fromSize(anchor.x + place.getXMin(), anchor.y - place.getYMax(),
                                               place.getWidth() + 1, place.getHeight() + 1);
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) =
                covered.isInside(x, y) ? image.at(x - covered.getXMin(), y - covered.getYMin()) : white;
    return picture;
}

} // namespace test
