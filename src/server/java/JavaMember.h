#pragma once

#include "scene/JavaLookup.h"

namespace kz::openscenegraph {

/// A method or field of Java objects of one class, looked up at its first use. The look-up throws
/// `ClassNotFoundException` or `MethodNotFoundException`.
class JavaMember {
public:
    JavaMember(const char* name, const char* signature) : name_(name), signature_(signature) {}

    /// Does nothing without an object, and then gives zero or null.
    template <class Result = void>
    Result call(const jdraw::JObject& object, javlink::Arguments arguments = {}) {
        return object ? xrjCall<Result>(object.get(), find(object, xrjGetMethod), arguments) : Result();
    }

    /// Does nothing without an object.
    void set(const jdraw::JObject& object, bool value) {
        if (object)
            xrjSetBooleanField(object.get(), find(object, xrjGetField), value);
    }

private:
    javlink::Member find(const jdraw::JObject& object, decltype(xrjGetMethod)& lookUp) {
        if (!id_)
            id_ = require(lookUp(require(xrjGetObjectClass(object.get())).get(), name_, signature_));
        return id_;
    }

    const char* name_;
    const char* signature_;
    javlink::Member id_;
};

} // namespace kz::openscenegraph
