#pragma once

// EM_STREAMIN and EM_STREAMOUT on a document: the EDITSTREAM callback protocol and the choice
// between the whole content and the selection.

#include <string>
#include <string_view>

#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

/// Reads through the callback until it returns a count of 0 or a nonzero result (which goes into
/// dwError and stops reading). SF_RTF reads RTF (plain text when it is none), SF_TEXT Windows-1252
/// text. Without SFF_SELECTION the whole content is replaced, the history emptied and the modified
/// flag cleared; with it the selection is replaced as one undoable step. Nothing is truncated.
/// Returns the number of characters read.
LONG stream_in(RichTextDocument& document, UINT format, EDITSTREAM& stream);

/// Writes the RTF (or, for SF_TEXT, the Windows-1252 text with CR LF paragraph ends) of the
/// document or, with SFF_SELECTION, of the selection, in chunks. A nonzero callback result stops
/// writing and goes into dwError. Returns the number of bytes written.
LONG stream_out(const RichTextDocument& document, UINT format, EDITSTREAM& stream);

/// Windows-1252 text with "\r\n", "\n" or "\r" as paragraph ends (ReplaceSel, WM_SETTEXT) as the
/// document's characters with "\r".
std::u32string text_from_ansi(std::string_view ansi);
/// UTF-16 text (CF_UNICODETEXT) likewise, surrogate pairs joined; text stops at a NUL.
std::u32string text_from_utf16(std::u16string_view utf16);
/// The whole text in Windows-1252 with CR LF paragraph ends, as WM_GETTEXT gives it.
std::string ansi_text_with_crlf(const RichTextDocument& document);

} // namespace platform::richedit
