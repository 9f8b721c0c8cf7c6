#pragma once

#include <functional>

namespace drawaux {

/// Runs a user's callback before returning. Its errors are reported rather than thrown, so that they cannot
/// unwind whatever caused the callback. Host's thread only.
void callbackHandler(const std::function<void()>& callback);

} // namespace drawaux
