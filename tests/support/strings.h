#pragma once

// Byte strings in the forms tests exchange with outside tools: hex text, lines and fields of
// printed output, and reproducible random bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

/// Two lowercase hex digits a byte.
std::string to_hex(std::string_view bytes);

/// The bytes that hex text (either case) spells; a last odd digit is ignored, any other character
/// throws std::invalid_argument.
std::string from_hex(std::string_view hex);

/// Text split at LF, without the LFs; a last LF ends the last line rather than starting an empty
/// one, and empty text has no lines.
std::vector<std::string> split_lines(std::string_view text);

/// The fields of one line between separators; empty fields are kept, so there is at least one.
std::vector<std::string> split_fields(std::string_view line, char separator = '\t');

/// `size` bytes of every value from a generator seeded with `seed`: the same bytes on every run.
std::string random_bytes(std::size_t size, unsigned seed);

} // namespace test_support
