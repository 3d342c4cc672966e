/*
 * Window procedure of the stand-alone scroll bar, which keeps no state of its own: common_message
 * handles the shared messages first, painting through the user layer's scroll bar painter. The
 * SBM_* messages then map onto get_scroll_info and set_scroll_info with SB_CTL on the bar's own
 * window. SBM_SETPOS and SBM_SETRANGE read the position before changing anything, so they can
 * answer with the old one.
 */
#include "platform/win32/controls/scroll_bar.h"

#include "platform/win32/controls/control_support.h"
#include "platform/win32/user/input.h"

namespace platform::controls {

namespace {

void paint(HWND hwnd, HDC hdc) { platform::user::paint_scroll_bar_control(hwnd, hdc); }

int position(HWND hwnd)
{
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0 };
    platform::user::get_scroll_info(hwnd, SB_CTL, info);
    return info.nPos;
}

/// SBM_SETRANGE's answer: the previous position when the new range moved it, else 0.
LRESULT set_range(HWND hwnd, int min, int max, bool redraw)
{
    // Read before the change so a position moved by the new range can be told apart: if 50 becomes
    // 20 the answer is 50, and if it stays 50 the answer is 0.
    const int before = position(hwnd);
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0 };
    const int after = platform::user::set_scroll_info(hwnd, SB_CTL, info, redraw);
    return after != before ? before : 0;
}

constexpr CommonMessages<Stateless> k_common { .paint = paint };

} // namespace

LRESULT scroll_bar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    // Repaints so the new enabled state shows.
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        // Tracking starts at the click point; GET_X_LPARAM and GET_Y_LPARAM keep negative
        // coordinates signed.
        platform::user::track_scroll_bar_control(hwnd, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case SBM_SETPOS: {
        const int before = position(hwnd);
        // wParam is the sixth field, nPos. A nonzero lParam asks for a redraw. The answer is the
        // position from before the call.
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, int(wParam), 0 };
        platform::user::set_scroll_info(hwnd, SB_CTL, info, lParam != 0);
        return before;
    }
    case SBM_GETPOS:
        return position(hwnd);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        return set_range(hwnd, int(wParam), int(lParam), message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE: {
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0 };
        platform::user::get_scroll_info(hwnd, SB_CTL, info);
        // Either pointer may be null; only the ones given are filled.
        if (auto* min = reinterpret_cast<int*>(wParam))
            *min = info.nMin;
        if (auto* max = reinterpret_cast<int*>(lParam))
            *max = info.nMax;
        return 0;
    }
    case SBM_ENABLE_ARROWS:
        return platform::user::enable_scroll_arrows(hwnd, SB_CTL, UINT(wParam)) ? TRUE : FALSE;
    case SBM_SETSCROLLINFO:
        // Without a SCROLLINFO nothing changes and the current position is returned.
        if (lParam == 0)
            return position(hwnd);
        return platform::user::set_scroll_info(hwnd, SB_CTL, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO:
        if (lParam == 0)
            return FALSE;
        return platform::user::get_scroll_info(hwnd, SB_CTL, *reinterpret_cast<SCROLLINFO*>(lParam)) ? TRUE : FALSE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
