/*
 * Checks each Java look-up before its result is used, so a missing class or method ends in a C++
 * exception and not in a call on nothing.
 */
#include "scene/JavaLookup.h"

#include "services/Java.h"

namespace kz::openscenegraph {

jdraw::JClass require(jdraw::JClass found) {
    if (!found)
        throw ClassNotFoundException();
    return found;
}

javlink::Member require(javlink::Member found) {
    if (!found)
        throw MethodNotFoundException();
    return found;
}

jdraw::JObject createJavaObject(const char* className, const char* signature, javlink::Arguments arguments) {
    const jdraw::JClass type = require(xrjFindClass(className));
    return xrjCall<jdraw::JObject>(type.get(), require(xrjGetConstructor(type.get(), signature)), arguments);
}

int askJavaPeerClass(const char* methodName) {
    const jdraw::JClass type = require(xrjFindClass(javaPeerClassName));
    return xrjCall<int>(type.get(), require(xrjGetStaticMethod(type.get(), methodName, "()I")));
}

bool isJavaReachable() {
    // Asks for the JNI environment only if Java is enabled.
    return svIsJavaEnabled() && GetJNIEnvR();
}

int getJavaDefaultScreenResolution() {
    // Without reachable Java the result is 116, and no look-up runs that could throw.
    return isJavaReachable() ? askJavaPeerClass("getDefaultScreenResolution") : screenResolutionWithoutJava;
}

} // namespace kz::openscenegraph
