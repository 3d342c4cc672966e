/*
 * Keeps the numbers of every window's horizontal and vertical bars and of scroll-bar controls in
 * one map keyed by window, guarded by a mutex, and paints and tracks them from those numbers. A
 * Site names one bar; site_rect and site_point put bars and pointers in one coordinate space, and
 * the layout functions turn a rectangle and the numbers into parts. The setters change the numbers
 * under the lock, then show or hide window bars and repaint after the lock is released. track runs
 * a nested message loop that holds the capture and sends WM_HSCROLL or WM_VSCROLL requests while
 * the button stays down.
 */
#include "platform/win32/user/scroll_bars.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/win32/base/rect.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

// Repeats while an arrow or the track stays pressed, on the layer's clock.
constexpr UINT k_first_repeat_ms = 400;
// After the first 400 ms delay the timer is re-armed at this interval on every tick, so a held
// arrow repeats about twenty times a second.
constexpr UINT k_repeat_ms = 50;
/// The timer id the tracking loop uses on the window; the loop takes its WM_TIMER itself.
constexpr UINT_PTR k_repeat_timer = 0xFFF5;

// One entry per window. A window's bars start with the 0..100 range from ScrollBarState, while the
// control member's range 0..0 starts empty.
struct WindowBars {
    ScrollBarState horizontal;
    ScrollBarState vertical;
    ScrollBarState control { .max = 0 }; ///< the window is a scroll-bar control (SB_CTL)
};

// Guards g_bars. Every function here holds it only while copying or changing numbers, never while
// painting or sending messages, so a handler that calls back into these functions cannot deadlock.
std::mutex g_mutex;
std::unordered_map<HWND, WindowBars> g_bars;

// The caller must hold g_mutex. operator[] creates a default entry on first use, so even a read of
// an unknown window adds one, which stays until forget_window_scroll_bars erases it. Any bar other
// than SB_HORZ or SB_VERT selects the control numbers.
ScrollBarState& bar_locked(HWND hwnd, int bar)
{
    WindowBars& bars = g_bars[hwnd];
    return bar == SB_HORZ ? bars.horizontal : bar == SB_VERT ? bars.vertical : bars.control;
}

// Returns a copy, so callers use the numbers after the lock is released.
ScrollBarState read_bar(HWND hwnd, int bar)
{
    std::scoped_lock lock(g_mutex);
    return bar_locked(hwnd, bar);
}

DWORD style_bit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

bool is_window_bar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

/// One bar: a window's horizontal or vertical bar, or a scroll-bar control (SB_CTL).
struct Site {
    HWND hwnd;
    int bar;
};

// A control's orientation comes from SBS_VERT in its style; a window bar's comes from which bar it
// is.
bool is_vertical(const Site& site)
{
    if (site.bar == SB_CTL)
        return (GetWindowLongA(site.hwnd, GWL_STYLE) & SBS_VERT) != 0;
    return site.bar == SB_VERT;
}

/// Where a bar lies: a window bar in window coordinates (the window rectangle's origin at 0, 0),
/// a control in its client coordinates.
RECT site_rect(const Site& site)
{
    // For a window bar, the client rectangle (0, 0, w, h) is shifted by the client origin less the
    // window's corner. For example, a window at (100, 100) with its client origin at (104, 130)
    // gives (4, 30, 4 + w, 30 + h). Each bar then spans only the client's height or width, which
    // leaves out the corner square that paint_window_scroll_bars fills.
    RECT client;
    GetClientRect(site.hwnd, &client);
    if (site.bar == SB_CTL)
        return client;
    RECT window = window_rect_on_screen(site.hwnd);
    POINT origin = client_origin(site.hwnd);
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    if (site.bar == SB_VERT)
        return { client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom };
    return { client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL) };
}

/// A screen point in the coordinates of site_rect.
POINT site_point(const Site& site, POINT screen)
{
    if (site.bar == SB_CTL) {
        ScreenToClient(site.hwnd, &screen);
        return screen;
    }
    RECT window = window_rect_on_screen(site.hwnd);
    return { screen.x - window.left, screen.y - window.top };
}

ScrollBarLayout site_layout(const Site& site, const ScrollBarState& state)
{
    return layout_scroll_bar(site_rect(site), is_vertical(site), state);
}

