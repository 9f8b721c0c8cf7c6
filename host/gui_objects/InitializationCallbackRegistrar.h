#pragma once

#include <vector>

namespace gui_objects {

/// Collects, while modules load, the work that must wait until the host is ready for it.
class InitializationCallbackRegistrar {
public:
    using Callback = void (*)();

    void addCallback(Callback callback) { callbacks_.push_back(callback); }

    /// Runs, in the order of their adding, the callbacks that have not run yet.
    void runCallbacks() {
        while (numRun_ < callbacks_.size())
            callbacks_[numRun_++]();
    }

private:
    std::vector<Callback> callbacks_;
    std::size_t numRun_ = 0;
};

} // namespace gui_objects
