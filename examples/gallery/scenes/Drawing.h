/*
 * Wraps the adding and styling of line and text nodes in single calls. Both helpers return the new
 * node, so a caller can go on to set what the parameters leave out.
 */
#pragma once

#include "scenes/Palette.h"

/// Lines and labels in one call each.
namespace gallery {

using namespace graphics::scene;

/// As a line width, in points.
inline constexpr double onePixel = 0.75;

// Stays open by default. With LineLoop as the type the last point is joined to the first, so the
// list need not repeat it.
template <class Line = LineStrip>
Line& addLine(ParentNode& parent, const std::vector<Point3d>& points, double lineWidth, Color4b color) {
    auto& line = parent.add<Line>();
    line.setStrip(points);
    line.setLineWidth(lineWidth);
    line.setColor(color);
    return line;
}

// Callers name just the fields that differ from these defaults, in the order of declaration, as
// designated initialisers demand.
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
