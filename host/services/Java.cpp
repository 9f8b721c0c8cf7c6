/*
 * Looks for the virtual machine's library once and keeps the path, whose emptiness is also the
 * answer to whether Java is enabled.
 */
#include "services/Java.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string getVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string findJavaLibrary() {
    const std::string builtWith = VANTOR_JDK;
    // Without a JDK from the build, `JAVA_HOME` is not even looked at. Only the exact, lower-case
    // "off" counts.
    if (builtWith.empty() || getVariable("VANTOR_JAVA") == "off")
        return {};
    for (const std::string& home : {getVariable("JAVA_HOME"), builtWith}) {
        const std::string library = home + "/lib/server/libjvm.so";
        // An empty home would otherwise search from the root directory. With the error code, a
        // path that cannot be examined counts as absent instead of throwing.
        if (std::error_code ignored; !home.empty() && std::filesystem::exists(library, ignored))
            return library;
    }
    return {};
}

} // namespace

bool svIsJavaEnabled() {
    return !services::getJavaLibrary().empty();
}

const std::string& services::getJavaLibrary() {
    static const std::string library = findJavaLibrary();
    return library;
}
