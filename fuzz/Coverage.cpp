// GCC tells of each block that runs in a way that libFuzzer does not take. This counts the blocks for it, so
// that the fuzzer needs no second compiler.

#include <cstdint>

namespace {

constexpr int counterBits = 15;
[[gnu::used, gnu::section("__libfuzzer_extra_counters")]] std::uint8_t counters[1 << counterBits];

} // namespace

extern "C" [[gnu::no_sanitize_address]] void __wrap___sanitizer_cov_trace_pc() {
    // Counted from the table, since the program loads at another address each time.
    const std::uint64_t block = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                                reinterpret_cast<std::uintptr_t>(counters);
    constexpr std::uint64_t goldenRatio = 0x9E37'79B9'7F4A'7C15;
    ++counters[block * goldenRatio >> (64 - counterBits)];
}
