#pragma once

#include "java/javlink/Environment.h"
#include "kzcore/Exceptions.h"

// The host's way into Java, for any thread. Whatever Java throws is cleared there and thrown again as a
// `JavaException`.

namespace javlink {

using JavaException = kz::KeyedException<"KORVAX:javlink", "JavaException">;
using JavaUnavailableException = kz::KeyedException<"KORVAX:javlink", "JavaUnavailable">;

using Arguments = std::initializer_list<Argument>;

/// An address as a Java `long`, and back.
inline std::int64_t toHandle(const void* address) {
    return reinterpret_cast<std::intptr_t>(address);
}
template <class T>
T* fromHandle(std::int64_t handle) {
    return reinterpret_cast<T*>(handle);
}

/// Like `GetJNIEnvR`, but throws `JavaUnavailableException`.
Environment& getEnvironment();

} // namespace javlink

/// The Java environment, with the calling thread attached to it; null when Java is not to be had. The first
/// call starts the virtual machine, and says on standard error why it could not.
javlink::Environment* GetJNIEnvR();

/// The look-ups give null for what is absent. A class that is absent is named on standard error once, with
/// the class path in which it was looked for.
jdraw::JClass xrjFindClass(std::string_view dottedName);
jdraw::JClass xrjGetObjectClass(javlink::Object* object);
javlink::Member xrjGetConstructor(javlink::Class* owner, const char* signature);
javlink::Member xrjGetMethod(javlink::Class* owner, const char* name, const char* signature);
javlink::Member xrjGetStaticMethod(javlink::Class* owner, const char* name, const char* signature);
javlink::Member xrjGetField(javlink::Class* owner, const char* name, const char* signature);
javlink::Member xrjGetStaticField(javlink::Class* owner, const char* name, const char* signature);

/// The target of a constructor or a static method is its class. A constructor gives a `jdraw::JObject`.
template <class Result = void>
Result xrjCall(javlink::Object* target, javlink::Member method, javlink::Arguments arguments = {}) {
    javlink::Result result = javlink::getEnvironment().call(target, method, arguments);
    if constexpr (!std::is_void_v<Result>)
        return std::get<Result>(std::move(result));
}

void xrjSetBooleanField(javlink::Object* target, javlink::Member field, bool value);
std::int32_t xrjGetStaticIntField(javlink::Class* owner, javlink::Member field);

/// Between these two the thread must neither call Java nor wait.
void* xrjGetPrimitiveArrayCritical(javlink::Object* array);
void xrjReleasePrimitiveArrayCritical(javlink::Object* array, void* elements);

namespace javlink {

/// Pins a Java array of `Element` while `read` looks at it, as a span.
template <class Element>
auto readArray(const jdraw::JObject& array, const auto& read) {
    const std::size_t length = getEnvironment().getArrayLength(array.get());
    const auto unpin = [&](void* elements) { xrjReleasePrimitiveArrayCritical(array.get(), elements); };
    const std::unique_ptr<void, decltype(unpin)> pinned(xrjGetPrimitiveArrayCritical(array.get()), unpin);
    return read(std::span(static_cast<const Element*>(pinned.get()), length));
}

} // namespace javlink
