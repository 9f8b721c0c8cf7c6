#pragma once

#include "Workloads.h"

#include <filesystem>

namespace bench {

struct Run {
    const Workload* workload = nullptr;
    bool floor = false;
    double factor = 1;            ///< of the amount of data
    std::optional<int> numFrames; ///< after the first
    /// Receives the last picture or page, and the last hit.
    std::optional<std::filesystem::path> folder;
};

struct Measures {
    double firstMs;  ///< from the arrays to the end of frame 0
    double steadyMs; ///< the median of the later frames
    double peakMib;  ///< of the process, so there can be only one run in each
};

/// Throws when a pick finds nothing.
Measures measure(const Run& run);

/// The processor time that the process uses in one second of doing nothing.
struct Rest {
    double idleMs;    ///< a canvas shows a figure, and the host pumps events
    double waitingMs; ///< the host waits for a rendering thread that sleeps
};

Rest measureRest();

} // namespace bench
