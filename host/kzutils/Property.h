#pragma once

#include "ombix/Types.h"
#include "vy/Array.h"

#include <utility>

namespace graphics::datatype {

/// Whether a property still has the value that the system chose for it, or one that a user set.
enum class AutoManual : std::uint8_t { Auto = 0, Manual = 1 };
/// On whose behalf a setter acts. Only the public makes a property manual.
enum class ClientEnum { Private = 0, Public = 1 };

} // namespace graphics::datatype

namespace kzutils {

/// The graphics system's own data types, held as `AutoManual` and `const gui_objects::BoundingVolume*`.
inline constexpr const char* autoManualType = "korvax.graphics.datatype.AutoManual";
inline constexpr const char* boundingVolumeType = "korvax.graphics.datatype.BoundingVolume";

/// The data type of a field, and the form in which its values travel.
template <class Value>
struct FieldTraits;

template <>
struct FieldTraits<const vyArray*> {
    static constexpr const char* dataType = ombix::anyType;
    using Carried = const vyArray*;
};
template <>
struct FieldTraits<const char*> {
    static constexpr const char* dataType = ombix::asciiStringType;
    using Carried = const char*;
};
template <>
struct FieldTraits<float> {
    static constexpr const char* dataType = ombix::singleScalarType;
    using Carried = double;
};

/// The field behind a user property: its mode, and a value that it owns through the value's data type.
template <class Value>
class Property {
public:
    static ombix::COSValue carry(Value value) { return Carried{value}; }

    Property() = default;
    Property(const Property& other) { *this = other; }
    Property& operator=(const Property& other) {
        store(carry(other.value_));
        mode = other.mode;
        return *this;
    }
    ~Property() { type().release(carry(value_)); }

    Value get() const { return value_; }

    /// Keeps a copy. If that fails, the value stays.
    void store(const ombix::COSValue& value) {
        const auto copy = static_cast<Value>(std::any_cast<Carried>(type().copy(value)));
        type().release(carry(std::exchange(value_, copy)));
    }

    graphics::datatype::AutoManual mode = graphics::datatype::AutoManual::Auto;

private:
    using Carried = typename FieldTraits<Value>::Carried;

    static const ombix::COSDataType& type() {
        return *ombix::COSTypeRepository::getType(FieldTraits<Value>::dataType);
    }

    Value value_{};
};

} // namespace kzutils
