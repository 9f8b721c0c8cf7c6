/*
 * Fetches two functions by their mangled names from the module that is already loaded, and checks
 * that a hook set there receives the array of a removed rectangle, which the test then destroys
 * itself.
 */
#include "arrays/HostArrayRelease.h"
#include "services/System.h"
#include "support/FigureTest.h"

#include <dlfcn.h>

#include <atomic>

namespace {

/// The loaded module's own function, not the one that this program was linked with.
void* exported(const char* symbol) {
    // RTLD_NOLOAD gives a handle only for a library that is already in the process, so a wrong
    // path ends in null and not in a second copy with its own state.
    void* module = dlopen((tqGetHostDirectory() + "/libvantor.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    return module ? dlsym(module, symbol) : nullptr;
}

using ExportedSwitches = test::FigureTest;

TEST_F(ExportedSwitches, AHostCanTakeOverTheReleaseOfArrays) {
    auto& camera = addPixelCamera();
    auto& face = test::addRectangle(camera, {0, 0, 10, 10}, test::red);
    draw();
    EXPECT_TRUE(exported("_ZN2kz14openscenegraph25setPixelConversionEnabledEb"));
    // The mangled name holds the namespace and the parameter types, so a change of either breaks
    // this lookup at run time, not at compile time.
    const auto setHook = reinterpret_cast<decltype(&kz::openscenegraph::setReleaseHostArrayHook)>(
        exported("_ZN2kz14openscenegraph23setReleaseHostArrayHookEPFvP11vyArray_tagE"));
    ASSERT_TRUE(setHook);

    // Static, because a lambda that becomes a plain function pointer can't capture. The exchange
    // also shows that the hook isn't called twice.
    static std::atomic<vyArray*> released;
    setHook([](vyArray* array) { EXPECT_EQ(released.exchange(array), nullptr); });
    camera.removeChild(face);
    draw();
    canvas().finish();
    setHook(nullptr);
    // The hook took the array without freeing it, so one persistent array is still counted.
    EXPECT_EQ(vyCountArrays().persistent, 1u);
    vyDestroyArray(released.exchange(nullptr));
}

} // namespace
