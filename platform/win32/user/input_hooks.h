#pragma once

// What the window manager asks of the input side (mouse and keyboard routing, capture hooks,
// cursors, caret) at the few points where the two meet.

#include "platform/win32/base/types.h"

struct tagMSG;

namespace platform::user {

/// Runs for every input message (mouse or keyboard, never a posted one) as the queue hands it
/// out: updates the thread's key state, sends WM_SETCURSOR and runs the mouse hooks. `removing`
/// is false for PM_NOREMOVE. False discards the message.
bool filter_input_message(tagMSG& message, bool removing);

/// DefWindowProc's share for input messages (WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEWHEEL,
/// WM_CONTEXTMENU, WM_MOUSEACTIVATE, keyboard defaults...). False when the message is not one of
/// them.
bool default_input_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

/// Forgets everything input keeps about a window that is being destroyed (caret, double-click
/// and hover tracking).
void forget_input_window(HWND window);

/// Moves the calling thread's key state as reading `message` (a key or mouse message that no
/// window will read) would have: a key released while no window takes the keyboard, or input
/// dropped with its window, still goes up.
void note_unread_input(const tagMSG& message);

} // namespace platform::user
