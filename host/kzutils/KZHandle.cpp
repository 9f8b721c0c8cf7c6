/*
 * Ties an object to its reference and fills its properties, from name and value pairs or from the
 * defaults of its class. Both ways go through `ombix::setProperty`, so its access check and
 * `afterSet` apply to them.
 */
#include "kzutils/KZHandle.h"

#include "ombix/Class.h"
#include "services/Exceptions.h"

namespace kzutils {

KZReference::~KZReference() {
    reference_->bind(nullptr);
}

void KZReference::setCOSReference(ombix::COSInterfacePtr reference) {
    // Others may still hold the former reference, so it must stop pointing here before it is let
    // go.
    reference_->bind(nullptr);
    reference_ = std::move(reference);
    reference_->bind(this);
}

void KZHandle::setPVPairs(const ombix::COSClient* client, const ombix::COSInterface& object,
                          std::span<const vyArray* const> inputs) {
    // Pairs are set as they are read: with three inputs, the first pair takes effect before
    // "BadPairs" is thrown.
    for (; !inputs.empty(); inputs = inputs.subspan(2)) {
        if (inputs.size() < 2 || !inputs[0] || vyGetClassID(inputs[0]) != vyCHAR_CLASS)
            throw fl::except::Exception<fl::except::Key<"KORVAX:ombix", "BadPairs">>();
        ombix::setProperty(object, vyArrayToStdString(inputs[0]), inputs[1], client);
    }
}

void KZHandle::applyClassDefaults(bool isNew) {
    const ombix::COSInterfacePtr& self = getCOSReference();
    ApplyingDefaults(self);
    if (const ombix::COSClass* own = self->getClass()) {
        for (const auto& property : own->getProperties()) {
            const ombix::COSPropInfo::Description& about = property->describe();
            // Setting a `DependentPropInfo` here would make its mode manual through `afterSet`.
            const bool holdsValue = !(about.flags & ombix::COSPropInfo::dependentFlag);
            if (holdsValue && about.setAccess == ombix::MemberAccess::Public && !isChildProperty(about.name))
                ombix::setProperty(*self, *property, property->getDefaultValue(), getPrivateClient());
        }
    }
    DefaultsApplied(self, isNew);
}

} // namespace kzutils
