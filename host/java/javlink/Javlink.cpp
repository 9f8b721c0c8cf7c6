/*
 * Gives the rest of the host plain functions that fetch the one environment of the process, attach
 * the calling thread and pass the request on. Without Java the `xrj` functions throw through
 * `getEnvironment`, while `GetJNIEnvR` gives null and the destruction of a reference does nothing.
 */
#include "java/javlink/Javlink.h"

#include "services/Java.h"

using javlink::Class;
using javlink::getEnvironment;
using javlink::Member;
using javlink::Object;

#ifdef VANTOR_WITHOUT_JNI
javlink::Environment* javlink::startVirtualMachine() {
    return nullptr;
}
#endif

javlink::Environment* GetJNIEnvR() {
    // A static is initialized once, even when threads race to get here, so a start that gave null
    // is remembered and not tried again.
    static javlink::Environment* const environment =
        svIsJavaEnabled() ? javlink::startVirtualMachine() : nullptr;
    // Asked on each call, because the environment is shared but attachment belongs to the single
    // thread.
    return environment && environment->attachThread() ? environment : nullptr;
}

javlink::Environment& javlink::getEnvironment() {
    Environment* environment = GetJNIEnvR();
    if (!environment)
        throw JavaUnavailableException();
    return *environment;
}

void jdraw::JObjectDtor::destroy(Object* reference) noexcept {
    // `getEnvironment` would not do here: an exception leaving a `noexcept` function ends the
    // process.
    if (javlink::Environment* environment = GetJNIEnvR())
        environment->release(reference);
}

jdraw::JClass xrjFindClass(std::string_view dottedName) {
    return getEnvironment().findClass(dottedName);
}

jdraw::JClass xrjGetObjectClass(Object* object) {
    return getEnvironment().getObjectClass(object);
}

Member xrjGetConstructor(Class* owner, const char* signature) {
    // JNI knows constructors by the name `<init>`, with a signature that ends in `V`.
    return getEnvironment().findMember(owner, Member::Kind::Constructor, "<init>", signature);
}

Member xrjGetMethod(Class* owner, const char* name, const char* signature) {
    return getEnvironment().findMember(owner, Member::Kind::Method, name, signature);
}

Member xrjGetStaticMethod(Class* owner, const char* name, const char* signature) {
    return getEnvironment().findMember(owner, Member::Kind::StaticMethod, name, signature);
}

Member xrjGetField(Class* owner, const char* name, const char* signature) {
    return getEnvironment().findMember(owner, Member::Kind::Field, name, signature);
}

Member xrjGetStaticField(Class* owner, const char* name, const char* signature) {
    return getEnvironment().findMember(owner, Member::Kind::StaticField, name, signature);
}

void xrjSetBooleanField(Object* target, Member field, bool value) {
    getEnvironment().setBooleanField(target, field, value);
}

std::int32_t xrjGetStaticIntField(Class* owner, Member field) {
    return getEnvironment().getStaticIntField(owner, field);
}

void* xrjGetPrimitiveArrayCritical(Object* array) {
    return getEnvironment().pinArray(array);
}

void xrjReleasePrimitiveArrayCritical(Object* array, void* elements) {
    getEnvironment().unpinArray(array, elements);
}
