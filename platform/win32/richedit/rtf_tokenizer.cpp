/*
 * Splits RTF input into tokens one call at a time: group braces, text runs, control words with
 * optional signed parameters, control symbols, \'hh hex bytes and \bin payloads. next() drops raw
 * CR and LF, returns braces as single tokens and passes each backslash to read_control(). Anything
 * else is gathered as text up to the next special character. The position only moves forward, so
 * tokens come out in input order.
 */
#include "platform/win32/richedit/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace platform::richedit {

namespace {

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Gives the digit's value 0 to 15, for example 'B' gives 11, or -1 for a non-hex character.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfToken RtfTokenizer::next()
{
    while (m_position < m_input.size()) {
        const char c = m_input[m_position];
        // Raw line breaks are skipped between tokens, and text runs also stop at them, so a run
        // never contains CR or LF.
        if (c == '\r' || c == '\n') {
            ++m_position;
            continue;
        }
        RtfToken token;
        token.offset = m_position;
        if (c == '{') {
            ++m_position;
            token.kind = RtfTokenKind::OpenGroup;
            return token;
        }
        if (c == '}') {
            ++m_position;
            token.kind = RtfTokenKind::CloseGroup;
            return token;
        }
        if (c == '\\')
            return read_control();
        const std::size_t start = m_position;
        while (m_position < m_input.size()) {
            const char d = m_input[m_position];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n')
                break;
            ++m_position;
        }
        token.kind = RtfTokenKind::Text;
        token.bytes = m_input.substr(start, m_position - start);
        return token;
    }
    // Past the end of input, the token has only its offset set, equal to the input size.
    RtfToken end;
    end.offset = m_input.size();
    return end;
}

RtfToken RtfTokenizer::read_control()
{
    RtfToken token;
    token.offset = m_position;
    ++m_position;
    // A backslash that is the last byte yields an End token.
    if (m_position >= m_input.size()) {
        token.kind = RtfTokenKind::End;
        return token;
    }
    const char c = m_input[m_position];
    if (!is_letter(c)) {
        ++m_position;
        if (c == '\r' || c == '\n') {
            // A backslash before a line end is a paragraph mark.
            token.kind = RtfTokenKind::ControlWord;
            token.word = "par";
            return token;
        }
        // Both hex digits must be present; otherwise the quote becomes a ControlSymbol. For
        // example \'e9 gives 14*16+9 = 233.
        if (c == '\'' && m_position + 1 < m_input.size() && hex_value(m_input[m_position]) >= 0 &&
            hex_value(m_input[m_position + 1]) >= 0) {
            token.kind = RtfTokenKind::HexByte;
            token.byte = static_cast<unsigned char>(hex_value(m_input[m_position]) * 16 +
                                                    hex_value(m_input[m_position + 1]));
            m_position += 2;
            return token;
        }
        token.kind = RtfTokenKind::ControlSymbol;
        token.symbol = c;
        return token;
    }
    const std::size_t start = m_position;
    while (m_position < m_input.size() && is_letter(m_input[m_position]))
        ++m_position;
    const std::size_t length = m_position - start;
    token.kind = RtfTokenKind::ControlWord;
    // Over-long words are still consumed but keep an empty word, so they match no keyword.
    if (length <= k_max_control_word_length)
        token.word = m_input.substr(start, length);
    // A minus sign counts only when a digit follows it.
    const bool negative = m_position + 1 < m_input.size() && m_input[m_position] == '-' &&
                          is_digit(m_input[m_position + 1]);
    if (negative)
        ++m_position;
    if (m_position < m_input.size() && is_digit(m_input[m_position])) {
        std::int64_t value = 0;
        while (m_position < m_input.size() && is_digit(m_input[m_position])) {
            // Accumulation stops once past 2^40, so int64 cannot overflow; later digits are still
            // consumed. The result is then clamped, so \fs99999999999 gives 2147483647.
            if (value <= std::int64_t{1} << 40)
                value = value * 10 + (m_input[m_position] - '0');
            ++m_position;
        }
        if (negative)
            value = -value;
        token.parameter = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    }
    // One space after a control word is its delimiter and is consumed.
    if (m_position < m_input.size() && m_input[m_position] == ' ')
        ++m_position;
    if (token.word == "bin") {
        // A missing or negative count reads no bytes, and the count is cut to what remains: \bin5
        // with 3 bytes left yields 3.
        const std::size_t count = static_cast<std::size_t>(std::max(token.parameter.value_or(0), 0));
        const std::size_t available = m_input.size() - m_position;
        token.kind = RtfTokenKind::Binary;
        token.bytes = m_input.substr(m_position, std::min(count, available));
        m_position += token.bytes.size();
    }
    return token;
}

} // namespace platform::richedit
