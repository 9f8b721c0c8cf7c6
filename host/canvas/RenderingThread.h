#pragma once

#include "kzcore/SceneServerProxy.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

namespace kz {

/// Executes commands on a proxy, in order, on a thread that sleeps while there are none. Nothing that a
/// command throws ends it: the error goes to the command's client.
class RenderingThread {
public:
    /// `leave` is the last thing that the thread does.
    RenderingThread(gui_objects::scene_server::SceneServerProxy& proxy, std::function<void()> leave);
    ~RenderingThread() { stop(); }

    /// Any thread.
    void post(int clientId, std::unique_ptr<Command> command);
    /// Waits for the command in hand. The queued ones, and all that are posted later, are dropped.
    void stop();

private:
    struct Job {
        int clientId = 0;
        std::unique_ptr<Command> command; ///< null when it is time to stop
    };

    Job takeJob();
    void run(const Job& job);

    gui_objects::scene_server::SceneServerProxy& proxy_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kz
