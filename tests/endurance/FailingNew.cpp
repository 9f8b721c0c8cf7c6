#include "endurance/FailingNew.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <utility>

extern "C" [[gnu::weak]] void __lsan_ignore_object(const void*);

namespace {

thread_local bool armed = false;
thread_local int countdown = 0; ///< negative once the allocation has failed

bool isDestructor(std::string_view symbol) {
    return symbol.ends_with("D0Ev") || symbol.ends_with("D1Ev") || symbol.ends_with("D2Ev");
}

/// Whether an exception would get as far as our own code.
bool mayThrow() {
    void* frames[32];
    for (void* frame : std::span(frames, backtrace(frames, std::size(frames)))) {
        Dl_info where{};
        if (!dladdr(frame, &where))
            continue;
        const auto isIn = [&](const char* library) { return std::strstr(where.dli_fname, library); };
        if (isIn("libLLVM") || isIn("_dri.so") ||
            (isIn("libosg") && where.dli_sname && isDestructor(where.dli_sname)))
            return false;
        if (isIn("libvantor"))
            break;
    }
    return true;
}

bool isToFail() {
    if (!armed || countdown < 0 || (countdown == 0 && !mayThrow()))
        return false;
    return --countdown < 0;
}

} // namespace

// An exception also makes OpenSceneGraph lose count of who watches an object.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:osg::Referenced::getOrCreateObserverSet";
}

void test::failAllocationAfter(int count) {
    armed = true;
    countdown = count;
}

bool test::stopFailingAllocation() {
    return std::exchange(armed, false) && countdown < 0;
}

void* operator new(std::size_t size) {
    void* memory = isToFail() ? nullptr : std::malloc(size);
    if (!memory)
        throw std::bad_alloc();
    // OpenSceneGraph holds new objects by bare pointers, and loses them when an exception passes.
    if (armed && __lsan_ignore_object)
        __lsan_ignore_object(memory);
    return memory;
}

// The sanitizers replace each form by itself, and insist that memory goes back the way it came.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
