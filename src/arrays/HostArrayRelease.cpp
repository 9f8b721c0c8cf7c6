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

/// Holds the array that `make` makes.
template <class Make>
HeldHostArray holdMade(Make make) {
    // The event comes before the array: on this thread, an array that had no way back could not be destroyed.
    auto event = std::make_unique<FreeArrayEvent>();
    FreeArrayEvent& freeing = *event;
    HostArrayReleaser releaser{
        getTheSystemUserEventManager().prepare(getFreeArrayContext().handle, std::move(event))};

    vyArray* const array = make();
    vySetArrayScope(array, vyPERSISTENT_SCOPE);
    freeing.setArray(array);
    return {array, std::move(releaser)};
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
    return holdMade([array] { return vyCreateSharedDataCopy(array); });
}

HeldHostArray holdNewHostArray(std::span<const std::size_t> dimensions, vyClassID classID) {
    return holdMade([&] { return vyCreateNumericArray(dimensions, classID); });
}

} // namespace kz::openscenegraph