// Disabling only one arrow keeps the bar enabled; track then refuses presses on that arrow alone.
bool bar_enabled(HWND hwnd, const ScrollBarState& state)
{
    return IsWindowEnabled(hwnd) && (state.disabled & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH &&
           scroll_range_usable(state);
}

void paint_bar(const Site& site, HDC hdc, ScrollPart pressed)
{
    // A window bar whose style bit is clear is hidden and is not drawn; a control is always drawn.
    if (site.bar != SB_CTL && !(GetWindowLongA(site.hwnd, GWL_STYLE) & style_bit(site.bar)))
        return;
    ScrollBarState state = read_bar(site.hwnd, site.bar);
    paint_scroll_bar(hdc, site_layout(site, state), state, bar_enabled(site.hwnd, state), pressed);
}

/// Draws a bar at once, as Windows does when its numbers change: a window bar into the window
/// DC, a control into its client area.
void repaint_bar(const Site& site, ScrollPart pressed = ScrollPart::None)
{
    if (!IsWindowVisible(site.hwnd))
        return;
    // The DC matches site_rect's coordinates: the window DC has its origin at the window's corner,
    // and the control's DC has it at its client origin.
    HDC hdc = site.bar == SB_CTL ? GetDC(site.hwnd) : GetWindowDC(site.hwnd);
    paint_bar(site, hdc, pressed);
    ReleaseDC(site.hwnd, hdc);
}

/// Shows or hides window bars through their style bits; the frame is recomputed at once
/// (WM_NCCALCSIZE, then WM_SIZE when the client area changed).
void show_bars(HWND hwnd, DWORD bits, bool show)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD wanted = show ? (style | bits) : (style & ~bits);
    // Leaving early when nothing changes avoids a frame recalculation and the WM_NCCALCSIZE and
    // WM_SIZE it would send.
    if (wanted == style)
        return;
    SetWindowLongA(hwnd, GWL_STYLE, LONG(wanted));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

WORD request_for(ScrollPart part)
{
    switch (part) {
    case ScrollPart::ArrowBack: return SB_LINEUP;
    case ScrollPart::ArrowForward: return SB_LINEDOWN;
    case ScrollPart::PageBack: return SB_PAGEUP;
    case ScrollPart::PageForward: return SB_PAGEDOWN;
    // The thumb and None also map here, but track asks only for arrows and page areas, because the
    // repeat timer never runs for the thumb.
    default: return SB_ENDSCROLL;
    }
}

/// The pointer of a mouse message sent to the capturing window, in site coordinates.
POINT message_point(const Site& site, const MSG& msg)
{
    POINT point { GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam) };
    // Client mouse messages carry client coordinates and non-client ones carry screen coordinates.
    // Both are brought to the screen first so that site_point can handle them alike.
    bool screen = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    if (!screen)
        ClientToScreen(site.hwnd, &point);
    return site_point(site, point);
}

