#pragma once

// The list view's mouse and keyboard: clicks with Ctrl and Shift, the right button, drag
// detection, navigation keys, type-ahead on the host clock and the wheel.

#include <optional>

#include "platform/win32/controls/list_view_state.h"

namespace platform::controls {

/// Answers a mouse or keyboard message; nullopt for any other message.
std::optional<LRESULT> input_message(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam);

/// Ends a press without a click (lost capture, WM_CANCELMODE).
void cancel_press(ListViewState& state);

} // namespace platform::controls
