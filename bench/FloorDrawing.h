#pragma once

#include "Workloads.h"

#include <functional>

namespace bench {

/// Submits all the data under the current projection matrix, which takes the world to clip space.
using Drawing = std::function<void(const View&)>;

/// Fills buffer objects, compiles shaders and sets the state, once for the life of the current context.
Drawing upload(const Content& content);

} // namespace bench