bool is_mouse_message(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

/// A window bar tells its window; a control tells its parent, naming itself in lParam. Only the
/// low 16 bits of the position fit the message: SIF_TRACKPOS gives all 32.
void send_scroll(const Site& site, WORD request, int position)
{
    const UINT message = is_vertical(site) ? WM_VSCROLL : WM_HSCROLL;
    // A position of 70000 travels as 70000 & 0xFFFF = 4464; handlers that need more read
    // nTrackPos.
    const WPARAM wParam = MAKEWPARAM(request, WORD(position & 0xFFFF));
    if (site.bar != SB_CTL) {
        SendMessageA(site.hwnd, message, wParam, 0);
        return;
    }
    // A control without a parent sends nothing.
    if (HWND parent = GetParent(site.hwnd))
        SendMessageA(parent, message, wParam, reinterpret_cast<LPARAM>(site.hwnd));
}

// tracking decides whether get_scroll_info reports track_pos or pos for SIF_TRACKPOS.
void set_tracking(const Site& site, bool tracking, int track_pos)
{
    std::scoped_lock lock(g_mutex);
    ScrollBarState& state = bar_locked(site.hwnd, site.bar);
    state.tracking = tracking;
    state.track_pos = track_pos;
}

/// Tracks a press on a bar at `point` (site coordinates) until the button goes up or the capture
/// goes elsewhere.
void track(const Site& site, POINT point)
{
    const HWND hwnd = site.hwnd;
    ScrollBarState state = read_bar(hwnd, site.bar);
    // A press does nothing on a disabled bar, outside every part, or on an arrow disabled by ESB
    // flags.
    if (!bar_enabled(hwnd, state))
        return;
    const ScrollBarLayout start_layout = site_layout(site, state);
    const ScrollPart part = scroll_part_at(start_layout, point);
    if (part == ScrollPart::None)
        return;
    if (part == ScrollPart::ArrowBack && (state.disabled & ESB_DISABLE_LTUP))
        return;
    if (part == ScrollPart::ArrowForward && (state.disabled & ESB_DISABLE_RTDN))
        return;

    SetCapture(hwnd);
    // The distance from the thumb's start to the pointer. A press 12 pixels into the thumb keeps
    // the thumb's start 12 pixels behind the pointer during the drag. It matters only when the
    // thumb is pressed.
    const int grab = scroll_along(start_layout, point) - start_layout.thumb_start;
    int track_pos = state.pos;
    if (part == ScrollPart::Thumb) {
        set_tracking(site, true, track_pos);
    } else {
        repaint_bar(site, part);
        // An arrow or page press acts at once, and the timer repeats it after the first delay. The
        // handler may destroy the window, so it is checked before the timer is set.
        send_scroll(site, request_for(part), 0);
        if (IsWindow(hwnd))
            SetTimer(hwnd, k_repeat_timer, k_first_repeat_ms, nullptr);
    }

    bool released = false;
    // The loop also ends when some other code takes the capture or the window is destroyed.
    auto finished = [&] { return released || !IsWindow(hwnd) || GetCapture() != hwnd; };
    run_nested_loop(finished, "scroll bar", [&](MSG& msg) {
        // Mouse messages aimed at other windows are taken (true) while the bar is held; their
        // other messages are not (false).
        if (msg.hwnd != hwnd)
            return is_mouse_message(msg.message);
        if (msg.message == WM_TIMER && msg.wParam == k_repeat_timer) {
            // Repeat while the pointer stays on the pressed part; a page repeat stops once the
            // thumb has reached the pointer.
            POINT now {};
            GetCursorPos(&now);
            if (scroll_part_at(site_layout(site, read_bar(hwnd, site.bar)), site_point(site, now)) == part)
                send_scroll(site, request_for(part), 0);
            // The timer is re-armed even when the pointer is off the part, so moving back onto it
            // resumes the repeat. The check is there because the handler may have destroyed the
            // window.
            if (IsWindow(hwnd))
                SetTimer(hwnd, k_repeat_timer, k_repeat_ms, nullptr);
            return true;
        }
        if (!is_mouse_message(msg.message))
            return false;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            released = true;
            return true;
        }
        if (part == ScrollPart::Thumb && (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)) {
            // The numbers and layout are read afresh on each move, because a WM_HSCROLL or
            // WM_VSCROLL handler may have changed the range or page.
            ScrollBarState now = read_bar(hwnd, site.bar);
            ScrollBarLayout layout = site_layout(site, now);
            int position = scroll_position_at(layout, now, scroll_along(layout, message_point(site, msg)) - grab);
            // Only a change of position is sent, so pixel moves within one position step send no
            // repeated SB_THUMBTRACK.
            if (position != track_pos) {
                track_pos = position;
                set_tracking(site, true, track_pos);
                repaint_bar(site, ScrollPart::Thumb);
                send_scroll(site, SB_THUMBTRACK, track_pos);
            }
        }
        return true;
    });

    // A destroyed window is left alone: no timer, capture or message is touched for it.
    if (!IsWindow(hwnd))
        return;
    KillTimer(hwnd, k_repeat_timer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (part == ScrollPart::Thumb) {
        // The final position is sent before tracking is cleared, so a handler of SB_THUMBPOSITION
        // still reads the drag position through SIF_TRACKPOS. It is sent even when the drag ended
        // by losing the capture.
        send_scroll(site, SB_THUMBPOSITION, track_pos);
        if (!IsWindow(hwnd))
            return;
        set_tracking(site, false, 0);
    }
    repaint_bar(site);
    send_scroll(site, SB_ENDSCROLL, 0);
}

bool is_any_bar(int bar) { return is_window_bar(bar) || bar == SB_CTL; }

} // namespace

