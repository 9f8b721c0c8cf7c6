/*
 * Queues tasks from any thread and runs them on the thread that pumps. `Envelope::post` hands a
 * ready list node to `Queue::push`, which first offers the task to those already queued. `pop`
 * takes tasks out and, while none fits, sleeps in the input source if there is one, or else on the
 * condition variable. A task leaves the queue before it runs, and runs without the lock, so it may
 * itself post or pump.
 */
#include "services/EventPump.h"

#include "services/CallbackRunner.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace services::system_events {
namespace {

using namespace std::chrono_literals;

using Tasks = std::list<std::unique_ptr<Task>>;

class Queue {
public:
    void push(Tasks one) {
        const std::lock_guard lock(mutex_);
        // An absorbed task dies with the parameter `one`, after the lock is released, so its
        // destructor may post.
        if (isAbsorbed(*one.front()))
            return;
        // Moves the list node without allocating, which lets `Envelope::post` be `noexcept`.
        tasks_.splice(tasks_.end(), one);
        posted_.notify_one();
        if (std::exchange(sleepsInSource_, false))
            source_->wake();
    }

    void setSource(InputSource& source) { source_ = &source; }

    /// Null when no task turned up in time.
    std::unique_ptr<Task> pop(int timeoutMs, bool withInteractions) {
        std::unique_lock lock(mutex_);
        auto next = tasks_.end();
        const auto findNext = [&] {
            next = std::ranges::find_if(tasks_,
                                        [&](auto& t) { return withInteractions || !t->isInteraction(); });
            return next != tasks_.end();
        };
        const auto start = std::chrono::steady_clock::now();
        for (int leftMs = timeoutMs; !findNext();) {
            sleep(lock, leftMs);
            if (timeoutMs == svWS_NO_LIMIT)
                continue;
            // Of 50 ms, a sleep of 20.4 ms leaves 30: the elapsed time is cut to whole
            // milliseconds, so the wait does not end early.
            leftMs = timeoutMs - static_cast<int>((std::chrono::steady_clock::now() - start) / 1ms);
            // Looks once more, since a task may have come during the last sleep.
            if (leftMs <= 0 && !findNext())
                return nullptr;
        }
        std::unique_ptr<Task> task = std::move(*next);
        tasks_.erase(next);
        return task;
    }

private:
    void sleep(std::unique_lock<std::mutex>& lock, int timeoutMs) {
        if (source_) {
            sleepsInSource_ = true;
            // Input handled in `wait` may post, and `push` takes this lock. A post that comes just
            // before `wait` begins still ends it, through `wake`.
            lock.unlock();
            source_->wait(timeoutMs);
            lock.lock();
            sleepsInSource_ = false;
        } else if (timeoutMs == svWS_NO_LIMIT) {
            posted_.wait(lock);
        } else if (timeoutMs > 0) {
            posted_.wait_for(lock, timeoutMs * 1ms);
        }
    }

    bool isAbsorbed(const Task& newer) {
        // Asks from the newest task back to the oldest. With A and B queued, C is absorbed by A
        // only if B answers `Unrelated`; a `Barrier` from B ends the search and C is queued.
        for (auto queued = tasks_.rbegin(); queued != tasks_.rend(); ++queued)
            if (const Coalescing answer = (*queued)->coalesce(newer); answer != Coalescing::Unrelated)
                return answer == Coalescing::Absorbed;
        return false;
    }

    std::mutex mutex_;
    std::condition_variable posted_;
    Tasks tasks_;
    InputSource* source_ = nullptr;
    bool sleepsInSource_ = false;
};

/// Never destroyed: objects that die at exit still post.
Queue& queue() {
    static Queue& instance = *new Queue;
    return instance;
}

std::vector<PpeDispatchHook*> hooks;

} // namespace

void post(std::unique_ptr<Task> task) {
    Envelope(std::move(task)).post();
}

void Envelope::post() noexcept {
    if (!contents_.empty())
        queue().push(std::exchange(contents_, {}));
}

void setInputSource(InputSource& source) {
    queue().setSource(source);
}

} // namespace services::system_events

using namespace services::system_events;

std::shared_ptr<void> sysq::addProcessPendingEventsHook(std::unique_ptr<PpeDispatchHook> hook) {
    // The deleter finds the hook by its address, so registrations may be dropped in any order.
    std::shared_ptr<PpeDispatchHook> registration(hook.release(), [](PpeDispatchHook* dropped) {
        std::erase(hooks, dropped);
        delete dropped;
    });
    hooks.push_back(registration.get());
    return registration;
}

void svWS_ProcessPendingEvents() {
    svWS_ProcessPendingEvents(0, svWS_NO_LIMIT, true);
    // Runs one event at a time, so that the hook is asked after each. Whatever completes a hook
    // must also post a task, or the sleep goes on.
    while (!hooks.empty() && !hooks.back()->isDone())
        svWS_ProcessPendingEvents(svWS_NO_LIMIT, 1, true);
}

void svWS_ProcessPendingEvents(int timeoutMs, int maxEvents, bool withInteractions) {
    // Counting up from 0 does not meet -1, so `svWS_NO_LIMIT` runs on until `pop` finds nothing.
    // Only the first `pop` may use the timeout.
    for (int count = 0; count != maxEvents; ++count) {
        const std::unique_ptr<Task> task = queue().pop(count == 0 ? timeoutMs : 0, withInteractions);
        if (!task)
            return;
        drawaux::callbackHandler([&] { task->run(); });
    }
}

void svWS_ProcessExposeEvents() {
    svWS_ProcessPendingEvents(svWS_NO_LIMIT, svWS_NO_LIMIT, false);
}
