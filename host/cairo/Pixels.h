#pragma once

#include "gui_objects/Image.h"

#include <cairo.h>

#include <memory>

/// The pixels of cairo's image surfaces: words of 0xAARRGGBB, with the top row first.
namespace gui_objects {

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

constexpr std::uint32_t pack(Color4b color) {
    return std::uint32_t{color.alpha} << 24 | color.red << 16 | color.green << 8 | color.blue;
}
/// As an opaque colour.
constexpr Color4b unpack(std::uint32_t word) {
    return {std::uint8_t(word >> 16), std::uint8_t(word >> 8), std::uint8_t(word)};
}

/// Row y from the bottom.
std::uint32_t* getRow(cairo_surface_t* surface, int y);

/// Without alpha.
Image toImage(cairo_surface_t* surface);
/// Only `CAIRO_FORMAT_ARGB32` keeps the alpha. A failure is in the surface's status.
CairoSurface toSurface(const Image& image, cairo_format_t format);

} // namespace gui_objects
