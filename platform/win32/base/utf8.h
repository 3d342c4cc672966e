#pragma once

// UTF-8 decoding and encoding shared by the conversions and the compile-time ANSI literals.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::base {

inline constexpr char32_t k_replacement_character = 0xFFFD;

/// One step of decoding: a scalar value, or (valid false) a maximal ill-formed subpart of
/// `length` bytes that stands for one U+FFFD.
struct Utf8Step {
    char32_t code_point;
    std::size_t length;
    bool valid;
};

/// Decodes the sequence starting at `pos` (< text.size()). An ill-formed sequence consumes the
/// longest prefix that could still have begun a well-formed one, and at least one byte, so that a
/// decoder replacing each step's failure by U+FFFD counts them as Unicode recommends.
constexpr Utf8Step decode_utf8_step(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1, true};

    std::size_t needed = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return {k_replacement_character, 1, false};
    }

    std::size_t length = 1;
    while (length <= needed) {
        if (pos + length >= text.size())
            return {k_replacement_character, length, false};
        const unsigned char next = byte(pos + length);
        // Only the first continuation byte has a narrowed range.
        const unsigned char min = length == 1 ? low : 0x80;
        const unsigned char max = length == 1 ? high : 0xBF;
        if (next < min || next > max)
            return {k_replacement_character, length, false};
        value = (value << 6) | (next & 0x3F);
        ++length;
    }
    return {value, length, true};
}

/// Appends the UTF-8 form of a scalar value.
inline void append_utf8(std::string& out, char32_t code_point)
{
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

} // namespace platform::base
