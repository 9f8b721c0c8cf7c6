/*
 * Copies a run of an array's columns or scalars into the caller's buffer, converting from whatever
 * numeric type the array holds. The colour and vector functions pass a rule for single components
 * to copyColumns, the scalar ones go to copyScalars. Both check the shape, the class and the range
 * given by offset and count before they write, so false means that the buffer is untouched. The
 * caller provides room for count values.
 */
#include "arrays/Conversions.h"

#include "services/Reports.h"
#include "vy/Typed.h"

#include <climits>

namespace kz::openscenegraph {
namespace {

constexpr int fullByte = 255;

/// The rules for one component. Each also knows the fourth component of a column of three.
template <class Out>
struct AsValue {
    static constexpr Out one = 1;
    Out operator()(auto value) const { return static_cast<Out>(value); }
};

struct AsByteColor {
    static constexpr std::uint8_t one = fullByte;
    template <class In>
    std::uint8_t operator()(In value) const {
        // Floating values count from 0 to 1 and are scaled, integers count as 0 to 255 already:
        // 0.5 gives 127.5, cut to 127, and an integer 300 gives 255.
        constexpr double scale = std::is_floating_point_v<In> ? fullByte : 1;
        const double scaled = static_cast<double>(value) * scale;
        // NaN and negative values fail the comparison and become 0, so the cast stays in range.
        return scaled > 0 ? static_cast<std::uint8_t>(std::min<double>(scaled, fullByte)) : 0;
    }
};

struct AsFloatColor {
    static constexpr float one = 1;
    template <class In>
    float operator()(In value) const {
        // Integers go through the byte rule first, so 51 gives 51 / 255 = 0.2 and 300 gives 1.
        if constexpr (std::is_floating_point_v<In>)
            return static_cast<float>(std::clamp<In>(value, 0, 1));
        else
            return static_cast<float>(AsByteColor{}(value)) / fullByte;
    }
};

struct Shape {
    std::size_t rows, columns;
};

/// One row counts as one column.
Shape shapeAsColumns(const vyArray* array) {
    const Shape shape{vyGetM(array), vyGetN(array)};
    return shape.rows == 1 ? Shape{shape.columns, 1} : shape;
}

bool fits(std::size_t count, std::size_t offset, std::size_t length) {
    // offset + count could wrap around; the subtraction cannot, once offset <= length holds.
    return offset <= length && count <= length - offset;
}

template <class Vector, class Rule>
bool copyColumns(Vector* out, const vyArray* array, std::size_t count, std::size_t offset, Rule rule) {
    constexpr std::size_t size = Vector::num_components;
    if (!array)
        return false;
    Shape shape = shapeAsColumns(array);
    // Starts again from the first dimension, so a 1 by 1 by 3 array is not turned into a column
    // either.
    if (size == 4 && vyGetNumberOfDimensions(array) != 2) // pages of an image are not a list of colours
        shape = {vyGetM(array), std::min<std::size_t>(vyGetN(array), 1)};
    if (shape.rows < 3 || shape.rows > size || !fits(count, offset, shape.columns))
        return false;

    // With three rows, column 1 after offset 2 starts at value (2 + 1) * 3 = 9, and a fourth
    // component comes from Rule::one: 255 for bytes, otherwise 1.
    return vy::visitElements(array, [&](auto values) {
        for (std::size_t column = 0; column < count; ++column)
            for (unsigned row = 0; row < size; ++row)
                out[column][row] =
                    row < shape.rows ? rule(values[(offset + column) * shape.rows + row]) : Rule::one;
    });
}

bool canBeColors(const vyArray* array) {
    return array && vyGetClassID(array) != vyINT8_CLASS;
}

template <class Out>
bool copyScalars(Out* out, const vyArray* array, std::size_t count, std::size_t offset) {
    if (!array)
        return false;
    const bool byColumns = vyGetNumberOfDimensions(array) == 2 && vyGetN(array) != 1;
    // 1 by 5 and 5 by 1 both have length 5. The minimum covers 0 by 5, where N is 5 but there are
    // no elements for subspan to reach.
    const std::size_t length =
        std::min(byColumns ? vyGetN(array) : vyGetM(array), vyGetNumberOfElements(array));
    return fits(count, offset, length) && vy::visitElements(array, [&](auto values) {
               std::ranges::transform(values.subspan(offset, count), out, AsValue<Out>{});
           });
}

} // namespace

bool copyColorsToVec4f(osg::Vec4f* out, const vyArray* array, std::size_t count, std::size_t offset) {
    return canBeColors(array) && copyColumns(out, array, count, offset, AsFloatColor{});
}

bool copyColorsToVec4ub(osg::Vec4ub* out, const vyArray* array, std::size_t count, std::size_t offset) {
    return canBeColors(array) && copyColumns(out, array, count, offset, AsByteColor{});
}

bool copyValuesToVec4f(osg::Vec4f* out, const vyArray* array, std::size_t count, std::size_t offset) {
    return copyColumns(out, array, count, offset, AsValue<float>{});
}

bool copyValuesToVec3f(osg::Vec3f* out, const vyArray* array, std::size_t count, std::size_t offset) {
    return copyColumns(out, array, count, offset, AsValue<float>{});
}

bool copyValuesToFloat(float* out, const vyArray* array, std::size_t count, std::size_t offset) {
    return copyScalars(out, array, count, offset);
}

bool copyValuesToDouble(double* out, const vyArray* array, std::size_t count, std::size_t offset) {
    return copyScalars(out, array, count, offset);
}

int checkedIntCast(std::size_t count) {
    if (count <= INT_MAX)
        return static_cast<int>(count);
    vyErrMsg(vyERROR_INTEGER_OVERFLOW);
    return 0;
}

} // namespace kz::openscenegraph
