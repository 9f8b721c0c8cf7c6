#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace gui_objects {

/// Names a peer, a font, a token or a scene node. Only positive cookies are valid; 0 is the null cookie.
class Cookie {
public:
    constexpr Cookie() = default;
    constexpr explicit Cookie(std::int64_t value) : value_(value) {}

    constexpr std::int64_t getValue() const { return value_; }
    constexpr bool isNull() const { return value_ == 0; }
    constexpr bool isValid() const { return value_ > 0; }

    friend constexpr auto operator<=>(Cookie, Cookie) = default;

private:
    std::int64_t value_ = 0;
};

/// The form of the logs: "INVALID" for the null cookie, else hexadecimal.
std::ostream& operator<<(std::ostream& out, Cookie cookie);

} // namespace gui_objects
