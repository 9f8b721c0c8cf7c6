/*
 * Makes and caches the defaults of properties, turns a mode manual after its property is set, and
 * runs the public constructor.
 */
#include "kzutils/PropInfos.h"

#include "services/Reports.h"

namespace kzutils {
namespace {

struct BadInitialValueException : std::exception {};

[[noreturn]] void raiseBadInitialValue(const std::string& propertyName) {
    matrix::detail::do_legacy_vy_error(
        fl::except::Exception<fl::except::Key<"KORVAX:kz", "BadInitialValue">>(propertyName));
}

} // namespace

PropInfoBase::PropInfoBase(const std::string& name, const std::string& dataType, unsigned flags,
                           ombix::MemberAccess setAccess)
    : COSPropInfo({.name = name,
                   .dataType = dataType,
                   .setAccess = setAccess,
                   .flags = flags,
                   .text = name + " PropInfo"}) {}

ombix::COSValue DefaultingPropInfo::getDefaultValue() const {
    try {
        // `makeDefault` runs before the cache is filled, so a throw leaves it empty for the next
        // request.
        if (!default_)
            default_.emplace(getDataType(), makeDefault());
    } catch (...) {
        raiseBadInitialValue(getName());
    }
    return default_->get();
}

ombix::COSValue DefaultingPropInfo::makeDefault() const {
    // Copied, since the type may return an object of its own, as `BoundingVolumeType` does, which
    // must not be released.
    if (!defaultText_)
        return getDataType().copy(getDataType().getDefaultValue());
    const auto convert = ombix::COSTypeRepository::getConversion(ombix::asciiStringType, describe().dataType);
    ombix::COSValue value = convert ? convert(defaultText_) : ombix::COSValue();
    if (!value.has_value())
        throw BadInitialValueException();
    return value;
}

// Runs only after `set` has succeeded, so a value that the check refuses leaves the mode alone.
// Going manual does not call `doPostSet`, so the owner is not told twice of one change.
void DependentPropInfo::afterSet(const ombix::COSInterface& object) const {
    ombix::setProperty(object, mode_, graphics::datatype::AutoManual::Manual, ombix::COSGetPublicClient());
}

void ObjectCtorMI::invoke(const ombix::COSClient* caller, std::span<const ombix::COSInterfacePtr> outputs,
                          std::span<const vyArray* const> inputs) const {
    auto* object = outputs.empty() ? nullptr : ombix::getPart<KZHandle>(outputs[0]);
    if (!object)
        return;
    // The pairs go between the two hooks: they override what `Setup` has set, and
    // `CreationComplete` finds them in place.
    object->Setup(outputs[0]);
    KZHandle::setPVPairs(caller, *outputs[0], inputs);
    object->CreationComplete(outputs[0]);
}

} // namespace kzutils
