#pragma once

#include <memory>

namespace ombix {

/// The native side of a host object. Host's thread only.
class Object {
public:
    virtual ~Object() = default;
};

/// A reference to a host object. It does not keep the object alive, and it knows when the object is gone.
class COSInterface {
public:
    explicit COSInterface(Object* object) : object_(object) {}

    bool isDeleted() const { return object_ == nullptr; }
    void markDeleted() { object_ = nullptr; }

    /// The object's part of the given class; null when it has none or is deleted.
    template <class Part>
    Part* getPart() const {
        return dynamic_cast<Part*>(object_);
    }

private:
    Object* object_;
};

using COSInterfacePtr = std::shared_ptr<COSInterface>;

/// `COSInterface::getPart` for a reference that may be empty.
template <class Part>
Part* getPart(const COSInterfacePtr& reference) {
    return reference ? reference->getPart<Part>() : nullptr;
}

} // namespace ombix
