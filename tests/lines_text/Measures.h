/*
 * Splits one image row into its runs of non-white pixels, from left to right, so that a test can
 * compare where each begins and how long it is.
 */
#pragma once

#include "support/FigureTest.h"

namespace test {

/// A run of pixels that are not white.
struct Dash {
    int start, length;
    friend bool operator==(const Dash&, const Dash&) = default;
    friend void PrintTo(const Dash& dash, std::ostream* out) { *out << dash.start << '+' << dash.length; }
};

inline std::vector<Dash> dashesInRow(const gui_objects::Image& image, int y) {
    std::vector<Dash> dashes;
    for (int x = 0; x < image.getWidth(); ++x) {
        if (image.at(x, y) == white)
            continue;
        // The last dash ends short of x when white pixels came between.
        if (dashes.empty() || dashes.back().start + dashes.back().length < x)
            dashes.push_back({x, 0});
        ++dashes.back().length;
    }
    return dashes;
}

} // namespace test
