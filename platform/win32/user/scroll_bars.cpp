#include "platform/win32/user/scroll_bars.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/win32/base/rect.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

// The flat look of a bar.
constexpr int k_min_thumb = 8;                 ///< the thumb never gets shorter than this
constexpr int k_track_color = COLOR_SCROLLBAR;
constexpr int k_arrow_color = COLOR_BTNFACE;
constexpr int k_pressed_color = COLOR_BTNSHADOW;
constexpr int k_thumb_color = COLOR_BTNSHADOW;
constexpr int k_glyph_color = COLOR_BTNTEXT;
constexpr int k_disabled_glyph_color = COLOR_GRAYTEXT;

// Repeats while an arrow or the track stays pressed, on the layer's clock.
constexpr UINT k_first_repeat_ms = 400;
constexpr UINT k_repeat_ms = 50;
/// The timer id the tracking loop uses on the window; the loop takes its WM_TIMER itself.
constexpr UINT_PTR k_repeat_timer = 0xFFF5;

struct WindowBars {
    ScrollBarState horizontal;
    ScrollBarState vertical;
};

std::mutex g_mutex;
std::unordered_map<HWND, WindowBars> g_bars;

ScrollBarState& bar_locked(HWND hwnd, int bar)
{
    WindowBars& bars = g_bars[hwnd];
    return bar == SB_HORZ ? bars.horizontal : bars.vertical;
}

ScrollBarState read_bar(HWND hwnd, int bar)
{
    std::scoped_lock lock(g_mutex);
    return bar_locked(hwnd, bar);
}

DWORD style_bit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

bool is_window_bar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

/// Where a window's bar lies in window coordinates (the window rectangle's origin at 0, 0).
RECT bar_rect(HWND hwnd, int bar)
{
    RECT window = window_rect_on_screen(hwnd);
    POINT origin = client_origin(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    if (bar == SB_VERT)
        return { client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom };
    return { client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL) };
}

bool bar_enabled(HWND hwnd, const ScrollBarState& state)
{
    return IsWindowEnabled(hwnd) && (state.disabled & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH &&
           scroll_range_usable(state);
}

void paint_bar(HWND hwnd, HDC hdc, int bar, ScrollPart pressed)
{
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & style_bit(bar)))
        return;
    ScrollBarState state = read_bar(hwnd, bar);
    ScrollBarLayout layout = layout_scroll_bar(bar_rect(hwnd, bar), bar == SB_VERT, state);
    paint_scroll_bar(hdc, layout, state, bar_enabled(hwnd, state), pressed);
}

/// Draws a bar at once into the window DC, as Windows does when its numbers change.
void repaint_bar(HWND hwnd, int bar, ScrollPart pressed = ScrollPart::None)
{
    if (!IsWindowVisible(hwnd))
        return;
    HDC hdc = GetWindowDC(hwnd);
    paint_bar(hwnd, hdc, bar, pressed);
    ReleaseDC(hwnd, hdc);
}

/// Shows or hides window bars through their style bits; the frame is recomputed at once
/// (WM_NCCALCSIZE, then WM_SIZE when the client area changed).
void show_bars(HWND hwnd, DWORD bits, bool show)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD wanted = show ? (style | bits) : (style & ~bits);
    if (wanted == style)
        return;
    SetWindowLongA(hwnd, GWL_STYLE, LONG(wanted));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void fill(HDC hdc, const RECT& r, int color)
{
    if (r.right > r.left && r.bottom > r.top)
        FillRect(hdc, &r, GetSysColorBrush(color));
}

/// A small solid triangle pointing away from the bar's middle, centred in the arrow button.
void draw_glyph(HDC hdc, const RECT& button, bool vertical, bool forward, int color)
{
    int size = std::max<int>(2, std::min(button.right - button.left, button.bottom - button.top) / 4);
    int cx = (button.left + button.right) / 2;
    int cy = (button.top + button.bottom) / 2;
    HBRUSH brush = GetSysColorBrush(color);
    for (int i = 0; i < size; ++i) {
        // Row i counts from the tip.
        int half = i;
        int along = forward ? (size / 2 - i) : (i - size / 2);
        RECT row = vertical ? RECT { cx - half, cy + along, cx + half + 1, cy + along + 1 }
                            : RECT { cx + along, cy - half, cx + along + 1, cy + half + 1 };
        FillRect(hdc, &row, brush);
    }
}

RECT part_rect(const ScrollBarLayout& layout, int start, int end)
{
    if (layout.vertical)
        return { layout.bar.left, layout.bar.top + start, layout.bar.right, layout.bar.top + end };
    return { layout.bar.left + start, layout.bar.top, layout.bar.left + end, layout.bar.bottom };
}

