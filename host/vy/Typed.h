#pragma once

#include "vy/Array.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

/// Numeric arrays seen through their C++ element types.
namespace vy {

namespace detail {
template <class... Types>
struct TypeList {
    template <class T>
    static constexpr int indexOf() {
        int index = 0;
        (void)((!std::is_same_v<T, Types> && ++index) && ...);
        return index;
    }
    template <class Visitor>
    static bool visit(int index, Visitor& visitor) {
        return ((indexOf<Types>() == index && (visitor(std::type_identity<Types>{}), true)) || ...);
    }
};
/// In the order of the class numbers.
using NumericTypes = TypeList<double, float, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                              std::int32_t, std::uint32_t, std::int64_t, std::uint64_t>;
} // namespace detail

template <class T>
inline constexpr auto classOf = static_cast<vyClassID>(vyDOUBLE_CLASS + detail::NumericTypes::indexOf<T>());

/// The elements in storage order; empty when the array is null or holds another type.
template <class T>
std::span<const T> elements(const vyArray* array) {
    if (!array || vyGetClassID(array) != classOf<T>)
        return {};
    return {static_cast<const T*>(vyGetData(array)), vyGetNumberOfElements(array)};
}

template <class T>
std::span<T> writableElements(vyArray* array) {
    const std::span<const T> values = elements<T>(array);
    return {const_cast<T*>(values.data()), values.size()};
}

/// Calls the visitor with the elements as a span of their own type. False when the array is not numeric.
template <class Visitor>
bool visitElements(const vyArray* array, Visitor&& visitor) {
    auto withType = [&]<class T>(std::type_identity<T>) { visitor(elements<T>(array)); };
    return detail::NumericTypes::visit(vyGetClassID(array) - vyDOUBLE_CLASS, withType);
}

template <class T>
ArrayPtr zeros(const std::vector<std::size_t>& dimensions) {
    return ArrayPtr(vyCreateNumericArray(dimensions, classOf<T>));
}

/// The values come in storage order.
template <class T>
ArrayPtr makeArray(const std::vector<std::size_t>& dimensions, const std::vector<T>& values) {
    ArrayPtr array = zeros<T>(dimensions);
    if (values.size() != vyGetNumberOfElements(array.get()))
        throw std::invalid_argument("The values do not fill the array");
    std::ranges::copy(values, writableElements<T>(array.get()).begin());
    return array;
}

} // namespace vy
