#pragma once

#include "scene/Vocabulary.h"
#include "vy/Array.h"

namespace kz::openscenegraph {

/// Sends the array back to be destroyed on the host's thread, or hands it to the release hook. Any thread.
void releaseHostArray(vyArray* array);

/// A host that installs a hook destroys the released arrays itself. The hook is called on whichever thread
/// releases one; null removes it.
VANTOR_EXPORT void setReleaseHostArrayHook(void (*hook)(vyArray*));

struct HostArrayReleaser {
    void operator()(vyArray* array) const { releaseHostArray(array); }
};

/// Keeps the host's data alive. May die on any thread: the array goes back to the host's.
using HeldHostArray = std::unique_ptr<vyArray, HostArrayReleaser>;

/// Holds a shared data copy of the array; nothing for null.
HeldHostArray holdHostArray(const vyArray* array);

} // namespace kz::openscenegraph
