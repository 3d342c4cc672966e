/*
 * Handles the text messages: replacing all the text or the selection, reading text and lengths out
 * to caller buffers, and searching. Incoming text is ANSI and goes through text_from_ansi, or
 * through the RTF reader when WM_SETTEXT's text looks like RTF. Outgoing text is converted back to
 * ANSI and copied with copy_out, which writes no more than the stated capacity. Each change ends
 * in rich_edit_changed.
 */
#include "platform/win32/richedit/rich_edit_message_handlers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/document_streams.h"
#include "platform/win32/richedit/rich_edit_ole.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"

namespace platform::richedit {

namespace {

/// Copies text and a terminating NUL into a caller's buffer of `capacity` bytes, cutting what does
/// not fit; returns the number of characters copied.
LRESULT copy_out(const std::string& text, LPSTR buffer, std::size_t capacity)
{
    // A null buffer or a zero capacity copies nothing. With capacity 5 and the text "hello",
    // copy_out copies 4 characters plus the NUL and returns 4.
    if (!buffer || capacity == 0)
        return 0;
    const std::size_t count = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

void set_text(HWND hwnd, RichEditState& state, LPCSTR text)
{
    // A null pointer becomes an empty view, so it passes through the same RTF check as empty text.
    const std::string_view input = text ? std::string_view(text) : std::string_view();
    RichTextDocument& document = state.document;
    // RTF is read against the document's default format and replaces all paragraphs; anything else
    // is decoded from ANSI as plain text.
    if (looks_like_rtf(input))
        document.replace_all(read_rtf(input, document.default_format()));
    else
        document.set_plain_text(text_from_ansi(input));
    rich_edit_changed(hwnd, state);
}

void replace_selection(HWND hwnd, RichEditState& state, BOOL can_undo, LPCSTR text)
{
    const std::u32string characters = text_from_ansi(text ? std::string_view(text) : std::string_view());
    const UndoMode mode = can_undo ? UndoMode::Undoable : UndoMode::NotUndoable;
    // Text that would pass the limit is refused whole: a half-inserted word is worse than none.
    if (!state.document.replace_selection(characters, mode)) {
        MessageBeep(0);
        return;
    }
    rich_edit_changed(hwnd, state);
}

LRESULT text_length_ex(const RichTextDocument& document, const GETTEXTLENGTHEX* request)
{
    if (!request)
        return E_INVALIDARG;
    const DWORD flags = request->flags;
    // Pairs of flags that exclude each other are refused before any counting: precise with close,
    // and characters with bytes.
    if (((flags & GTL_PRECISE) && (flags & GTL_CLOSE)) || ((flags & GTL_NUMCHARS) && (flags & GTL_NUMBYTES)))
        return E_INVALIDARG;
    return document.text_length(flags, request->codepage);
}

LRESULT find(const RichTextDocument& document, DWORD flags, CHARRANGE range, LPCSTR text, CHARRANGE& found)
{
    // A null search string reports no match both in the return value and in the found range.
    if (!text) {
        found = {-1, -1};
        return -1;
    }
    return document.find_text(flags, range, text, found);
}

} // namespace

bool text_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const RichTextDocument& document = state.document;
    switch (message) {
    case WM_SETTEXT:
        set_text(hwnd, state, reinterpret_cast<LPCSTR>(lParam));
        result = TRUE;
        return true;
    case WM_GETTEXT:
        // The whole text is built with CRLF line ends and then cut to the wParam bytes the caller
        // gave.
        result = copy_out(ansi_text_with_crlf(document), reinterpret_cast<LPSTR>(lParam), wParam);
        return true;
    case WM_GETTEXTLENGTH:
        // The length is counted in the same CRLF, ANSI code page form that WM_GETTEXT copies.
        result = document.text_length(GTL_USECRLF, CP_ACP);
        return true;
    case EM_REPLACESEL:
        replace_selection(hwnd, state, static_cast<BOOL>(wParam), reinterpret_cast<LPCSTR>(lParam));
        result = 0;
        return true;
    case EM_GETTEXTLENGTHEX:
        result = text_length_ex(document, reinterpret_cast<const GETTEXTLENGTHEX*>(wParam));
        return true;
    case EM_GETTEXTRANGE: {
        auto* range = reinterpret_cast<TEXTRANGEA*>(lParam);
        if (!range || !range->lpstrText) {
            result = 0;
            return true;
        }
        const std::string text = document.text_range_ansi(range->chrg.cpMin, range->chrg.cpMax);
        // The caller sized the buffer for the range it asked for, so all of it fits.
        result = copy_out(text, range->lpstrText, text.size() + 1);
        return true;
    }
    case EM_GETSELTEXT: {
        const CHARRANGE selection = document.selection();
        const std::string text = document.text_range_ansi(selection.cpMin, selection.cpMax);
        // EM_GETSELTEXT carries no size, so the whole selection plus its NUL is written to lParam.
        result = copy_out(text, reinterpret_cast<LPSTR>(lParam), text.size() + 1);
        return true;
    }
    case EM_FINDTEXT: {
        const auto* request = reinterpret_cast<const FINDTEXTA*>(lParam);
        CHARRANGE found{};
        // EM_FINDTEXT discards the matched range and keeps only the returned position.
        result = request ? find(document, static_cast<DWORD>(wParam), request->chrg, request->lpstrText, found) : -1;
        return true;
    }
    case EM_FINDTEXTEX: {
        auto* request = reinterpret_cast<FINDTEXTEXA*>(lParam);
        result = request ? find(document, static_cast<DWORD>(wParam), request->chrg, request->lpstrText,
                                request->chrgText)
                         : -1;
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform::richedit
