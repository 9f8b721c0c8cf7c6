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

void releaseHostArray(vyArray* array, services::system_events::Envelope& freeArrayEvent) {
    if (const auto hook = releaseHook.load())
        hook(array);
    else
        freeArrayEvent.post();
}

void setReleaseHostArrayHook(void (*hook)(vyArray*)) {
    releaseHook = hook;
}

HeldHostArray holdHostArray(const vyArray* array) {
    if (!array)
        return nullptr;
    // The event comes before the copy: on this thread, a copy that had no way back could not be destroyed.
    auto event = std::make_unique<FreeArrayEvent>();
    FreeArrayEvent& freeing = *event;
    HostArrayReleaser releaser{
        getTheSystemUserEventManager().prepare(getFreeArrayContext().handle, std::move(event))};

    vyArray* const copy = vyCreateSharedDataCopy(array);
    vySetArrayScope(copy, vyPERSISTENT_SCOPE);
    freeing.setArray(copy);
    return {copy, std::move(releaser)};
}

} // namespace kz::openscenegraph
