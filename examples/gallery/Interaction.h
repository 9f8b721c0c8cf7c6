#pragma once

#include "Options.h"

namespace gallery {

/// Prints what the scene shows at the options' pixel, and the point where it was hit; or "nothing".
void pick(const Scene& scene, const Options& options);

/// Shows the scene and prints hits, entries and exits, until the user closes the window or presses Escape.
void showInWindow(const Scene& scene, const Options& options);

} // namespace gallery
