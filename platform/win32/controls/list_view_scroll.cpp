// Scrolling the list view. A report scrolls vertically by rows (the position is the top index)
// and horizontally by pixels; the icon view scrolls vertically by pixels. The bars only show
// these numbers: every move goes through scroll_to, which clamps and repaints.

#include <algorithm>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_geometry.h"
#include "platform/win32/controls/list_view_layout.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::controls {

namespace {

RECT client_of(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

/// The largest top index: the last page shows whole rows up to the last item.
int max_top_index(HWND hwnd, ListViewState& state)
{
    const int count = item_count(state);
    if (count == 0)
        return 0;
    return std::max(0, count - std::max(count_per_page(hwnd, state), 1));
}

int max_scroll_x(HWND hwnd, const ListViewState& state)
{
    return std::max(0, columns_width(state) - int(client_of(hwnd).right));
}

int max_scroll_y(HWND hwnd, ListViewState& state)
{
    return std::max(0, icon_content_height(hwnd, state) - int(client_of(hwnd).bottom));
}

void set_bar(HWND hwnd, int bar, int maximum, int page, int position)
{
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = UINT(std::max(page, 0));
    info.nPos = position;
    SetScrollInfo(hwnd, bar, &info, TRUE);
}

/// One pass of setting both bars from the current client size.
void set_bars(HWND hwnd, ListViewState& state)
{
    const RECT client = client_of(hwnd);
    if (DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_NOSCROLL) {
        set_bar(hwnd, SB_VERT, 0, 0, 0);
        set_bar(hwnd, SB_HORZ, 0, 0, 0);
        return;
    }
    if (is_report_view(hwnd)) {
        const int count = item_count(state);
        // An empty list needs no row height for its hidden bar: this keeps the first
        // WM_MEASUREITEM out of window creation.
        const int page = count > 0 ? count_per_page(hwnd, state) : 0;
        state.layout.top_index = std::clamp(state.layout.top_index, 0, max_top_index(hwnd, state));
        state.layout.scroll_x = std::clamp(state.layout.scroll_x, 0, max_scroll_x(hwnd, state));
        set_bar(hwnd, SB_VERT, count - 1, page, state.layout.top_index);
        set_bar(hwnd, SB_HORZ, columns_width(state) - 1, client.right, state.layout.scroll_x);
    } else {
        state.layout.scroll_y = std::clamp(state.layout.scroll_y, 0, max_scroll_y(hwnd, state));
        set_bar(hwnd, SB_VERT, icon_content_height(hwnd, state) - 1, client.bottom, state.layout.scroll_y);
        set_bar(hwnd, SB_HORZ, 0, 0, 0);
    }
}

int track_position(HWND hwnd, int bar)
{
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd, bar, &info);
    return info.nTrackPos;
}

/// The new position a scroll-bar request asks for, or the current one.
int requested(HWND hwnd, int bar, int code, int current, int line, int page, int maximum)
{
    switch (code) {
    case SB_LINEUP:
        return current - line;
    case SB_LINEDOWN:
        return current + line;
    case SB_PAGEUP:
        return current - page;
    case SB_PAGEDOWN:
        return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return track_position(hwnd, bar);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return maximum;
    default:
        return current;
    }
}

} // namespace

void update_scroll_bars(HWND hwnd, ListViewState& state)
{
    if (state.layout.updating_bars)
        return;
    state.layout.updating_bars = true;
    // Showing or hiding a bar changes the client size the bars were computed from; a few passes
    // settle it (a bar appearing can only make the other one needed, never the reverse).
    const int old_top = state.layout.top_index;
    const int old_x = state.layout.scroll_x;
    const int old_y = state.layout.scroll_y;
    for (int pass = 0; pass < 3; ++pass) {
        const RECT before = client_of(hwnd);
        set_bars(hwnd, state);
        const RECT after = client_of(hwnd);
        if (after.right == before.right && after.bottom == before.bottom)
            break;
    }
    state.layout.updating_bars = false;
    if (state.layout.scroll_x != old_x)
        position_header(hwnd, state);
    if (state.layout.top_index != old_top || state.layout.scroll_x != old_x || state.layout.scroll_y != old_y)
        invalidate_list(hwnd, state);
}

