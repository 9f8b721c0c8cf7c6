/*
 * Holds two pieces of process-wide state: an atomic flag, read without a lock, and a mutex-guarded
 * list that only grows.
 */
#include "scene/LibraryEnd.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace kz::openscenegraph {
namespace {

std::atomic_bool libraryEnded = false;

struct Kept {
    std::mutex mutex;
    std::vector<std::shared_ptr<const void>> objects;
};

/// Never destroyed, for what it keeps.
Kept& kept() {
    // Only the reference is static, so no destructor runs at exit to release the pointers.
    static auto& all = *new Kept;
    return all;
}

} // namespace

void markLibraryEnded() {
    libraryEnded = true;
}

bool hasLibraryEnded() {
    return libraryEnded;
}

void keepUntilTheProcessEnds(std::shared_ptr<const void> object) {
    const std::scoped_lock lock(kept().mutex);
    kept().objects.push_back(std::move(object));
}

} // namespace kz::openscenegraph
