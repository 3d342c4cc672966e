#pragma once

#include <string>

#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

/// Writes content as the rich-edit control streams it out: one header, \f0 for the default
/// format's face, a colour table only when a colour is used, \pard where paragraph properties
/// change, \fN\fsN\cfN at every run, cp1252 letters as lowercase \'hh, others as \uN?, CR LF only
/// after the header groups, after each \par, inside picture hex and after the final brace.
std::string write_rtf(const DocumentContent& content, const CharacterFormat& default_format);

} // namespace platform::richedit
