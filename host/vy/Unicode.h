#pragma once

#include <string>
#include <string_view>

namespace vy {

/// What is not well formed, a lone surrogate for one, becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view utf8);

} // namespace vy
