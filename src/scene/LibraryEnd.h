#pragma once

#include <memory>

// A host's objects may outlive the library's statics, and OpenSceneGraph's after them, as a canvas or a
// figure in a static made before the library was loaded does. What OpenSceneGraph made can then no longer be
// taken apart.

namespace kz::openscenegraph {

/// Said once, by the library's static object as it ends, while OpenSceneGraph's are still there.
void markLibraryEnded();
/// Any thread.
bool hasLibraryEnded();

/// Keeps the object, and all that it holds, until the process ends: it is never destroyed, nor reported as a
/// leak. Any thread.
void keepUntilTheProcessEnds(std::shared_ptr<const void> object);

} // namespace kz::openscenegraph
