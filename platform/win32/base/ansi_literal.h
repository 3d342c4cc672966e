#pragma once

// Non-ASCII text in sources: the sources are UTF-8, the program's text is Windows-1252. These turn
// a UTF-8 literal into its cp1252 bytes while compiling; a character that cp1252 cannot hold, or a
// literal that is not valid UTF-8, stops the build.
//
//   A("Zurück")        a value that converts to const char*, for use within one expression:
//                      CString text = A("Zurück"); Compare(name, A("Größe"));
//   "Zurück"_ansi      a const char* to bytes with static storage, for tables and for pointers
//                      that outlive the expression: static const char* names[] = {"Größe"_ansi};
//
// A("…") is an ordinary function call, so its result is a temporary like any returned value; a
// pointer taken from it must not be kept. The literal operator gets static storage from its
// template argument, which is why the lasting form needs the suffix.

#include <cstddef>
#include <string_view>

#include "platform/win32/base/codepage_tables.h"
#include "platform/win32/base/utf8.h"

namespace platform::base {

/// cp1252 bytes of a literal with their NUL, in an array as long as the UTF-8 source (never shorter).
template <std::size_t N>
struct AnsiLiteral {
    char bytes[N] = {};
    std::size_t length = 0;

    constexpr operator const char*() const { return bytes; }
    constexpr const char* c_str() const { return bytes; }
    constexpr std::size_t size() const { return length; }
};

/// Never defined: reaching it while compiling makes the literal's evaluation fail, and the
/// compiler names this function in its error.
void literal_is_not_utf8_or_has_a_character_outside_cp1252();

template <std::size_t N>
consteval AnsiLiteral<N> to_ansi_literal(const char (&utf8)[N])
{
    AnsiLiteral<N> out;
    const std::string_view text(utf8, N - 1);
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = decode_utf8_step(text, pos);
        if (!step.valid)
            literal_is_not_utf8_or_has_a_character_outside_cp1252();
        pos += step.length;
        char byte = 0;
        if (step.code_point < 0x80) {
            byte = static_cast<char>(step.code_point);
        } else {
            bool found = false;
            for (std::size_t i = 0; i < k_cp1252_high.size() && !found; ++i) {
                if (k_cp1252_high[i] == step.code_point) {
                    byte = static_cast<char>(0x80 + i);
                    found = true;
                }
            }
            if (!found)
                literal_is_not_utf8_or_has_a_character_outside_cp1252();
        }
        out.bytes[out.length++] = byte;
    }
    return out;
}

/// A string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
    char text[N] = {};

    consteval Utf8Literal(const char (&source)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = source[i];
    }
};

template <Utf8Literal Source>
inline constexpr auto k_ansi_literal = to_ansi_literal(Source.text);

} // namespace platform::base

/// The cp1252 bytes of a UTF-8 literal, as a value within the calling expression.
template <std::size_t N>
consteval platform::base::AnsiLiteral<N> A(const char (&utf8)[N])
{
    return platform::base::to_ansi_literal(utf8);
}

/// The cp1252 bytes of a UTF-8 literal, with static storage.
template <platform::base::Utf8Literal Source>
consteval const char* operator""_ansi()
{
    return platform::base::k_ansi_literal<Source>.bytes;
}