int along(const ScrollBarLayout& layout, POINT point)
{
    return layout.vertical ? point.y - layout.bar.top : point.x - layout.bar.left;
}

WORD request_for(ScrollPart part)
{
    switch (part) {
    case ScrollPart::ArrowBack: return SB_LINEUP;
    case ScrollPart::ArrowForward: return SB_LINEDOWN;
    case ScrollPart::PageBack: return SB_PAGEUP;
    case ScrollPart::PageForward: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

/// The pointer of a mouse message sent to the capturing window, in its window coordinates.
POINT window_point(HWND hwnd, const MSG& msg)
{
    POINT point { GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam) };
    bool screen = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    if (!screen)
        ClientToScreen(hwnd, &point);
    RECT window = window_rect_on_screen(hwnd);
    return { point.x - window.left, point.y - window.top };
}

bool is_mouse_message(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

void send_scroll(HWND hwnd, int bar, WORD request, int position)
{
    SendMessageA(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, WORD(position & 0xFFFF)), 0);
}

void set_tracking(HWND hwnd, int bar, bool tracking, int track_pos)
{
    std::scoped_lock lock(g_mutex);
    ScrollBarState& state = bar_locked(hwnd, bar);
    state.tracking = tracking;
    state.track_pos = track_pos;
}

} // namespace

int scroll_max_position(const ScrollBarState& state)
{
    std::int64_t top = std::int64_t(state.max) - std::max<std::int64_t>(std::int64_t(state.page) - 1, 0);
    return int(std::max<std::int64_t>(top, state.min));
}

bool scroll_range_usable(const ScrollBarState& state)
{
    std::int64_t span = std::int64_t(state.max) - state.min;
    if (std::int64_t(state.page) > span)
        return false;
    return !(span <= 0 && state.page == 0);
}

ScrollBarLayout layout_scroll_bar(const RECT& bar, bool vertical, const ScrollBarState& state)
{
    ScrollBarLayout layout;
    layout.bar = bar;
    layout.vertical = vertical;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    layout.arrow = std::max(0, std::min(arrow, length / 2));
    layout.track_start = layout.arrow;
    layout.track_end = std::max(layout.track_start, length - layout.arrow);
    layout.thumb_start = layout.thumb_end = layout.track_start;
    int track = layout.track_end - layout.track_start;
    if (!scroll_range_usable(state))
        return layout;
    std::int64_t range = std::int64_t(state.max) - state.min + 1;
    int thumb = state.page == 0 ? (vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB))
                                : int(std::int64_t(track) * state.page / range);
    thumb = std::max(thumb, k_min_thumb);
    if (thumb > track)
        return layout;
    int position = state.tracking ? state.track_pos : state.pos;
    std::int64_t span = std::int64_t(scroll_max_position(state)) - state.min;
    std::int64_t offset = span > 0 ? (std::int64_t(position) - state.min) * (track - thumb) / span : 0;
    offset = std::clamp<std::int64_t>(offset, 0, track - thumb);
    layout.thumb_start = layout.track_start + int(offset);
    layout.thumb_end = layout.thumb_start + thumb;
    return layout;
}

int scroll_position_at(const ScrollBarLayout& layout, const ScrollBarState& state, int thumb_start)
{
    int room = (layout.track_end - layout.track_start) - (layout.thumb_end - layout.thumb_start);
    std::int64_t span = std::int64_t(scroll_max_position(state)) - state.min;
    if (room <= 0 || span <= 0)
        return state.min;
    std::int64_t offset = std::clamp(thumb_start - layout.track_start, 0, room);
    return int(state.min + (offset * span + room / 2) / room);
}

ScrollPart scroll_part_at(const ScrollBarLayout& layout, POINT point)
{
    if (!PtInRect(&layout.bar, point))
        return ScrollPart::None;
    int at = along(layout, point);
    int length = layout.vertical ? layout.bar.bottom - layout.bar.top : layout.bar.right - layout.bar.left;
    if (at < layout.track_start)
        return ScrollPart::ArrowBack;
    if (at >= length - layout.arrow)
        return ScrollPart::ArrowForward;
    if (layout.thumb_end > layout.thumb_start) {
        if (at < layout.thumb_start)
            return ScrollPart::PageBack;
        if (at >= layout.thumb_end)
            return ScrollPart::PageForward;
        return ScrollPart::Thumb;
    }
    return ScrollPart::None;
}

