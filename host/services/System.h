#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

/// Seconds of wall-clock time since an arbitrary start.
double tqRealtime();

std::uint64_t tqCPUtic();
/// The seconds since `tqCPUtic` gave `start`.
double tqCPUtoc(std::uint64_t start);

/// Prints for the user, on standard output.
[[gnu::format(printf, 1, 2)]] void tqPrintf(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void tqVprintf(const char* format, std::va_list arguments);

using tqLibraryHandle = void*;

/// Loads a shared library for good. On failure returns false, and `tqGetLoadError` says why.
bool tqLoadLibrary(const char* path, tqLibraryHandle* handle);
std::string tqGetLoadError();
/// Null when the library has no such symbol.
void* tqFindSymbol(tqLibraryHandle library, const char* name);
/// The folder that the host library was loaded from, where its modules lie too.
std::string tqGetHostDirectory();
