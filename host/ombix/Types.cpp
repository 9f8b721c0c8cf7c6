/*
 * Keeps the process's table of data types and of the conversions between them, with three types
 * built in. A value travels as a `COSValue` that must hold exactly the C++ type its data type
 * names; the helpers at the top wrap arrays and texts that way and read them back. `copy` and the
 * conversions give new arrays and texts, which go back through `release` of the type that the
 * result belongs to. A conversion without a result gives an empty value, which is not the same as
 * a null array or a null text.
 */
#include "ombix/Types.h"

#include "vy/Typed.h"

#include <charconv>
#include <cstring>
#include <map>

namespace ombix {
namespace {

// `std::any_cast` wants the exact type, so an empty value throws `std::bad_any_cast`. An empty
// conversion result must be caught before it reaches `AnyType`, whose `release` also reads the
// value through here.
const vyArray* arrayOf(const COSValue& value) {
    return std::any_cast<const vyArray*>(value);
}

// Reads a null text as an empty one, so the two compare equal and convert alike.
std::string_view textOf(const COSValue& value) {
    const char* text = std::any_cast<const char*>(value);
    return text ? text : "";
}

// The cast fixes the held type to `const vyArray*`; a plain `vyArray*` would make `arrayOf` throw.
COSValue ownedArray(vyArray* array) {
    return static_cast<const vyArray*>(array);
}

COSValue ownedText(std::string_view text) {
    // The parentheses zero the buffer, so the extra byte ends the text: "abc" takes four bytes.
    // `AsciiStringType::release` matches this `new[]`.
    char* copy = new char[text.size() + 1]();
    text.copy(copy, text.size());
    return static_cast<const char*>(copy);
}

COSValue shareArray(const COSValue& value) {
    return ownedArray(arrayOf(value) ? vyCreateSharedDataCopy(arrayOf(value)) : nullptr);
}

class AnyType : public COSDataType {
    COSValue getDefaultValue() const override { return ownedArray(nullptr); }
    COSValue copy(const COSValue& value) const override { return shareArray(value); }
    void release(const COSValue& value) const override {
        vyDestroyArray(const_cast<vyArray*>(arrayOf(value)));
    }

    /// Cells and structures are not looked into, and count as different.
    bool isEqual(const COSValue& first, const COSValue& second) const override {
        const vyArray *a = arrayOf(first), *b = arrayOf(second);
        if (!a || !b)
            return a == b;
        // Equal bytes are not enough: a 2 x 3 and a 3 x 2 array can hold the same six values.
        if (vyGetClassID(a) != vyGetClassID(b) || vyGetElementSize(a) == 0 ||
            !std::ranges::equal(vyGetDimensions(a), vyGetDimensions(b)))
            return false;
        const std::size_t size = vyGetNumberOfElements(a) * vyGetElementSize(a);
        // Compares bits rather than numbers: 0.0 and -0.0 differ, while two NaNs with the same
        // bits are equal.
        return size == 0 || std::memcmp(vyGetData(a), vyGetData(b), size) == 0;
    }
};

class AsciiStringType : public COSDataType {
    // A literal, so it must not go to `release`, which would `delete[]` it.
    COSValue getDefaultValue() const override { return ""; }
    COSValue copy(const COSValue& value) const override {
        return std::any_cast<const char*>(value) ? ownedText(textOf(value)) : value;
    }
    void release(const COSValue& value) const override { delete[] std::any_cast<const char*>(value); }
    bool isEqual(const COSValue& a, const COSValue& b) const override { return textOf(a) == textOf(b); }
};

class SingleScalarType : public COSDataType {
    COSValue getDefaultValue() const override { return 0.0; }
    COSValue copy(const COSValue& value) const override {
        // Goes through float, so 16777217 comes back as 16777216.
        return double{static_cast<float>(std::any_cast<double>(value))};
    }
    void release(const COSValue&) const override {}
    bool isEqual(const COSValue& a, const COSValue& b) const override {
        // Both sides are rounded first, so the double 0.1 equals a 0.1 that was stored as float.
        // NaN equals nothing, not even itself.
        return std::any_cast<double>(copy(a)) == std::any_cast<double>(copy(b));
    }
};

COSValue arrayToText(const COSValue& value) {
    if (!arrayOf(value) || vyGetClassID(arrayOf(value)) != vyCHAR_CLASS)
        return {};
    return ownedText(vyArrayToStdString(arrayOf(value)));
}

COSValue textToArray(const COSValue& value) {
    return ownedArray(vyCreateString(textOf(value)));
}

COSValue arrayToScalar(const COSValue& value) {
    COSValue scalar;
    // Anything but exactly one element leaves `scalar` empty. The number is not rounded here;
    // `SingleScalarType::copy` does that.
    if (arrayOf(value) && vyGetNumberOfElements(arrayOf(value)) == 1)
        vy::visitElements(arrayOf(value), [&](auto numbers) { scalar = static_cast<double>(numbers[0]); });
    return scalar;
}

COSValue scalarToArray(const COSValue& value) {
    // `release` ends the smart pointer's ownership, so the array is now the caller's.
    return ownedArray(
        vy::makeArray<float>({1}, {static_cast<float>(std::any_cast<double>(value))}).release());
}

COSValue textToScalar(const COSValue& value) {
    const std::string_view text = textOf(value);
    double number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text must be a number: "1.5" gives 1.5, but "1.5 cm", " 1.5", "+1.5" and an empty
    // text give an empty value.
    return error == std::errc() && end == text.end() ? number : COSValue();
}

struct Repository {
    Repository() {
        types[anyType] = std::make_unique<AnyType>();
        types[asciiStringType] = std::make_unique<AsciiStringType>();
        types[singleScalarType] = std::make_unique<SingleScalarType>();
    }

    std::map<std::string, std::unique_ptr<COSDataType>> types;
    // A pair that is not listed has no conversion until one is set, such as a scalar to a text or
    // a text to itself.
    std::map<std::pair<std::string, std::string>, COSTypeRepository::Conversion> conversions{
        {{anyType, anyType}, shareArray},
        {{anyType, asciiStringType}, arrayToText},
        {{anyType, singleScalarType}, arrayToScalar},
        {{asciiStringType, anyType}, textToArray},
        {{asciiStringType, singleScalarType}, textToScalar},
        {{singleScalarType, anyType}, scalarToArray},
    };
};

/// Never destroyed: objects that die at exit still release their values.
Repository& repository() {
    static Repository& instance = *new Repository;
    return instance;
}

} // namespace

const COSDataType* COSTypeRepository::getType(const std::string& name) {
    const auto found = repository().types.find(name);
    return found != repository().types.end() ? found->second.get() : nullptr;
}

COSTypeRepository::Conversion COSTypeRepository::getConversion(const std::string& from,
                                                               const std::string& to) {
    const auto found = repository().conversions.find({from, to});
    return found != repository().conversions.end() ? found->second : nullptr;
}

void COSTypeRepository::addType(const std::string& name, std::unique_ptr<COSDataType> type) {
    // The first type of a name holds, so a pointer that `getType` has given out stays valid.
    repository().types.try_emplace(name, std::move(type));
}

void COSTypeRepository::setConversion(const std::string& from, const std::string& to, Conversion conversion) {
    // Replaces an earlier conversion, unlike `addType`. A stored null reads in `getConversion`
    // like a pair that is not there.
    repository().conversions[{from, to}] = conversion;
}

} // namespace ombix
