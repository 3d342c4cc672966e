#pragma once

// Message-level helpers for the rich-edit tests: the window's text and selection as a program
// reads them, and streaming through the chunked EDITSTREAM callbacks.

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/richedit.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"
#include "tests/platform/win32/richedit/stream_channel.h"

namespace rich_edit_test {

using richedit_test::Channel;
using richedit_test::read_channel;
using richedit_test::write_channel;

/// WM_GETTEXT: the text with CR LF paragraph ends.
inline std::string window_text(HWND hwnd)
{
    const auto length = static_cast<std::size_t>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    text.resize(static_cast<std::size_t>(SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

/// EM_GETTEXTRANGE over the whole text: "\r" for paragraph ends.
inline std::string range_text(HWND hwnd, LONG first = 0, LONG last = -1)
{
    const auto length = static_cast<std::size_t>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    TEXTRANGEA range{{first, last}, text.data()};
    text.resize(static_cast<std::size_t>(SendMessageA(hwnd, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    return text;
}

inline CHARRANGE selection_of(HWND hwnd)
{
    CHARRANGE range{-2, -2};
    SendMessageA(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

inline void replace_selection(HWND hwnd, const char* text, BOOL can_undo = TRUE)
{
    SendMessageA(hwnd, EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
}

/// EM_STREAMIN or EM_STREAMOUT through a channel; returns the message's answer and leaves dwError
/// in `error`.
inline LRESULT stream(HWND hwnd, UINT message, UINT format, Channel& channel, DWORD* error = nullptr)
{
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&channel), 0xDEAD,
                  message == EM_STREAMIN ? read_channel : write_channel};
    const LRESULT result = SendMessageA(hwnd, message, format, reinterpret_cast<LPARAM>(&es));
    if (error)
        *error = es.dwError;
    return result;
}

} // namespace rich_edit_test
