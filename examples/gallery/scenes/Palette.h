#pragma once

#include "graphics/Scene.h"

#include <algorithm>
#include <span>

/// The colours that the scenes share.
namespace gallery::palette {

using gui_objects::Color4b;

inline constexpr Color4b paper{250, 248, 243}, mist{226, 228, 230}, slate{112, 122, 138}, ink{30, 36, 52};
inline constexpr Color4b navy{38, 70, 130}, sky{84, 160, 214}, teal{28, 150, 142}, leaf{122, 178, 84};
inline constexpr Color4b gold{242, 186, 62}, coral{234, 104, 76}, plum{134, 66, 134};

/// A ramp runs through its colours at even steps. These two grow steadily lighter.
using Ramp = std::span<const Color4b>;
inline constexpr Color4b lagoon[] = {
    {22, 34, 78}, {26, 88, 138}, {30, 148, 150}, {138, 200, 150}, {250, 238, 176}};
inline constexpr Color4b ember[] = {
    {36, 22, 62}, {112, 40, 104}, {204, 72, 86}, {246, 152, 70}, {254, 236, 170}};
/// For values on both sides of a middle.
inline constexpr Color4b tide[] = {navy, sky, {246, 242, 230}, {244, 164, 92}, {184, 52, 58}};

constexpr Color4b withAlpha(Color4b color, std::uint8_t alpha) {
    return {color.red, color.green, color.blue, alpha};
}

/// The colour a share of the way from one to the other.
constexpr Color4b mix(Color4b from, Color4b to, double share) {
    const auto part = [share](double a, double b) { return (a + (b - a) * share) / 255; };
    return gui_objects::asColor4b({part(from.red, to.red), part(from.green, to.green),
                                   part(from.blue, to.blue), part(from.alpha, to.alpha)});
}

/// The colour at a place from 0 to 1.
constexpr Color4b sample(Ramp ramp, double place) {
    const double position = std::clamp(place, 0.0, 1.0) * (ramp.size() - 1);
    const std::size_t below = std::min<std::size_t>(position, ramp.size() - 2);
    return mix(ramp[below], ramp[below + 1], position - below);
}

inline std::shared_ptr<const graphics::scene::Texture> makeColormap(Ramp ramp, int size = 256) {
    std::vector<Color4b> colors;
    for (int i = 0; i < size; ++i)
        colors.push_back(sample(ramp, i / (size - 1.0)));
    return std::make_shared<graphics::scene::Texture>(graphics::datatype::makeColors(colors));
}

} // namespace gallery::palette