int count_per_page(HWND hwnd, ListViewState& state)
{
    const RECT client = client_of(hwnd);
    if (!is_report_view(hwnd)) {
        const int rows = client.bottom / icon_cell(hwnd, state).cy;
        return std::max(rows, 0) * icon_columns(hwnd, state);
    }
    const int available = client.bottom - header_height(hwnd, state);
    return std::max(available / row_height(hwnd, state), 0);
}

BOOL scroll_to(HWND hwnd, ListViewState& state, int top, int offset_x)
{
    if (is_report_view(hwnd)) {
        top = std::clamp(top, 0, max_top_index(hwnd, state));
        offset_x = std::clamp(offset_x, 0, max_scroll_x(hwnd, state));
        if (top == state.layout.top_index && offset_x == state.layout.scroll_x)
            return FALSE;
        const bool horizontal = offset_x != state.layout.scroll_x;
        state.layout.top_index = top;
        state.layout.scroll_x = offset_x;
        SetScrollPos(hwnd, SB_VERT, top, TRUE);
        SetScrollPos(hwnd, SB_HORZ, offset_x, TRUE);
        if (horizontal)
            position_header(hwnd, state);
    } else {
        top = std::clamp(top, 0, max_scroll_y(hwnd, state));
        if (top == state.layout.scroll_y)
            return FALSE;
        state.layout.scroll_y = top;
        SetScrollPos(hwnd, SB_VERT, top, TRUE);
    }
    invalidate_list(hwnd, state);
    return TRUE;
}

BOOL scroll_by(HWND hwnd, ListViewState& state, int dx, int dy)
{
    if (!is_report_view(hwnd)) {
        scroll_to(hwnd, state, state.layout.scroll_y + dy, 0);
        return TRUE;
    }
    // Reports move by whole rows: dy is rounded to the nearest number of rows.
    const int height = row_height(hwnd, state);
    const int rows = (dy + (dy < 0 ? -height / 2 : height / 2)) / height;
    scroll_to(hwnd, state, state.layout.top_index + rows, state.layout.scroll_x + dx);
    return TRUE;
}

void scroll_message(HWND hwnd, ListViewState& state, int bar, int code)
{
    const RECT client = client_of(hwnd);
    if (!is_report_view(hwnd)) {
        if (bar != SB_VERT)
            return;
        const int line = font_height(state.font);
        scroll_to(hwnd, state,
            requested(hwnd, bar, code, state.layout.scroll_y, line, client.bottom, max_scroll_y(hwnd, state)), 0);
        return;
    }
    if (bar == SB_VERT) {
        const int page = std::max(count_per_page(hwnd, state), 1);
        scroll_to(hwnd, state,
            requested(hwnd, bar, code, state.layout.top_index, 1, page, max_top_index(hwnd, state)),
            state.layout.scroll_x);
    } else {
        const int line = metrics::scaled(metrics::list_horizontal_line);
        scroll_to(hwnd, state, state.layout.top_index,
            requested(hwnd, bar, code, state.layout.scroll_x, line, client.right, max_scroll_x(hwnd, state)));
    }
}

BOOL ensure_visible(HWND hwnd, ListViewState& state, int item, bool partial_ok)
{
    if (!state.model.valid(item))
        return FALSE;
    const RECT client = client_of(hwnd);
    if (!is_report_view(hwnd)) {
        const int height = icon_cell(hwnd, state).cy;
        const int top = (item / icon_columns(hwnd, state)) * height;
        const int view_top = state.layout.scroll_y;
        const int view_bottom = view_top + client.bottom;
        if (partial_ok && top < view_bottom && top + height > view_top)
            return TRUE;
        if (top < view_top || height > client.bottom)
            scroll_to(hwnd, state, top, 0);
        else if (top + height > view_bottom)
            scroll_to(hwnd, state, top + height - client.bottom, 0);
        return TRUE;
    }
    const int page = count_per_page(hwnd, state);
    const int top = state.layout.top_index;
    if (item < top) {
        scroll_to(hwnd, state, item, state.layout.scroll_x);
    } else if (item >= top + page) {
        // The row just below the last whole one may show in part.
        const int shown = client.bottom - header_height(hwnd, state) - page * row_height(hwnd, state);
        if (partial_ok && item == top + page && shown > 0)
            return TRUE;
        scroll_to(hwnd, state, item - std::max(page, 1) + 1, state.layout.scroll_x);
    }
    return TRUE;
}

} // namespace platform::controls