void paint_scroll_bar(HDC hdc, const ScrollBarLayout& layout, const ScrollBarState& state, bool enabled,
    ScrollPart pressed)
{
    int length = layout.vertical ? layout.bar.bottom - layout.bar.top : layout.bar.right - layout.bar.left;
    RECT back = part_rect(layout, 0, layout.track_start);
    RECT forward = part_rect(layout, length - layout.arrow, length);
    fill(hdc, back, pressed == ScrollPart::ArrowBack ? k_pressed_color : k_arrow_color);
    fill(hdc, forward, pressed == ScrollPart::ArrowForward ? k_pressed_color : k_arrow_color);
    int glyph_color = enabled && !(state.disabled & ESB_DISABLE_LTUP) ? k_glyph_color : k_disabled_glyph_color;
    draw_glyph(hdc, back, layout.vertical, false, glyph_color);
    glyph_color = enabled && !(state.disabled & ESB_DISABLE_RTDN) ? k_glyph_color : k_disabled_glyph_color;
    draw_glyph(hdc, forward, layout.vertical, true, glyph_color);
    fill(hdc, part_rect(layout, layout.track_start, layout.track_end), k_track_color);
    if (enabled && layout.thumb_end > layout.thumb_start) {
        if (pressed == ScrollPart::PageBack)
            fill(hdc, part_rect(layout, layout.track_start, layout.thumb_start), k_pressed_color);
        if (pressed == ScrollPart::PageForward)
            fill(hdc, part_rect(layout, layout.thumb_end, layout.track_end), k_pressed_color);
        fill(hdc, part_rect(layout, layout.thumb_start, layout.thumb_end), k_thumb_color);
    }
}

void paint_window_scroll_bars(HWND hwnd, HDC window_dc)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    paint_bar(hwnd, window_dc, SB_HORZ, ScrollPart::None);
    paint_bar(hwnd, window_dc, SB_VERT, ScrollPart::None);
    if ((style & WS_HSCROLL) && (style & WS_VSCROLL)) {
        RECT vertical = bar_rect(hwnd, SB_VERT);
        RECT horizontal = bar_rect(hwnd, SB_HORZ);
        fill(window_dc, { vertical.left, horizontal.top, vertical.right, horizontal.bottom }, COLOR_BTNFACE);
    }
}

void track_window_scroll_bar(HWND hwnd, LRESULT hit, POINT screen)
{
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    ScrollBarState state = read_bar(hwnd, bar);
    if (!bar_enabled(hwnd, state))
        return;
    RECT window = window_rect_on_screen(hwnd);
    POINT point { screen.x - window.left, screen.y - window.top };
    const ScrollBarLayout start_layout = layout_scroll_bar(bar_rect(hwnd, bar), bar == SB_VERT, state);
    const ScrollPart part = scroll_part_at(start_layout, point);
    if (part == ScrollPart::None)
        return;
    if (part == ScrollPart::ArrowBack && (state.disabled & ESB_DISABLE_LTUP))
        return;
    if (part == ScrollPart::ArrowForward && (state.disabled & ESB_DISABLE_RTDN))
        return;

    SetCapture(hwnd);
    const int grab = along(start_layout, point) - start_layout.thumb_start;
    int track_pos = state.pos;
    if (part == ScrollPart::Thumb) {
        set_tracking(hwnd, bar, true, track_pos);
    } else {
        repaint_bar(hwnd, bar, part);
        send_scroll(hwnd, bar, request_for(part), 0);
        SetTimer(hwnd, k_repeat_timer, k_first_repeat_ms, nullptr);
    }

    bool released = false;
    auto finished = [&] { return released || !IsWindow(hwnd) || GetCapture() != hwnd; };
    run_nested_loop(finished, "scroll bar", [&](MSG& msg) {
        if (msg.hwnd != hwnd)
            return is_mouse_message(msg.message);
        if (msg.message == WM_TIMER && msg.wParam == k_repeat_timer) {
            // Repeat while the pointer stays on the pressed part; a page repeat stops once the
            // thumb has reached the pointer.
            POINT now {};
            GetCursorPos(&now);
            RECT where = window_rect_on_screen(hwnd);
            ScrollBarLayout layout = layout_scroll_bar(bar_rect(hwnd, bar), bar == SB_VERT, read_bar(hwnd, bar));
            if (scroll_part_at(layout, { now.x - where.left, now.y - where.top }) == part)
                send_scroll(hwnd, bar, request_for(part), 0);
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
            ScrollBarState now = read_bar(hwnd, bar);
            ScrollBarLayout layout = layout_scroll_bar(bar_rect(hwnd, bar), bar == SB_VERT, now);
            int position = scroll_position_at(layout, now, along(layout, window_point(hwnd, msg)) - grab);
            if (position != track_pos) {
                track_pos = position;
                set_tracking(hwnd, bar, true, track_pos);
                repaint_bar(hwnd, bar, ScrollPart::Thumb);
                send_scroll(hwnd, bar, SB_THUMBTRACK, track_pos);
            }
        }
        return true;
    });

    if (!IsWindow(hwnd))
        return;
    KillTimer(hwnd, k_repeat_timer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (part == ScrollPart::Thumb) {
        send_scroll(hwnd, bar, SB_THUMBPOSITION, track_pos);
        if (!IsWindow(hwnd))
            return;
        set_tracking(hwnd, bar, false, 0);
    }
    repaint_bar(hwnd, bar);
    send_scroll(hwnd, bar, SB_ENDSCROLL, 0);
}

void forget_window_scroll_bars(HWND hwnd)
{
    std::scoped_lock lock(g_mutex);
    g_bars.erase(hwnd);
}

} // namespace platform::user

