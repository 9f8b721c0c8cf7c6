#include "arrays/HostArrayRelease.h"

#include "kzcore/CoreEvents.h"
#include "kzcore/NullEventExecutionContext.h"

#include <atomic>

namespace kz::openscenegraph {
namespace {

std::atomic<void (*)(vyArray*)> releaseHook;

struct FreeArrayContext {
    test::NullEventExecutionContext context;
    UserEventManager::Handle handle = getTheSystemUserEventManager().registerContext(context);
};

/// Never destroyed: arrays may still be released while the process ends.
const FreeArrayContext& getFreeArrayContext() {
    static const auto* const context = new FreeArrayContext;
    return *context;
}

} // namespace

void releaseHostArray(vyArray* array) {
    if (const auto hook = releaseHook.load())
        hook(array);
    else
        getTheSystemUserEventManager().post(getFreeArrayContext().handle,
                                            std::make_unique<FreeArrayEvent>(array));
}

void setReleaseHostArrayHook(void (*hook)(vyArray*)) {
    releaseHook = hook;
}

HeldHostArray holdHostArray(const vyArray* array) {
    if (!array)
        return nullptr;
    HeldHostArray copy(vyCreateSharedDataCopy(array));
    vySetArrayScope(copy.get(), vyPERSISTENT_SCOPE);
    return copy;
}

} // namespace kz::openscenegraph
