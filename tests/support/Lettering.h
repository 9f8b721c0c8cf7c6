#pragma once

#include "gui_objects/Font.h"
#include "support/Pictures.h"

/// Texts straight from the font library, to hold against what the renderer draws.
namespace test {

struct Words {
    std::vector<gui_objects::UTF16String> lines{u"Quay 7"};
    float points = 12;
    float pixelsPerPoint = 1;
    gui_objects::font::StringProps props;
    gui_objects::UTF16String name = u"DejaVu Sans";
    FontWeightType weight = FontWeightType::Normal;
    FontAngleType angle = FontAngleType::Normal;
    bool smoothing = true;
    gui_objects::Color4b color = black;
};

std::shared_ptr<gui_objects::font::Font> createFont(const Words& words);
std::unique_ptr<gui_objects::font::TextHandler> layOut(const gui_objects::font::Font& font,
                                                       const Words& words);
std::unique_ptr<gui_objects::font::TextHandler> layOut(const Words& words);

/// The text's own image, on white.
gui_objects::Image render(const gui_objects::font::TextHandler& text);
/// A white picture with the text's image on it. The anchor's pixel is counted from the lower left.
gui_objects::Image stamp(const gui_objects::font::TextHandler& text, int width, int height,
                         gui_objects::Rectangle2i::Point anchor);

} // namespace test
