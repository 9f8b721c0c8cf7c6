#pragma once

#include "gui_objects/Rectangle.h"

namespace kz {

enum class PixelUnits {
    Device = 4,  ///< the screen's own pixels
    Logical = 6, ///< 96 to the inch on any screen
};

/// The pixels of one screen.
class Pixel {
public:
    /// The screen's pixels per inch.
    explicit Pixel(double resolution) : resolution_(resolution) {}

    /// What the platform draws in. Figures are laid out in logical pixels, which is also the default here,
    /// so nothing needs converting until this is set. Any thread.
    static PixelUnits getPlatformPixelUnits();
    static void setPlatformPixelUnits(PixelUnits units);

    double getPixelsPerInch(PixelUnits units = PixelUnits::Device) const {
        return units == PixelUnits::Device ? resolution_ : logicalPixelsPerInch;
    }
    double getDevicePixelsPerPoint() const { return resolution_ / pointsPerInch; }
    /// In the platform's units.
    double getPixelsPerPoint() const { return getPixelsPerInch(getPlatformPixelUnits()) / pointsPerInch; }

private:
    static constexpr double logicalPixelsPerInch = 96;
    static constexpr double pointsPerInch = 72;

    double resolution_;
};

/// Positions count from 1 in both units, so (1, 1) stays where it is.
gui_objects::Rectangle2d convertPositionWithPixelOrigin(const Pixel& pixel, PixelUnits from, PixelUnits to,
                                                        const gui_objects::Rectangle2d& position);

} // namespace kz
