/*
 * Makes numbers, matrices, texts and arrays that mostly keep to what the caller asked for.
 * Whenever `isWild` says so, a value leaves its range or an array changes its class or shape, so
 * the bounds and sizes passed in are no promise. The array makers share `array`, which takes a
 * function for the elements and may turn to `anyArray` instead.
 */
#include "Values.h"

#include "vy/Typed.h"

#include <cfloat>
#include <climits>

namespace fuzz {

using namespace graphics::scene;

// A wild number ignores both bounds and may be NaN, infinite, denormal or a negative zero.
double Values::number(double low, double high) {
    if (!isWild())
        return dice_.within(low, high);
    const double magnitude =
        dice_.chance(0.3) ? std::pow(10, dice_.within(-3, 12))
                          : dice_.oneOf<double>({NAN, HUGE_VAL, DBL_MAX, FLT_MAX, 1e30, 1e19, INT_MAX, 65536,
                                                 1000, 1, 1e-20, FLT_TRUE_MIN, DBL_TRUE_MIN, 0});
    return dice_.chance(0.7) ? magnitude : -magnitude;
}

Point3d Values::point() {
    return {number(-1, 1), number(-1, 1), number(-1, 1)};
}

Color4b Values::color() {
    const auto byte = [&] { return static_cast<std::uint8_t>(dice_.between(0, UINT8_MAX)); };
    // 255 is listed twice, which favors opaque colors.
    return {byte(), byte(), byte(), dice_.oneOf<std::uint8_t>({0, 128, UINT8_MAX, UINT8_MAX})};
}

Rectangle2d Values::rectangle() {
    const Point3d a{number(-5, 20), number(-5, 20)}, b{number(10, 60), number(10, 60)};
    // Sorts the corners: 18 and 12 become 12 and 18. `max` takes its arguments in the opposite
    // order to `min` so that, if one number is NaN, each still lands on one edge instead of NaN on
    // both.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(b.x, a.x), std::max(b.y, a.y)};
}

// Each wild round overwrites one of the 16 elements. The final scale can mirror or stretch x, and
// a z factor of 0 flattens the matrix so that it has no inverse.
Matrix4x4d Values::matrix(Matrix4x4d sound) {
    while (isWild()) {
        const int index = dice_.between(0, 15);
        sound(index % 4, index / 4) = number(-2, 2);
    }
    return isWild() ? sound * Matrix4x4d::createScale({number(-2, 2), 1, dice_.oneOf({0.0, 1.0})}) : sound;
}

std::string Values::text() {
    using namespace std::string_literals;
    if (!isWild())
        return dice_.oneOf({"Ag", "1.5", "x y"});
    // The `s` suffix keeps the full length: "a\0b" stays 3 characters, where a plain pointer would
    // end after the first.
    return dice_.oneOf({""s, " "s, "\n"s, "a\nb\r\t"s, "a\0b"s, "\xFF\xC0"s, "<b>&$\\frac{"s,
                        "\u202Eא\u0301"s, "\U0001F600"s, std::string(3000, 'W')});
}

template <class T, class Make>
Values::Array Values::array(const Size& size, Make makeElement) {
    if (isWild() && dice_.chance())
        return anyArray(size);
    vy::ArrayPtr array = vy::zeros<T>(size);
    // Calls `makeElement` exactly once per element, on which the iterator in `strips` relies.
    for (T& element : vy::writableElements<T>(array.get()))
        element = static_cast<T>(makeElement());
    return array;
}

/// Of any class, nearly the size asked for, and full of noise.
Values::Array Values::anyArray(Size size) {
    // Needs at least two dimensions. For 3 by 12, case 3 gives 12 by 3, case 4 adds a third
    // dimension of 0 to 2, and case 6 makes the last one 0 to 13. The default keeps the size, so
    // that only class and content are off.
    switch (dice_.between(0, 9)) {
    case 0: return {};
    case 1: return vy::ArrayPtr(vyCreateCellMatrix(size[0], size[1]));
    case 2: return vy::ArrayPtr(vyCreateStructMatrix(size[0], size[1], {"field"}));
    case 3: std::swap(size[0], size[1]); break;
    case 4: size.push_back(dice_.between(0, 2)); break;
    case 5: size.front() = dice_.between(0, 5); break;
    case 6: size.back() = dice_.between(0, size.back() + 1); break;
    default: break;
    }
    const auto numeric = static_cast<vyClassID>(dice_.between(vyDOUBLE_CLASS, vyUINT64_CLASS));
    vy::ArrayPtr array(vyCreateNumericArray(
        size, dice_.oneOf({numeric, numeric, vySINGLE_CLASS, vyUINT8_CLASS, vyLOGICAL_CLASS, vyCHAR_CLASS})));
    // Fills raw bytes whatever the class, so floating-point elements can have any bit pattern.
    std::generate_n(static_cast<std::uint8_t*>(vyGetData(array.get())),
                    vyGetNumberOfElements(array.get()) * vyGetElementSize(array.get()),
                    [&] { return dice_.between(0, UINT8_MAX); });
    return array;
}

Values::Array Values::vertices(std::size_t count) {
    // Drawn once for the whole array: on the grid, coordinates round to -1, 0 or 1, so vertices
    // often coincide and shapes degenerate.
    const bool onGrid = dice_.chance(0.3);
    return array<float>({3, count}, [&] { return onGrid ? std::round(number(-1, 1)) : number(-1.3, 1.3); });
}

Values::Array Values::singles(const Size& size, double low, double high) {
    return array<float>(size, [&] { return number(low, high); });
}

Values::Array Values::doubles(const Size& size, double low, double high) {
    return array<double>(size, [&] { return number(low, high); });
}

Values::Array Values::bytes(const Size& size) {
    return array<std::uint8_t>(size, [&] { return dice_.between(0, UINT8_MAX); });
}

Values::Array Values::indices(std::size_t count, std::size_t numVertices) {
    // Indices count from 1. The `max` keeps the range valid without vertices, though index 1 then
    // refers to nothing.
    const int last = std::max<int>(numVertices, 1);
    return array<std::uint32_t>({1, count}, [&] {
        return isWild() && isWild() ? dice_.oneOf({0, last + 1, INT_MIN, -1}) : dice_.between(1, last);
    });
}

// Each entry starts a strip and the last is one past the end: for 12 vertices, {1, 5, 13} means
// strips of 4 and 8. Equal entries make an empty strip. Wild shifts come after the sorting, so
// they can break the order.
Values::Array Values::strips(std::size_t numVertices) {
    const int end = static_cast<int>(numVertices) + 1;
    std::vector<int> starts{1, end};
    while (dice_.chance())
        starts.push_back(dice_.between(1, end));
    std::ranges::sort(starts);
    auto next = starts.begin();
    return array<std::uint32_t>({1, starts.size()},
                                [&] { return *next++ + (isWild() ? dice_.between(-3, 3) : 0); });
}

Values::Array Values::strings(std::size_t count) {
    if (isWild())
        return anyArray({count, 2});
    std::vector<std::string> texts(count);
    std::ranges::generate(texts, [&] { return text(); });
    return makeStrings(texts);
}

} // namespace fuzz
