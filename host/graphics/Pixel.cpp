/*
 * Holds the process-wide choice of pixel unit, atomic so that threads can share it, and converts
 * rectangles between units.
 */
#include "graphics/Pixel.h"

#include <atomic>

namespace kz {
namespace {

std::atomic<PixelUnits> platformUnits = PixelUnits::Logical;

} // namespace

PixelUnits Pixel::getPlatformPixelUnits() {
    return platformUnits;
}

void Pixel::setPlatformPixelUnits(PixelUnits units) {
    platformUnits = units;
}

gui_objects::Rectangle2d convertPositionWithPixelOrigin(const Pixel& pixel, PixelUnits from, PixelUnits to,
                                                        const gui_objects::Rectangle2d& position) {
    const double factor = pixel.getPixelsPerInch(to) / pixel.getPixelsPerInch(from);
    // Scales the distance from 1, not the place itself: at factor 2, 1 stays 1 and 11 becomes 21.
    const auto convert = [factor](double place) { return (place - 1) * factor + 1; };
    return {convert(position.getXMin()), convert(position.getYMin()), convert(position.getXMax()),
            convert(position.getYMax())};
}

} // namespace kz
