#pragma once

// The rich-edit window's document messages: text, selection, limits, undo, formats, find, streams,
// page formatting and the OLE callback, answered on the window's RichTextDocument.

#include "platform/win32/base/types.h"

namespace platform::richedit {

struct RichEditState;

/// Answers a message that reads or changes the document, the control's options, event mask or OLE
/// callback, and sets `result`. Every change goes through rich_edit_changed, so the view follows and
/// the parent hears of a moved selection. False (result untouched) for any other message, which the
/// window procedure then handles itself. WM_NCDESTROY releases the OLE callback and returns false,
/// so the window's own clean-up still runs; the state must still be alive when it arrives here.
bool rich_edit_document_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result);

} // namespace platform::richedit
