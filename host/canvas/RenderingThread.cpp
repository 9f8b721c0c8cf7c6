/*
 * Runs queued commands one at a time on a thread of its own. Posting and stopping wake that thread
 * through one condition variable, and an empty job tells its loop to end.
 */
#include "canvas/RenderingThread.h"

namespace kz {

// The thread starts within this initializer list, so its member has to stay the last one declared:
// it uses the mutex and the queue at once.
RenderingThread::RenderingThread(gui_objects::scene_server::SceneServerProxy& proxy,
                                 std::function<void()> leave)
    : proxy_(proxy), thread_([this, leave = std::move(leave)] {
          // Each job dies before the next is awaited, since its receipt is settled only then.
          while (true) {
              const Job job = takeJob();
              if (!job.command)
                  break;
              run(job);
          }
          leave();
      }) {}

void RenderingThread::post(int clientId, std::unique_ptr<Command> command) {
    const std::lock_guard lock(mutex_);
    if (stopping_)
        return;
    jobs_.push_back({clientId, std::move(command)});
    changed_.notify_one();
}

void RenderingThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_one();
    }
    // Joining happens outside the lock, which the thread needs to see the flag. A second call
    // finds nothing to join.
    if (thread_.joinable())
        thread_.join();
    jobs_.clear();
}

RenderingThread::Job RenderingThread::takeJob() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Stopping wins over waiting jobs, which remain in the queue for the final clear.
    if (stopping_)
        return {};
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

void RenderingThread::run(const Job& job) {
    try {
        proxy_.executeCommand(job.clientId, *job.command);
    } catch (...) {
        sendCurrentException(*proxy_.getServer(), job.clientId);
    }
}

} // namespace kz
