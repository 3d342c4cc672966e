#pragma once

// The rich-edit window's view machinery behind the services of rich_edit_window.h: pixels and
// twips, the wrap width, the layout on demand, the scroll bars, the caret and the notifications
// that wait until a message is answered.

#include "platform/win32/richedit/rich_edit_window.h"

namespace platform::richedit {

/// Twips to pixels and back at the control's screen resolution.
double twips_to_pixels_x(const RichEditState& state, double twips);
double twips_to_pixels_y(const RichEditState& state, double twips);
double pixels_to_twips_x(const RichEditState& state, double pixels);
double pixels_to_twips_y(const RichEditState& state, double pixels);

/// The width the document wraps at, in twips.
LONG rich_edit_wrap_width(HWND hwnd, const RichEditState& state);
/// Brings the layout up to date with the document and the wrap width.
void rich_edit_ensure_layout(HWND hwnd, RichEditState& state);
/// The document's extent in pixels: the wrap width (or the widest line when nothing wraps) and
/// the height of all paragraphs.
SIZE rich_edit_content_size(HWND hwnd, RichEditState& state);

/// Lays out, clamps the scroll positions, sets the bars and moves the caret: what every change
/// needs apart from bringing the caret into view and repainting. Nothing for a hidden control.
void rich_edit_refresh(HWND hwnd, RichEditState& state);
/// Moves (and shows or hides) the caret of a focused control; makes it again at a new height.
void rich_edit_place_caret(HWND hwnd, RichEditState& state);
/// Whether the selection is drawn: with the focus, or without it under ECO_NOHIDESEL, unless
/// EM_HIDESELECTION hid it.
bool rich_edit_selection_shown(const RichEditState& state);
/// The selection's active end: the end away from the anchor.
LONG rich_edit_active_end(const RichEditState& state);

/// Sends the notifications the state has gathered (EN_SELCHANGE, EN_HSCROLL, EN_VSCROLL), as
/// the event mask allows. The window procedure calls it when its outermost message is answered.
void rich_edit_send_notifications(HWND hwnd);

} // namespace platform::richedit
