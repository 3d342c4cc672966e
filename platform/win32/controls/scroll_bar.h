#pragma once

// The "ScrollBar" class: a scroll bar standing alone as a child window, horizontal or vertical
// by SBS_VERT. It runs on the same numbers, look and tracking as the window scroll bars, answers
// the SBM_* messages (the SB_CTL forms of the scroll functions send them) and tells its parent
// with WM_HSCROLL/WM_VSCROLL whose lParam is the bar. It never moves itself: the parent does.

#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::controls {

/// The window procedure of "ScrollBar".
LRESULT scroll_bar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
