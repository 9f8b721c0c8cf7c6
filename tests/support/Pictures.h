#pragma once

#include "gui_objects/Image.h"
#include "gui_objects/Rectangle.h"

#include <gmock/gmock.h>

namespace gui_objects {
void PrintTo(Color4b color, std::ostream* out);
}

namespace test {

inline constexpr gui_objects::Color4b white{255, 255, 255}, black{0, 0, 0};
inline constexpr gui_objects::Color4b red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

/// The largest difference in red, green or blue.
int colorDistance(gui_objects::Color4b a, gui_objects::Color4b b);

MATCHER_P2(IsNearColor, expected, tolerance, "") {
    return colorDistance(arg, expected) <= tolerance;
}

int countPixels(const gui_objects::Image& image, gui_objects::Color4b color, int tolerance = 0);
/// The least rectangle around all that is not background; its upper edges lie beyond the last pixels.
gui_objects::Rectangle2i inkBounds(const gui_objects::Image& image, gui_objects::Color4b background = white);

/// How far two pictures may differ.
struct Likeness {
    int tolerance = 0; ///< in a colour component
    int reach = 0;     ///< a pixel may find its match this far away in the other picture
    int outliers = 0;  ///< pixels that need no match at all
};

/// On failure, saves both pictures in the temporary folder and says where.
testing::AssertionResult picturesAgree(const gui_objects::Image& a, const gui_objects::Image& b,
                                       const Likeness& likeness = {});

} // namespace test
