#pragma once

#include "ombix/Object.h"

namespace kzutils {

/// A host object that others can refer to. A copy is another object, with a reference of its own.
class KZReference : public ombix::Object {
public:
    KZReference() = default;
    KZReference(const KZReference&) {}
    KZReference& operator=(const KZReference&) { return *this; }
    ~KZReference() override;

    const ombix::COSInterfacePtr& getCOSReference() const { return reference_; }

private:
    ombix::COSInterfacePtr reference_ = std::make_shared<ombix::COSInterface>(this);
};

/// The base of the objects that a user handles.
class KZHandle : public KZReference {};

} // namespace kzutils
