/*
 * Teaches the type repository two data types, the auto/manual mode and the bounding volume, and
 * how their values turn into arrays. A mode travels by value and needs no release; a volume
 * travels as a pointer, and each copy is a heap object that `release` deletes. The static
 * `registration` adds both during static initialization, each type before its conversions.
 */
#include "gui_objects/Geometry.h"
#include "kzutils/Property.h"
#include "vy/Typed.h"

namespace kzutils {
namespace {

using graphics::datatype::AutoManual;
using gui_objects::BoundingVolume;
using ombix::COSValue;

class AutoManualType : public ombix::COSDataType {
    COSValue getDefaultValue() const override { return AutoManual::Auto; }
    COSValue copy(const COSValue& value) const override { return value; }
    void release(const COSValue&) const override {}
    bool isEqual(const COSValue& a, const COSValue& b) const override {
        return std::any_cast<AutoManual>(a) == std::any_cast<AutoManual>(b);
    }
};

const BoundingVolume& volumeOf(const COSValue& value) {
    return *std::any_cast<const BoundingVolume*>(value);
}

class BoundingVolumeType : public ombix::COSDataType {
    // Points at a member, so this value must be copied before it may reach `release`.
    COSValue getDefaultValue() const override { return &empty_; }
    COSValue copy(const COSValue& value) const override { return new const BoundingVolume(volumeOf(value)); }
    void release(const COSValue& value) const override { delete &volumeOf(value); }
    bool isEqual(const COSValue& a, const COSValue& b) const override { return volumeOf(a) == volumeOf(b); }

    const BoundingVolume empty_{};
};

COSValue arrayToMode(const COSValue& value) {
    const auto* array = std::any_cast<const vyArray*>(value);
    const std::string word = array ? vyArrayToStdString(array) : "";
    // The match is exact: "Auto" or a null array gives an empty value, which `ombix::setProperty`
    // reports as "WrongType".
    return word == "auto" ? AutoManual::Auto : word == "manual" ? AutoManual::Manual : COSValue();
}

COSValue modeToArray(const COSValue& value) {
    return static_cast<const vyArray*>(
        vyCreateString(std::any_cast<AutoManual>(value) == AutoManual::Auto ? "auto" : "manual"));
}

/// The two corners as columns; no columns for an empty volume.
COSValue volumeToArray(const COSValue& value) {
    const auto& [min, max] = volumeOf(value);
    // Corners (0, 0, 0) and (1, 2, 3) give a 3-by-2 array whose rows are 0 1, 0 2 and 0 3.
    vy::ArrayPtr array = volumeOf(value).isEmpty()
                             ? vy::zeros<double>({3, 0})
                             : vy::makeArray<double>({3, 2}, {min.x, min.y, min.z, max.x, max.y, max.z});
    // `std::any` matches exact types only, and `getProperty` asks for a pointer to const. It also
    // takes over the array released here.
    return static_cast<const vyArray*>(array.release());
}

const struct Registration {
    Registration() {
        using Repository = ombix::COSTypeRepository;
        Repository::addType(autoManualType, std::make_unique<AutoManualType>());
        Repository::setConversion(ombix::anyType, autoManualType, arrayToMode);
        Repository::setConversion(autoManualType, ombix::anyType, modeToArray);
        Repository::addType(boundingVolumeType, std::make_unique<BoundingVolumeType>());
        Repository::setConversion(boundingVolumeType, ombix::anyType, volumeToArray);
    }
} registration;

} // namespace
} // namespace kzutils
