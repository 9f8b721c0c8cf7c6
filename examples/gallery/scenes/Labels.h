/*
 * Adds a text node in one call, with its look gathered in a struct. One anchor goes with one
 * string, so line breaks stay within a single label.
 */
#pragma once

#include "scenes/Palette.h"

namespace gallery {

using namespace graphics::scene;

// The defaults give plain ink text that starts at the anchor and is centred on its height.
// Designated initialisers must keep this order of fields.
struct Lettering {
    float points = 10;
    Color4b color = palette::ink;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    FontWeightType weight = FontWeightType::Normal;
    FontAngleType angle = FontAngleType::Normal;
    const char* family = "DejaVu Sans";
};

/// The words may hold line breaks.
inline Text& addLabel(ParentNode& parent, const Point3d& anchor, const std::string& words,
                      const Lettering& how) {
    auto& text = parent.add<Text>();
    text.setVertices({anchor});
    text.setStrings({words});
    text.setFont({how.family, how.points, how.weight, how.angle});
    text.setColor(how.color);
    text.setAlignment(how.horizontal, how.vertical);
    return text;
}

} // namespace gallery
