/*
 * Makes reference pictures of texts with the font library alone. Words carries the settings
 * through createFont and layOut into a TextHandler, which render turns into an image on white and
 * stamp sets on a larger white picture. The text's rectangle need not start at zero, so both shift
 * by its edges.
 */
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
        explicit OnWhite(const Rectangle2i& whole)
            : whole(whole), image(whole.getWidth(), whole.getHeight()) {}
        // The pixels come row by row for a place in the text's coordinates, which may be just a
        // part of the whole.
        void setImage(const Rectangle2i& place, std::span<const Color4b> pixels) override {
            for (int i = 0; i < place.getWidth() * place.getHeight(); ++i) {
                const auto [r, g, b, alpha] = pixels[i].asColor4d();
                const int x = place.getXMin() + i % place.getWidth(),
                          y = place.getYMin() + i / place.getWidth();
                // Rows are turned over: with y from -3 up to 9, y = 8 goes to row 0 and y = -3 to
                // row 11. Alpha weighs the colour against white, so black at alpha 0.5 becomes
                // middle grey.
                image.at(x - whole.getXMin(), whole.getYMax() - 1 - y) =
                    asColor4b({std::lerp(1, r, alpha), std::lerp(1, g, alpha), std::lerp(1, b, alpha)});
            }
        }
        Rectangle2i whole;
        Image image;
    } proxy(text.getImageRectangle());
    text.render(proxy, text.getImageRectangle());
    return proxy.image;
}

Image stamp(const TextHandler& text, int width, int height, Rectangle2i::Point anchor) {
    const Image image = render(text);
    const Rectangle2i place = text.getImageRectangle();
    // Text pixel (0, 0) lands on the anchor: with a YMax of 9 it is in image row 8, and for an
    // anchor.y of 20 the image starts at row 12.
    const auto covered = Rectangle2i::fromSize(anchor.x + place.getXMin(), anchor.y + 1 - place.getYMax(),
                                               place.getWidth(), place.getHeight());
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) =
                covered.isInside(x, y) ? image.at(x - covered.getXMin(), y - covered.getYMin()) : white;
    return picture;
}

} // namespace test
