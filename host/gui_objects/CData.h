#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace gui_objects {

/// An RGB image in the layout of a host array of height x width x 3: three planes, each column by column
/// from the top left.
class CData {
public:
    CData() = default;
    CData(std::size_t width, std::size_t height)
        : width_(width), height_(height), bytes_(3 * width * height) {}

    std::size_t getWidth() const { return width_; }
    std::size_t getHeight() const { return height_; }
    std::span<std::uint8_t> getData() { return bytes_; }
    std::span<const std::uint8_t> getData() const { return bytes_; }

    /// One line: the width, the height and every byte, in decimal.
    void serialize(std::ostream& out) const;
    /// Leaves the image empty, and the stream failed, when the text does not hold a whole image.
    void unserialize(std::istream& in);

    friend bool operator==(const CData&, const CData&) = default;

private:
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace gui_objects
