#pragma once

#include <list>
#include <memory>

/// The host's event queue. Any thread may post; the host's thread runs what was posted, in order, when it
/// calls one of the `svWS_` functions. An exception that leaves a task is reported and goes no further.
namespace services::system_events {

/// What a queued task answers when it is asked to absorb a newer one.
enum class Coalescing {
    Unrelated = 0, ///< no, but the newer task may overtake this one to be absorbed further ahead
    Absorbed = 1,
    Barrier = 2, ///< no, and their order matters
};

class Task {
public:
    virtual ~Task() = default;
    virtual void run() = 0;
    /// User input, which is held back while the host waits for an answer.
    virtual bool isInteraction() const { return false; }
    /// Called under the queue's lock, on the posting thread.
    virtual Coalescing coalesce(const Task&) { return Coalescing::Barrier; }
};

void post(std::unique_ptr<Task> task);

/// A task together with the memory that the queue needs for it, so that a destructor can post it.
class Envelope {
public:
    Envelope() = default;
    explicit Envelope(std::unique_ptr<Task> task) { contents_.push_back(std::move(task)); }
    Envelope(Envelope&&) = default;
    Envelope& operator=(Envelope&&) = default;

    /// Leaves the envelope empty; an empty one posts nothing.
    void post() noexcept;

private:
    std::list<std::unique_ptr<Task>> contents_;
};

/// A window system. Its input arrives only while the host's thread asks for it, so that thread sleeps there.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Sleeps until there is input or a `wake`, but no longer than the timeout, and handles the input.
    virtual void wait(int timeoutMs) = 0;
    /// Any thread. If no `wait` is in progress, it ends the next one.
    virtual void wake() = 0;
};

/// The source must last as long as the process.
void setInputSource(InputSource& source);

/// Keeps `svWS_ProcessPendingEvents` going until something has happened.
class PpeDispatchHook {
public:
    virtual ~PpeDispatchHook() = default;
    virtual bool isDone() = 0;
};

} // namespace services::system_events

namespace sysq {

/// The hook is in force until the returned registration is dropped.
[[nodiscard]] std::shared_ptr<void>
addProcessPendingEventsHook(std::unique_ptr<services::system_events::PpeDispatchHook> hook);

} // namespace sysq

/// Runs the pending events. Under a hook it goes on, sleeping between events, until the newest hook is done.
void svWS_ProcessPendingEvents();

inline constexpr int svWS_NO_LIMIT = -1;

/// Sleeps until an event is pending, for at most `timeoutMs`, then runs at most `maxEvents` of them.
void svWS_ProcessPendingEvents(int timeoutMs, int maxEvents, bool withInteractions);

/// Sleeps until an event other than user input is pending, and runs all such events.
void svWS_ProcessExposeEvents();
