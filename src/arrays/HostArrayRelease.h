#pragma once

#include "scene/Vocabulary.h"
#include "services/EventPump.h"
#include "vy/Array.h"

namespace kz::openscenegraph {

/// Sends the array back to be destroyed on the host's thread, or hands it to the release hook. Any thread.
/// It is called by destructors, so the event that frees the array has been made beforehand.
void releaseHostArray(vyArray* array, services::system_events::Envelope& freeArrayEvent);

/// A host that installs a hook destroys the released arrays itself. The hook is called on whichever thread
/// releases one; null removes it.
VANTOR_EXPORT void setReleaseHostArrayHook(void (*hook)(vyArray*));

struct HostArrayReleaser {
    void operator()(vyArray* array) { releaseHostArray(array, freeArrayEvent); }

    services::system_events::Envelope freeArrayEvent;
};

/// Keeps the host's data alive. May die on any thread: the array goes back to the host's.
using HeldHostArray = std::unique_ptr<vyArray, HostArrayReleaser>;

/// Holds a shared data copy of the array; nothing for null.
HeldHostArray holdHostArray(const vyArray* array);
/// Holds a new numeric array of zeros. Any thread, as it goes back to the host's like a copy.
HeldHostArray holdNewHostArray(std::span<const std::size_t> dimensions, vyClassID classID);

} // namespace kz::openscenegraph
