#pragma once

#include "kzcore/Exceptions.h"

#include <atomic>

namespace kz {

/// Its argument names the work that was stopped.
using InterruptedException = KeyedException<"KORVAX:kzcore:exceptions", "Interrupted">;

/// Lets the user stop a long piece of work on the host's thread.
class UserInterruptTrigger {
public:
    /// The name must outlive the trigger.
    explicit UserInterruptTrigger(const char* name) : name_(name) {}

    /// The request stays pending until a trigger answers it. Any thread.
    static void requestInterrupt() { pending_ = true; }

    /// Cheap enough for an inner loop.
    void throwIfInterruptPending() const {
        if (pending_.load(std::memory_order_relaxed) && pending_.exchange(false))
            throw InterruptedException(name_);
    }

private:
    static std::atomic<bool> pending_;
    const char* name_;
};

} // namespace kz
