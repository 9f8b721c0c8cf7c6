#pragma once

#include "kzcore/Command.h"

#include <functional>

namespace kz {

class SceneServerFrontEnd;

/// A canvas's own work for its rendering thread travels as a command, and so keeps its place among the
/// clients' commands. What the work throws goes to the primary client.
void postWork(SceneServerFrontEnd& server, std::function<void()> work);

/// The same, from the host's thread, which sleeps in the event pump until the work is done or dropped.
void postWorkAndWait(SceneServerFrontEnd& server, std::function<void()> work);

} // namespace kz