using namespace platform::user;

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    if (!IsWindow(hwnd) || lpsi == nullptr || !is_window_bar(nBar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const UINT mask = lpsi->fMask;
    ScrollBarState state;
    {
        std::scoped_lock lock(g_mutex);
        ScrollBarState& bar = bar_locked(hwnd, nBar);
        if (mask & SIF_RANGE) {
            bar.min = lpsi->nMin;
            bar.max = lpsi->nMax;
        }
        if (mask & SIF_PAGE)
            bar.page = lpsi->nPage;
        // The page never exceeds the range.
        std::int64_t range = std::max<std::int64_t>(std::int64_t(bar.max) - bar.min + 1, 0);
        if (std::int64_t(bar.page) > range)
            bar.page = UINT(range);
        if (mask & SIF_POS)
            bar.pos = lpsi->nPos;
        bar.pos = std::clamp(bar.pos, bar.min, scroll_max_position(bar));
        if (mask & (SIF_RANGE | SIF_PAGE)) {
            // Whether there is anything to scroll decides the bar's visibility, or with
            // SIF_DISABLENOSCROLL whether it is enabled.
            if (scroll_range_usable(bar) && bar.disabled_while_empty) {
                bar.disabled = ESB_ENABLE_BOTH;
                bar.disabled_while_empty = false;
            } else if (!scroll_range_usable(bar) && (mask & SIF_DISABLENOSCROLL)) {
                bar.disabled = ESB_DISABLE_BOTH;
                bar.disabled_while_empty = true;
            }
        }
        state = bar;
    }
    if (mask & (SIF_RANGE | SIF_PAGE)) {
        show_bars(hwnd, style_bit(nBar), scroll_range_usable(state) || (mask & SIF_DISABLENOSCROLL));
    }
    if (redraw && IsWindow(hwnd))
        repaint_bar(hwnd, nBar);
    return state.pos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    if (!IsWindow(hwnd) || lpsi == nullptr || !is_window_bar(nBar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ScrollBarState state = read_bar(hwnd, nBar);
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = state.min;
        lpsi->nMax = state.max;
    }
    if (lpsi->fMask & SIF_PAGE)
        lpsi->nPage = state.page;
    if (lpsi->fMask & SIF_POS)
        lpsi->nPos = state.pos;
    if (lpsi->fMask & SIF_TRACKPOS)
        lpsi->nTrackPos = state.tracking ? state.track_pos : state.pos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (!IsWindow(hWnd) || !is_window_bar(nBar))
        return 0;
    int previous = read_bar(hWnd, nBar).pos;
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0 };
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    if (!IsWindow(hWnd) || !is_window_bar(nBar))
        return 0;
    return read_bar(hWnd, nBar).pos;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (!IsWindow(hWnd) || !is_window_bar(nBar))
        return FALSE;
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0 };
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    if (!IsWindow(hWnd) || !is_window_bar(nBar) || lpMinPos == nullptr || lpMaxPos == nullptr)
        return FALSE;
    ScrollBarState state = read_bar(hWnd, nBar);
    *lpMinPos = state.min;
    *lpMaxPos = state.max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (!IsWindow(hWnd))
        return FALSE;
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
    int bars[2] = { SB_HORZ, SB_VERT };
    int first = wSBflags == UINT(SB_VERT) ? 1 : 0;
    int last = wSBflags == UINT(SB_HORZ) ? 0 : 1;
    if (wSBflags != UINT(SB_HORZ) && wSBflags != UINT(SB_VERT) && wSBflags != UINT(SB_BOTH))
        return FALSE;
    bool changed = false;
    for (int i = first; i <= last; ++i) {
        {
            std::scoped_lock lock(g_mutex);
            ScrollBarState& bar = bar_locked(hWnd, bars[i]);
            changed = changed || bar.disabled != (wArrows & ESB_DISABLE_BOTH);
            bar.disabled = wArrows & ESB_DISABLE_BOTH;
        }
        repaint_bar(hWnd, bars[i]);
    }
    return changed ? TRUE : FALSE;
}
