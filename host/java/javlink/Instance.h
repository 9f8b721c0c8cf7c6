#pragma once

#include "java/javlink/Javlink.h"

/// Shorthands for the host's own Java classes, which come with it: a missing one is a `JavaException` like
/// any other.
namespace javlink {

jdraw::JObject construct(const char* className, const char* signature, Arguments arguments);
Member findMethod(Object* object, const char* name, const char* signature);

template <class Result = void>
Result callMethod(Object* object, const char* name, const char* signature, Arguments arguments = {}) {
    return xrjCall<Result>(object, findMethod(object, name, signature), arguments);
}

} // namespace javlink