int set_scroll_info(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw)
{
    // The steps run in a fixed order: range, then page clamped to the range, then position clamped
    // to both. For example, min 0, max 99 and page 150 give a range of 100, so the page becomes
    // 100, the largest position is 99 − 99 = 0, and pos becomes 0.
    const UINT mask = info.fMask;
    ScrollBarState state;
    {
        std::scoped_lock lock(g_mutex);
        ScrollBarState& numbers = bar_locked(hwnd, bar);
        if (mask & SIF_RANGE) {
            numbers.min = info.nMin;
            numbers.max = info.nMax;
        }
        if (mask & SIF_PAGE)
            numbers.page = info.nPage;
        // The page never exceeds the range.
        std::int64_t range = std::max<std::int64_t>(std::int64_t(numbers.max) - numbers.min + 1, 0);
        if (std::int64_t(numbers.page) > range)
            numbers.page = UINT(range);
        if (mask & SIF_POS)
            numbers.pos = info.nPos;
        // This is applied on every call, not only with SIF_POS, so a smaller range or larger page
        // pulls an earlier position back inside.
        numbers.pos = std::clamp(numbers.pos, numbers.min, scroll_max_position(numbers));
        if (mask & (SIF_RANGE | SIF_PAGE)) {
            // Whether there is anything to scroll decides a window bar's visibility, or with
            // SIF_DISABLENOSCROLL whether it is enabled.
            if (scroll_range_usable(numbers) && numbers.disabled_while_empty) {
                numbers.disabled = ESB_ENABLE_BOTH;
                numbers.disabled_while_empty = false;
            } else if (!scroll_range_usable(numbers) && (mask & SIF_DISABLENOSCROLL)) {
                numbers.disabled = ESB_DISABLE_BOTH;
                numbers.disabled_while_empty = true;
            }
        }
        state = numbers;
    }
    // A call that sets only the position never shows or hides a window bar. A control is never
    // hidden here.
    if (is_window_bar(bar) && (mask & (SIF_RANGE | SIF_PAGE)))
        show_bars(hwnd, style_bit(bar), scroll_range_usable(state) || (mask & SIF_DISABLENOSCROLL));
    // This checks the window again because show_bars sends messages whose handlers may destroy it.
    if (redraw && IsWindow(hwnd))
        repaint_bar({ hwnd, bar });
    // Returns the clamped position, not necessarily info.nPos.
    return state.pos;
}

