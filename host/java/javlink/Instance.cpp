/*
 * Turns the null that a look-up gives for an absent class, constructor or method into a
 * `JavaException` naming it, so callers get a usable result or none.
 */
#include "java/javlink/Instance.h"

namespace javlink {
namespace {

template <class Found>
Found require(Found found, const char* name, const char* signature = "") {
    if (!found)
        throw JavaException(std::string(name) + signature + " is missing");
    return found;
}

} // namespace

jdraw::JObject construct(const char* className, const char* signature, Arguments arguments) {
    const jdraw::JClass type = require(xrjFindClass(className), className);
    const Member constructor = require(xrjGetConstructor(type.get(), signature), className, signature);
    return xrjCall<jdraw::JObject>(type.get(), constructor, arguments);
}

Member findMethod(Object* object, const char* name, const char* signature) {
    // The temporary class reference lives until the whole expression ends, and so outlasts the
    // look-up.
    return require(xrjGetMethod(xrjGetObjectClass(object).get(), name, signature), name, signature);
}

} // namespace javlink
