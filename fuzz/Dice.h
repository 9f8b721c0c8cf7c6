#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace fuzz {

/// The choices of one case. They depend on the seed alone, whatever the standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    /// Both ends included.
    int between(int least, int most) { return least + static_cast<int>(engine_() % (most - least + 1)); }
    double within(double low, double high) { return low + (high - low) * ((engine_() >> 11) * 0x1p-53); }
    bool chance(double probability = 0.5) { return within(0, 1) < probability; }

    template <class T>
    T oneOf(std::initializer_list<T> choices) {
        return choices.begin()[engine_() % choices.size()];
    }
    template <class T>
    T oneOf(const std::vector<T>& choices) {
        return choices[engine_() % choices.size()];
    }

private:
    std::mt19937_64 engine_;
};

} // namespace fuzz
