#pragma once

// The rich-edit control's clipboard messages: WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR and EM_CANPASTE.
// A copy offers "Rich Text Format", CF_UNICODETEXT and CF_TEXT, and CF_DIB when the selection is one
// picture. A paste takes the richest format present: RTF, then CF_UNICODETEXT, CF_TEXT, and a
// bitmap (CF_DIB or CF_BITMAP) as a new picture. A file list (CF_HDROP) counts as pastable but
// inserts nothing: the editor turns picture files into pictures itself.

#include "platform/win32/base/types.h"

namespace platform::richedit {

struct RichEditState;

/// The name the control's RTF has on the clipboard.
inline constexpr char k_rtf_clipboard_format[] = "Rich Text Format";

/// WM_COPY: puts the selection on the clipboard; an empty selection leaves the clipboard alone.
void rich_edit_copy(HWND window, RichEditState& state);
/// WM_CUT: copies the selection, then removes it as one undoable step.
void rich_edit_cut(HWND window, RichEditState& state);
/// WM_PASTE: replaces the selection by the clipboard's content as one undoable step. Beeps and
/// changes nothing when there is nothing to paste, the bitmap is over the pixel cap, or the text
/// limit would be exceeded.
void rich_edit_paste(HWND window, RichEditState& state);
/// WM_CLEAR: removes the selection as one undoable step.
void rich_edit_clear(HWND window, RichEditState& state);
/// EM_CANPASTE: with format 0, whether any format the control pastes (or a file list) is on the
/// clipboard; otherwise whether that format is there and one the control pastes.
BOOL rich_edit_can_paste(HWND window, RichEditState& state, UINT format);

} // namespace platform::richedit
