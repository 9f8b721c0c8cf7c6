#pragma once

#include <string>

/// Whether Java can be had: the host was built with it, there is a virtual machine, and the environment
/// variable `VANTOR_JAVA` is not "off". Asking does not start the machine. The first answer holds.
bool svIsJavaEnabled();

namespace services {

/// The virtual machine's library, under `JAVA_HOME` or else in the JDK that the host was built with. Empty
/// when Java is not enabled.
const std::string& getJavaLibrary();

} // namespace services
