#pragma once

// The rich-edit document messages by theme; rich_edit_document_message asks each in turn. Each
// answers the messages of its theme, sets `result` and returns true, or returns false.

#include "platform/win32/base/types.h"

namespace platform::richedit {

struct RichEditState;

/// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, EM_REPLACESEL, EM_GETTEXTLENGTHEX, EM_GETTEXTRANGE,
/// EM_GETSELTEXT, EM_FINDTEXT and EM_FINDTEXTEX.
bool text_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// EM_EXGETSEL, EM_EXSETSEL, EM_GETSEL, EM_SETSEL, EM_HIDESELECTION and EM_SELECTIONTYPE.
bool selection_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result);
/// The modified flag, undo (EM_UNDO and WM_UNDO alike) and the text limit.
bool history_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result);
/// WM_SETFONT, WM_GETFONT and the character and paragraph formats.
bool format_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// EM_STREAMIN, EM_STREAMOUT, EM_FORMATRANGE and EM_DISPLAYBAND (page state dropped at WM_NCDESTROY).
bool stream_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
/// Options, event mask and the OLE callback (released at WM_NCDESTROY).
bool option_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace platform::richedit
