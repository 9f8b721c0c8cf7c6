/*
 * Declares the painting of points, lines and text, each from settings that it only reads.
 */
#pragma once

#include "kzcore/painter/Settings.h"

namespace kz::renderer {

struct Polyline {
    unsigned primitive = 0;
    // Vertex numbers, not owned by the line; fewer than two paint nothing.
    std::span<const unsigned> vertices;
    bool closed = false;
    double lengthBefore = 0; ///< the pixels that its dashes have run already
};

void paintPoint(const Settings& settings, gui_objects::Draw2D& surface, unsigned primitive, unsigned vertex);
void paintLine(const Settings& settings, gui_objects::Draw2D& surface, const Polyline& line);
void paintText(const Settings& settings, gui_objects::Draw2D& surface,
               const std::vector<gui_objects::UTF16String>& lines);

} // namespace kz::renderer
