/*
 * Small conversions between bytes and text: hex encoding both ways, splitting at LF or at a
 * separator, and seeded pseudo-random bytes.
 */
#include "tests/support/strings.h"

#include <random>
#include <stdexcept>

namespace test_support {
namespace {

int digit_value(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    throw std::invalid_argument("not a hex digit: " + std::string(1, digit));
}

} // namespace

std::string to_hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        // High nibble first: byte 0xA5 gives a5.
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

std::string from_hex(std::string_view hex)
{
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // i + 1 < size stops before a lone last digit: abc gives the one byte 0xAB, and c is never
    // looked at.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(digit_value(hex[i]) * 16 + digit_value(hex[i + 1]));
    return bytes;
}

std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // A last LF leaves start at the end, so no empty line follows; a, LF, LF, b gives a, an
        // empty line and b.
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> split_fields(std::string_view line, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(separator, start)) != std::string_view::npos; start = end + 1)
        fields.emplace_back(line.substr(start, end - start));
    // The part after the last separator is always added: an empty line gives one empty field.
    fields.emplace_back(line.substr(start));
    return fields;
}

std::string random_bytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

} // namespace test_support
