#pragma once

#include "gui_objects/Color.h"
#include "gui_objects/Geometry.h"
#include "vy/Array.h"

#include <array>
#include <vector>

namespace graphics::datatype {

/// The value of an array property: a host array that copies of the value share, or nothing. The array must
/// not change while a scene object holds it, because the renderer reads it in place.
class ArrayBase {
public:
    ArrayBase() = default;
    ArrayBase(vy::ArrayPtr array) : array_(std::move(array)) {}

    const vyArray* getPtr() const { return array_.get(); }
    bool isEmpty() const { return !array_ || vyGetNumberOfElements(getPtr()) == 0; }

    /// 3 x N, of any class.
    bool isVertexData() const { return array_ && vy::hasRows(getPtr(), 3); }
    /// 1 x N single: places in a colormap, from 0 to 1.
    bool isColormapped() const {
        return array_ && vy::hasRows(getPtr(), 1) && vyGetClassID(getPtr()) == vySINGLE_CLASS;
    }

private:
    std::shared_ptr<const vyArray> array_;
};

using PrimitiveVertexData = ArrayBase;
using PrimitiveColorData = ArrayBase;

/// 3 x N single: positions or normals.
ArrayBase makeVectors(const std::vector<gui_objects::Vector3d>& vectors);
/// 4 x N uint8: colours or a colormap.
ArrayBase makeColors(const std::vector<gui_objects::Color4b>& colors);
/// 4 x width x height uint8, the bottom row first.
ArrayBase makeImage(std::size_t width, std::size_t height, const std::vector<gui_objects::Color4b>& pixels);
/// 1 x N uint32, counted from 1: vertex indices or strip data.
ArrayBase makeIndices(const std::vector<std::uint32_t>& indices);
/// 1 x N single: places in a colormap.
ArrayBase makeScalars(const std::vector<float>& values);
/// 2 x N single.
ArrayBase makeTexCoords(const std::vector<std::array<float, 2>>& coordinates);
/// 1 x N double.
ArrayBase makeNumbers(const std::vector<double>& values);
/// A character array.
ArrayBase makeString(std::string_view utf8);
/// A column of cells, each a character array.
ArrayBase makeStrings(const std::vector<std::string>& utf8);

} // namespace graphics::datatype
