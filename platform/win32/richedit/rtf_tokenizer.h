#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::richedit {

enum class RtfTokenKind : std::uint8_t {
    OpenGroup,
    CloseGroup,
    ControlWord,   ///< word and optional parameter; names over the cap come with an empty word
    ControlSymbol, ///< a backslash and one non-letter, except \' (HexByte)
    HexByte,       ///< \'hh
    Text,          ///< a run of plain bytes; CR and LF are already dropped
    Binary,        ///< the N bytes after \binN, cut at the end of the input
    End,
};

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::End;
    std::string_view word;
    std::optional<std::int32_t> parameter;
    char symbol = 0;
    unsigned char byte = 0;
    std::string_view bytes;
    std::size_t offset = 0; ///< where the token starts in the input
};

inline constexpr std::size_t k_max_control_word_length = 32;

/// The value of one hexadecimal digit of either case, or -1 for any other character.
int hex_value(char c);

/// Splits RTF bytes into tokens; knows nothing of destinations or documents. Parameters
/// accumulate in 64 bits and are clamped to the 32-bit range.
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view input) : m_input(input) {}

    RtfToken next();
    std::size_t position() const { return m_position; }

private:
    RtfToken read_control();

    std::string_view m_input;
    std::size_t m_position = 0;
};

} // namespace platform::richedit
