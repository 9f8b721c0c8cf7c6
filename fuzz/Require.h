#pragma once

#include <cstdlib>
#include <iostream>

namespace fuzz {

/// A broken promise ends the process, as a sanitizer's finding does.
template <class... Parts>
void require(bool holds, const Parts&... complaint) {
    if (holds)
        return;
    (std::cerr << ... << complaint) << '\n';
    std::abort();
}

} // namespace fuzz
