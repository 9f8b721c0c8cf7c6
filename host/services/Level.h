#pragma once

#include <compare>

namespace Orvanta::System {

/// How grave a message is, and the threshold below which messages are dropped.
///
/// Levels compare by gravity, in the order of the enumeration. That is the order of their numbers except for
/// `Error`, which must pass the default threshold `Warning` in spite of its smaller number.
class Level {
public:
    enum Value : int { All = 0, Info = 64, Warning = 192, Error = 127, Off = 255 };

    constexpr Level(Value value) : value_(value) {}

    constexpr Value getValue() const { return value_; }

    constexpr const char* getName() const {
        switch (value_) {
        case All: return "ALL";
        case Info: return "INFO";
        case Warning: return "WARNING";
        case Error: return "ERROR";
        case Off: return "OFF";
        }
        return "CUSTOM";
    }

    friend constexpr bool operator==(Level, Level) = default;
    friend constexpr std::weak_ordering operator<=>(Level a, Level b) { return a.gravity() <=> b.gravity(); }

private:
    constexpr int gravity() const { return value_ == Error ? Off - 1 : value_; }

    Value value_;
};

} // namespace Orvanta::System
