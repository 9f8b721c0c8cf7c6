#pragma once

#include <cstdint>

namespace gui_objects {

/// Components from 0 to 1; alpha is not premultiplied.
struct Color4d {
    double red = 0, green = 0, blue = 0, alpha = 1;

    friend constexpr bool operator==(const Color4d&, const Color4d&) = default;
};

struct Color4b {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;

    constexpr Color4d asColor4d() const { return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0}; }

    friend constexpr bool operator==(Color4b, Color4b) = default;
};

/// The nearest bytes. What lies outside 0 to 1 is clamped, and NaN gives 0.
constexpr Color4b asColor4b(const Color4d& color) {
    const auto byte = [](double c) {
        return static_cast<std::uint8_t>(c >= 1 ? 255 : c > 0 ? c * 255 + 0.5 : 0);
    };
    return {byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha)};
}

} // namespace gui_objects
