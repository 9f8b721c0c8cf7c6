#pragma once

#include "ombix/Object.h"
#include "vy/Array.h"

namespace ombix {
class COSClient;
}

namespace kzutils {

/// A host object that others can refer to. A copy is another object, with a reference of its own.
class KZReference : public ombix::Object {
public:
    KZReference() = default;
    KZReference(const KZReference&) {}
    KZReference& operator=(const KZReference&) { return *this; }
    ~KZReference() override;

    const ombix::COSInterfacePtr& getCOSReference() const { return reference_; }
    /// For a class that has just made the object.
    void setCOSReference(ombix::COSInterfacePtr reference);

private:
    ombix::COSInterfacePtr reference_ = std::make_shared<ombix::COSInterface>(this);
};

/// What each part of an object is told while the object is made through its class, in this order.
class LifecycleHooks {
public:
    virtual ~LifecycleHooks() = default;
    /// These two come again with each reset.
    virtual void ApplyingDefaults(const ombix::COSInterfacePtr&) {}
    virtual void DefaultsApplied(const ombix::COSInterfacePtr&, bool /*isNew*/) {}
    virtual void Setup(const ombix::COSInterfacePtr&) {}
    /// One of these two ends it, after the constructor's properties.
    virtual void CreationComplete(const ombix::COSInterfacePtr&) {}
    virtual void SetupFailed(const ombix::COSInterfacePtr&) {}
};

/// The base of the objects that a user handles.
class KZHandle : public KZReference, public LifecycleHooks {
public:
    /// The inputs are names and values in turn.
    static void setPVPairs(const ombix::COSClient* client, const ombix::COSInterface& object,
                           std::span<const vyArray* const> inputs);

    /// Gives every property that a user can set the default of its class.
    void applyClassDefaults(bool isNew);
    virtual void doReset(const ombix::COSInterfacePtr&) { applyClassDefaults(false); }

    /// Such a property holds a child object, and so survives a reset.
    virtual bool isChildProperty(std::string_view) const { return false; }
    /// Null for an object without a class.
    virtual const ombix::COSClient* getPrivateClient() const { return nullptr; }
};

} // namespace kzutils