bool get_scroll_info(HWND hwnd, int bar, SCROLLINFO& info)
{
    ScrollBarState state = read_bar(hwnd, bar);
    if (info.fMask & SIF_RANGE) {
        info.nMin = state.min;
        info.nMax = state.max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = state.page;
    if (info.fMask & SIF_POS)
        info.nPos = state.pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = state.tracking ? state.track_pos : state.pos;
    // Fields outside the mask are left untouched. A mask of only SIF_DISABLENOSCROLL returns
    // false.
    return (info.fMask & SIF_ALL) != 0;
}

bool enable_scroll_arrows(HWND hwnd, int bar, UINT arrows)
{
    bool changed = false;
    {
        std::scoped_lock lock(g_mutex);
        ScrollBarState& numbers = bar_locked(hwnd, bar);
        // Only the two low ESB bits are kept and compared. The bar is repainted even when nothing
        // changed, and disabled_while_empty is left as it was.
        changed = numbers.disabled != (arrows & ESB_DISABLE_BOTH);
        numbers.disabled = arrows & ESB_DISABLE_BOTH;
    }
    repaint_bar({ hwnd, bar });
    return changed;
}

void paint_scroll_bar_control(HWND hwnd, HDC hdc)
{
    paint_bar({ hwnd, SB_CTL }, hdc, ScrollPart::None);
}

void track_scroll_bar_control(HWND hwnd, POINT client)
{
    track({ hwnd, SB_CTL }, client);
}

void paint_window_scroll_bars(HWND hwnd, HDC window_dc)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    paint_bar({ hwnd, SB_HORZ }, window_dc, ScrollPart::None);
    paint_bar({ hwnd, SB_VERT }, window_dc, ScrollPart::None);
    // The corner square between two visible bars belongs to neither bar's rectangle, so it is
    // filled with the button face colour here.
    if ((style & WS_HSCROLL) && (style & WS_VSCROLL)) {
        RECT vertical = site_rect({ hwnd, SB_VERT });
        RECT horizontal = site_rect({ hwnd, SB_HORZ });
        RECT corner { vertical.left, horizontal.top, vertical.right, horizontal.bottom };
        FillRect(window_dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void track_window_scroll_bar(HWND hwnd, LRESULT hit, POINT screen)
{
    // Any hit other than HTVSCROLL is taken as the horizontal bar.
    const Site site { hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ };
    track(site, site_point(site, screen));
}

void forget_window_scroll_bars(HWND hwnd)
{
    std::scoped_lock lock(g_mutex);
    g_bars.erase(hwnd);
}

} // namespace platform::user

using namespace platform::user;

// SB_CTL goes to the control through its messages, so that a subclassed control sees the calls.

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    // Invalid input returns 0 and sets ERROR_INVALID_PARAMETER.
    if (!IsWindow(hwnd) || lpsi == nullptr || !is_any_bar(nBar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (nBar == SB_CTL)
        return int(SendMessageA(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(lpsi)));
    return set_scroll_info(hwnd, nBar, *lpsi, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    if (!IsWindow(hwnd) || lpsi == nullptr || !is_any_bar(nBar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (nBar == SB_CTL)
        return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)) != 0 ? TRUE : FALSE;
    return get_scroll_info(hwnd, nBar, *lpsi) ? TRUE : FALSE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (!IsWindow(hWnd) || !is_any_bar(nBar))
        return 0;
    if (nBar == SB_CTL)
        return int(SendMessageA(hWnd, SBM_SETPOS, WPARAM(nPos), LPARAM(bRedraw)));
    // Returns the position from before the call, not the clamped new one.
    int previous = read_bar(hWnd, nBar).pos;
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0 };
    set_scroll_info(hWnd, nBar, info, bRedraw != FALSE);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    if (!IsWindow(hWnd) || !is_any_bar(nBar))
        return 0;
    if (nBar == SB_CTL)
        return int(SendMessageA(hWnd, SBM_GETPOS, 0, 0));
    return read_bar(hWnd, nBar).pos;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (!IsWindow(hWnd) || !is_any_bar(nBar))
        return FALSE;
    if (nBar == SB_CTL) {
        // The message's result is ignored; SB_CTL always reports TRUE.
        SendMessageA(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(nMinPos), LPARAM(nMaxPos));
        return TRUE;
    }
    // With only SIF_RANGE there is no SIF_DISABLENOSCROLL, so an empty range hides a window bar.
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0 };
    set_scroll_info(hWnd, nBar, info, bRedraw != FALSE);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    if (!IsWindow(hWnd) || !is_any_bar(nBar) || lpMinPos == nullptr || lpMaxPos == nullptr)
        return FALSE;
    if (nBar == SB_CTL) {
        SendMessageA(hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
        return TRUE;
    }
    ScrollBarState state = read_bar(hWnd, nBar);
    *lpMinPos = state.min;
    *lpMaxPos = state.max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (!IsWindow(hWnd))
        return FALSE;
    if (wBar == SB_CTL) {
        // For SB_CTL, the control window itself is shown or hidden.
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // SB_BOTH sets both style bits together; any other value that is not a window bar fails.
    DWORD bits = wBar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : is_window_bar(wBar) ? style_bit(wBar) : 0;
    if (bits == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    show_bars(hWnd, bits, bShow != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (!IsWindow(hWnd))
        return FALSE;
    if (wSBflags == UINT(SB_CTL))
        return SendMessageA(hWnd, SBM_ENABLE_ARROWS, WPARAM(wArrows), 0) != 0 ? TRUE : FALSE;
    if (wSBflags != UINT(SB_HORZ) && wSBflags != UINT(SB_VERT) && wSBflags != UINT(SB_BOTH))
        return FALSE;
    bool changed = false;
    if (wSBflags != UINT(SB_VERT))
        changed = enable_scroll_arrows(hWnd, SB_HORZ, wArrows) || changed;
    if (wSBflags != UINT(SB_HORZ))
        changed = enable_scroll_arrows(hWnd, SB_VERT, wArrows) || changed;
    return changed ? TRUE : FALSE;
}
