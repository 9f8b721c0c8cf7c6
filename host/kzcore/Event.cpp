/*
 * Carries events to contexts by number instead of by pointer. Registering a context yields a
 * handle, and preparing an event wraps handle and event in a task for the queue. The task looks
 * the handle up only when it runs, so an event that outlives its context finds nothing and is
 * dropped. One mutex guards both the table and the counter.
 */
#include "kzcore/Event.h"

#include <mutex>

namespace kz {
namespace {

using Handle = UserEventManager::Handle;
using services::system_events::Coalescing;
using services::system_events::Envelope;
using services::system_events::Task;

struct Registrations {
    std::mutex mutex;
    std::uint64_t count = 0;
    std::map<Handle, EventExecutionContext*> contexts;
};

/// Never destroyed, like the queue.
Registrations& registrations() {
    static Registrations& instance = *new Registrations;
    return instance;
}

// The lock ends before the caller uses the pointer, so an executing event may itself register or
// unregister contexts. The pointer stays good for the run because unregistering is confined to the
// host's thread, where events execute.
EventExecutionContext* findContext(Handle handle) {
    const std::lock_guard lock(registrations().mutex);
    const auto found = registrations().contexts.find(handle);
    return found != registrations().contexts.end() ? found->second : nullptr;
}

class Delivery : public Task {
public:
    Delivery(Handle handle, std::unique_ptr<Event> event) : handle_(handle), event_(std::move(event)) {}

    void run() override {
        if (EventExecutionContext* context = findContext(handle_))
            event_->execute(*context);
    }

    bool isInteraction() const override { return event_->interaction(); }

    Coalescing coalesce(const Task& task) override {
        const auto* newer = dynamic_cast<const Delivery*>(&task);
        // The event is asked to merge only if both tasks are deliveries for the same handle and
        // both events allow it; anything else is a barrier.
        if (!newer || newer->handle_ != handle_ || !event_->coalesceable() || !newer->event_->coalesceable())
            return Coalescing::Barrier;
        return event_->coalesce(*newer->event_);
    }

private:
    Handle handle_;
    std::unique_ptr<Event> event_;
};

} // namespace

EventRegistry& EventRegistry::getInstance() {
    static EventRegistry registry;
    return registry;
}

Handle UserEventManager::registerContext(EventExecutionContext& context) {
    const std::lock_guard lock(registrations().mutex);
    // Counting up before use makes the first handle 1. Numbers are not reused after unregistering,
    // so a late event cannot reach a newer context.
    const Handle handle{++registrations().count};
    registrations().contexts[handle] = &context;
    return handle;
}

void UserEventManager::unregisterContext(Handle handle) {
    const std::lock_guard lock(registrations().mutex);
    registrations().contexts.erase(handle);
}

Envelope UserEventManager::prepare(Handle handle, std::unique_ptr<Event> event) {
    return Envelope(std::make_unique<Delivery>(handle, std::move(event)));
}

UserEventManager& getTheSystemUserEventManager() {
    static UserEventManager manager;
    return manager;
}

} // namespace kz
