/*
 * Keeps the preferences in process-wide atomics, indexed by `Pref`; an index outside the array
 * throws `std::out_of_range`.
 */
#include "kzutils/GraphicsPrefs.h"

#include <array>
#include <atomic>

namespace kzutils {
namespace {
std::array<std::atomic<int>, 4> values = {1, 1, 1, 0};
}

int GraphicsPrefs::getPref(Pref pref) {
    return values.at(pref);
}

void GraphicsPrefs::setPref(Pref pref, int value) {
    values.at(pref) = value;
}

} // namespace kzutils
