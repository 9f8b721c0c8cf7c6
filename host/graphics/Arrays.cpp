/*
 * Copies plain C++ vectors into the host arrays that array properties hold. Items with several
 * components go through `fromColumns`, which lays them out one after another; flat lists and text
 * are handed straight to the array library.
 */
#include "graphics/Arrays.h"

#include "kzcore/DebugLogger.h"
#include "vy/Typed.h"

namespace graphics::datatype {
namespace {

/// An array whose columns are the items, each taken apart by `components`.
template <class Element, class Item, class Components>
ArrayBase fromColumns(const std::vector<std::size_t>& dimensions, const std::vector<Item>& items,
                      Components components) {
    // The dimensions after the first count the items together: an image of 4 x 2 x 3 needs 6
    // pixels.
    vy::ArrayPtr array = vy::zeros<Element>(dimensions);
    if (vyGetN(array.get()) != items.size())
        throw std::invalid_argument("The values do not fill the array");
    // Only the number of items has been checked, so `components` must yield exactly as many values
    // as the array has rows, or the writing would leave the array or shift later columns.
    auto out = vy::writableElements<Element>(array.get()).begin();
    for (const Item& item : items)
        for (const auto component : components(item))
            *out++ = static_cast<Element>(component);
    return array;
}

// This order becomes the order of the four rows.
std::array<std::uint8_t, 4> bytesOf(gui_objects::Color4b color) {
    return {color.red, color.green, color.blue, color.alpha};
}

} // namespace

ArrayBase makeVectors(const std::vector<gui_objects::Vector3d>& vectors) {
    return fromColumns<float>({3, vectors.size()}, vectors, [](auto& v) {
        return std::array{v.x, v.y, v.z};
    });
}

ArrayBase makeColors(const std::vector<gui_objects::Color4b>& colors) {
    return fromColumns<std::uint8_t>({4, colors.size()}, colors, bytesOf);
}

ArrayBase makeImage(std::size_t width, std::size_t height, const std::vector<gui_objects::Color4b>& pixels) {
    // Width comes before height, so pixels run along a row first: with a width of 4, the pixel at
    // x = 1, y = 2 is item 9, counted from 0.
    return fromColumns<std::uint8_t>({4, width, height}, pixels, bytesOf);
}

ArrayBase makeIndices(const std::vector<std::uint32_t>& indices) {
    return vy::makeArray({1, indices.size()}, indices);
}

ArrayBase makeScalars(const std::vector<float>& values) {
    return vy::makeArray({1, values.size()}, values);
}

ArrayBase makeTexCoords(const std::vector<std::array<float, 2>>& coordinates) {
    return fromColumns<float>({2, coordinates.size()}, coordinates, [](auto& pair) { return pair; });
}

ArrayBase makeNumbers(const std::vector<double>& values) {
    return vy::makeArray({1, values.size()}, values);
}

ArrayBase makeString(std::string_view utf8) {
    return vy::ArrayPtr(vyCreateString(utf8));
}

ArrayBase makeStrings(const std::vector<std::string>& utf8) {
    return kz::io_utils::convertStringsToCellArray(utf8);
}

} // namespace graphics::datatype
