#pragma once

#include <string_view>

#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

/// Limits that keep untrusted input bounded.
inline constexpr std::size_t k_max_group_depth = 1000;

bool looks_like_rtf(std::string_view input);

/// Reads RTF, or Windows-1252 plain text when the input does not start with "{\rtf". Never fails:
/// malformed input gives what could be read. Runs without explicit attributes take the default
/// format's face, colour and character set; a run without \fs is 12 pt.
DocumentContent read_rtf(std::string_view input, const CharacterFormat& default_format);

/// Windows-1252 text: CR LF, LF or CR end a paragraph, a tab stays a tab.
DocumentContent read_plain_text(std::string_view input, const CharacterFormat& character_format,
                                const ParagraphFormat& paragraph_format = {});

} // namespace platform::richedit
