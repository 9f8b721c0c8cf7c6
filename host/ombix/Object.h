#pragma once

#include <memory>

namespace ombix {

class COSClass;

/// The native side of a host object. Host's thread only.
class Object {
public:
    virtual ~Object() = default;
};

/// A reference to a host object. It does not keep the object alive, and it knows when the object is gone.
class COSInterface {
public:
    explicit COSInterface(Object* object, const COSClass* objectClass = nullptr)
        : object_(object), class_(objectClass) {}

    /// Null for an object that was not made through a class, and so has no properties by name.
    const COSClass* getClass() const { return class_; }

    bool isDeleted() const { return object_ == nullptr; }
    bool isBeingDeleted() const { return beingDeleted_; }
    /// Null says that the object is gone.
    void bind(Object* object) { object_ = object; }
    void markBeingDeleted() { beingDeleted_ = true; }

    /// The object's part of the given class; null when it has none or is deleted.
    template <class Part>
    Part* getPart() const {
        return dynamic_cast<Part*>(object_);
    }

private:
    Object* object_;
    const COSClass* class_;
    bool beingDeleted_ = false;
};

using COSInterfacePtr = std::shared_ptr<COSInterface>;

/// `COSInterface::getPart` for a reference that may be empty.
template <class Part>
Part* getPart(const COSInterfacePtr& reference) {
    return reference ? reference->getPart<Part>() : nullptr;
}

} // namespace ombix
