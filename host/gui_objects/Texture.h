#pragma once

#include "gui_objects/Color.h"

#include <span>
#include <vector>

namespace gui_objects::renderer {

/// The painter's copy of a texture image. Coordinates from 0 to 1 span it; a point takes the colour of the
/// texel that it lies in, or else of the nearest one.
class Texture {
public:
    /// The rows come in the order of rising t. Throws `std::invalid_argument` unless they are all there.
    Texture(std::span<const Color4b> texels, int width, int height);
    virtual ~Texture() = default;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    int getColumn(double s) const { return cellOf(s, width_); }
    int getRow(double t) const { return cellOf(t, height_); }
    Color4b at(int column, int row) const { return texels_[std::size_t(row) * width_ + column]; }
    Color4b sample(double s, double t) const { return at(getColumn(s), getRow(t)); }

private:
    /// NaN gives 0.
    static int cellOf(double coordinate, int count) {
        return coordinate >= 1 ? count - 1 : coordinate > 0 ? static_cast<int>(coordinate * count) : 0;
    }

    std::vector<Color4b> texels_;
    int width_;
    int height_;
};

/// A texture of one row.
class Colormap final : public Texture {
public:
    explicit Colormap(std::span<const Color4b> colors)
        : Texture(colors, static_cast<int>(colors.size()), 1) {}
};

} // namespace gui_objects::renderer
