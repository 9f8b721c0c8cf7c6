/*
 * Converts between UTF-8 and UTF-16 one code point at a time. The takeCodePoint overloads cut a
 * code point off the front of a view, which must not be empty, and toUtf8 and toUtf16 loop until
 * the view is used up, writing in the other encoding. Malformed input has become the replacement
 * by then, so the writers meet no surrogates and no codes above 0x10FFFF.
 */
#include "vy/Unicode.h"

#include <bit>

namespace vy {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr char32_t highSurrogates = 0xD800;
constexpr char32_t lowSurrogates = 0xDC00;
constexpr char32_t supplementary = 0x10000;

bool isSurrogate(char32_t code) {
    return (code & ~0x7FFu) == highSurrogates;
}

char32_t takeCodePoint(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!isSurrogate(first))
        return first;
    // An unpaired high surrogate uses up just itself; the unit after it is read afresh.
    if (first >= lowSurrogates || text.empty() || (text.front() & ~0x3FFu) != lowSurrogates)
        return replacement;
    const char32_t second = text.front();
    text.remove_prefix(1);
    // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return supplementary + ((first - highSurrogates) << 10) + (second - lowSurrogates);
}

char32_t takeCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > 4)
        return replacement;
    char32_t code = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that breaks the sequence stays in the text, as it may begin the next character.
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return replacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Turns down overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 where two bytes begin.
    constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, supplementary};
    return code < smallestOfLength[length] || code > 0x10FFFF || isSurrogate(code) ? replacement : code;
}

} // namespace

std::string toUtf8(std::u16string_view text) {
    std::string utf8;
    while (!text.empty()) {
        const char32_t code = takeCodePoint(text);
        // 0x20AC has two trailing bytes: 0xE0 | 2 gives 0xE2, then follow 0x82 and 0xAC.
        const int trailing = (code >= 0x80) + (code >= 0x800) + (code >= supplementary);
        constexpr unsigned leadMarks[] = {0, 0xC0, 0xE0, 0xF0};
        utf8 += static_cast<char>(leadMarks[trailing] | code >> 6 * trailing);
        for (int i = trailing - 1; i >= 0; --i)
            utf8 += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
    }
    return utf8;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string text;
    while (!utf8.empty()) {
        const char32_t code = takeCodePoint(utf8);
        if (code < supplementary) {
            text += static_cast<char16_t>(code);
        } else {
            text += static_cast<char16_t>(highSurrogates + ((code - supplementary) >> 10));
            text += static_cast<char16_t>(lowSurrogates + (code & 0x3FF));
        }
    }
    return text;
}

} // namespace vy
