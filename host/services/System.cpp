/*
 * Wraps the system's clock, console output and dynamic loader. The timers share one steady clock,
 * so setting the system time does not disturb them.
 */
#include "services/System.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
} // namespace

double tqRealtime() {
    return Seconds(Clock::now().time_since_epoch()).count();
}

std::uint64_t tqCPUtic() {
    return Clock::now().time_since_epoch().count();
}

double tqCPUtoc(std::uint64_t start) {
    // Where a tick is a nanosecond, 1500000000 ticks give 1.5.
    return Seconds(Clock::duration(tqCPUtic() - start)).count();
}

void tqPrintf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    tqVprintf(format, arguments);
    va_end(arguments);
}

void tqVprintf(const char* format, std::va_list arguments) {
    std::vprintf(format, arguments);
    // Without the flush, text bound for a pipe would wait in the buffer.
    std::fflush(stdout);
}

bool tqLoadLibrary(const char* path, tqLibraryHandle* handle) {
    *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    return *handle != nullptr;
}

std::string tqGetLoadError() {
    // Reading the error also clears it, so a second call in a row returns an empty string.
    const char* error = dlerror();
    return error ? error : "";
}

void* tqFindSymbol(tqLibraryHandle library, const char* name) {
    return dlsym(library, name);
}

std::string tqGetHostDirectory() {
    // Its address lies inside this library, which lets `dladdr` find the library's path.
    static const char landmark = 0;
    Dl_info library{};
    dladdr(&landmark, &library);
    return std::filesystem::path(library.dli_fname).parent_path();
}
