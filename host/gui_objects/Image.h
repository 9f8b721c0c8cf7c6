#pragma once

#include "gui_objects/Color.h"

#include <vector>

namespace gui_objects {

/// A picture whose pixels are counted from the lower left, like those of a canvas.
class Image {
public:
    Image() = default;
    Image(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height) {}

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    Color4b& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
    const Color4b& at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    friend bool operator==(const Image&, const Image&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color4b> pixels_;
};

} // namespace gui_objects
