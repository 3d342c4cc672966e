#pragma once

// Scroll bars: the bars of WS_HSCROLL and WS_VSCROLL, kept per window, painted in its non-client
// area and tracked from the mouse in a loop of their own, and the same bar as a control of its own
// (SB_CTL, the "ScrollBar" class), which the API reaches through its SBM_* messages. A window
// bar's style bit is its visibility; showing or hiding it recomputes the client area at once.

#include "platform/win32/user/window.h"

// Which bar
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// WM_HSCROLL / WM_VSCROLL request codes (LOWORD of wParam)
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// Scroll-bar control messages
/// wParam: the position, lParam: TRUE redraws; returns the previous position.
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
/// wParam: the minimum, lParam: the maximum; returns the previous position when it moved, else 0.
inline constexpr UINT SBM_SETRANGE = 0x00E2;
/// wParam: int* for the minimum, lParam: int* for the maximum.
inline constexpr UINT SBM_GETRANGE = 0x00E3;
/// wParam: ESB_* flags; nonzero when the arrows changed.
inline constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
/// SBM_SETRANGE, then a redraw.
inline constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
/// wParam: TRUE redraws, lParam: the SCROLLINFO; returns the position.
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
/// lParam: the SCROLLINFO to fill; TRUE when its mask asked for something.
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// SCROLLINFO::fMask
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// EnableScrollBar
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;
inline constexpr UINT ESB_DISABLE_LEFT = 0x0001;
inline constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
inline constexpr UINT ESB_DISABLE_UP = 0x0001;
inline constexpr UINT ESB_DISABLE_DOWN = 0x0002;
inline constexpr UINT ESB_DISABLE_LTUP = ESB_DISABLE_LEFT;
inline constexpr UINT ESB_DISABLE_RTDN = ESB_DISABLE_RIGHT;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos; ///< the live thumb position while the user drags it, 32 bits
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

/// Returns the position after the change. The page is clamped to the range, the position to
/// nMax - max(nPage - 1, 0). A window bar hides while nPage > nMax - nMin or nMax <= nMin with no
/// page, unless SIF_DISABLENOSCROLL keeps it shown and disabled. SB_CTL sends SBM_SETSCROLLINFO
/// to the control `hwnd`, which never hides itself.
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
/// SIF_TRACKPOS reports the thumb position of a drag in progress (the position otherwise).
BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
/// Returns the previous position.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
/// FALSE when the arrows were already in the state asked for.
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

namespace platform::user {

/// The numbers behind one bar.
struct ScrollBarState {
    int min = 0;
    int max = 100; ///< a window's bars start with the range 0..100, a control's range empty
    UINT page = 0;
    int pos = 0;
    int track_pos = 0;
    bool tracking = false;   ///< a thumb drag is in progress
    UINT disabled = 0;       ///< ESB_DISABLE_* bits
    bool disabled_while_empty = false; ///< SIF_DISABLENOSCROLL disabled it for an empty range
};

/// The parts of a bar from its start (top or left) to its end.
enum class ScrollPart { None, ArrowBack, PageBack, Thumb, PageForward, ArrowForward };

/// Where the parts of a bar lie; coordinates are those of the rectangle given.
struct ScrollBarLayout {
    RECT bar {};
    bool vertical = false;
    int arrow = 0;        ///< length of each arrow button along the bar
    int track_start = 0;  ///< first pixel of the track along the bar
    int track_end = 0;    ///< one past the track's last pixel
    int thumb_start = 0;  ///< the thumb, along the bar; empty when there is no room or nothing to scroll
    int thumb_end = 0;
};

/// The largest position the numbers allow: nMax - max(nPage - 1, 0), never below nMin.
int scroll_max_position(const ScrollBarState& state);
/// Whether the numbers leave anything to scroll.
bool scroll_range_usable(const ScrollBarState& state);
/// How far along the bar a point lies, from its start.
int scroll_along(const ScrollBarLayout& layout, POINT point);
ScrollBarLayout layout_scroll_bar(const RECT& bar, bool vertical, const ScrollBarState& state);
/// The position a thumb whose start lies at `thumb_start` (along the bar) stands for.
int scroll_position_at(const ScrollBarLayout& layout, const ScrollBarState& state, int thumb_start);
ScrollPart scroll_part_at(const ScrollBarLayout& layout, POINT point);
/// Draws a bar in the flat look; `enabled` false greys it all.
void paint_scroll_bar(HDC hdc, const ScrollBarLayout& layout, const ScrollBarState& state, bool enabled,
    ScrollPart pressed);

/// Paints the window bars of a window's non-client area into its window DC (DefWindowProc's
/// WM_NCPAINT calls it).
void paint_window_scroll_bars(HWND hwnd, HDC window_dc);
/// DefWindowProc's WM_NCLBUTTONDOWN on HTHSCROLL/HTVSCROLL: tracks the bar until the button goes
/// up, sending WM_HSCROLL/WM_VSCROLL to the window.
void track_window_scroll_bar(HWND hwnd, LRESULT hit, POINT screen);
/// What a bar's set and get functions do, for the window bars (SB_HORZ, SB_VERT) and for a
/// scroll-bar control itself (SB_CTL, answering its SBM_* messages).
int set_scroll_info(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
bool get_scroll_info(HWND hwnd, int bar, SCROLLINFO& info);
/// ESB_* flags; whether they changed.
bool enable_scroll_arrows(HWND hwnd, int bar, UINT arrows);

/// Paints a scroll-bar control over its client area; SBS_VERT in its style makes it vertical.
void paint_scroll_bar_control(HWND hwnd, HDC hdc);
/// A scroll-bar control's WM_LBUTTONDOWN: tracks the bar until the button goes up, sending
/// WM_HSCROLL/WM_VSCROLL with lParam = the control to its parent.
void track_scroll_bar_control(HWND hwnd, POINT client);

/// Drops what is kept about a destroyed window's bars.
void forget_window_scroll_bars(HWND hwnd);

} // namespace platform::user
