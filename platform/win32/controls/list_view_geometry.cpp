/*
 * Works out the list view's geometry from its style bits, the header's item rectangles and the
 * layout's scroll state. column_spans is the base: it asks the header for each item's rectangle
 * and shifts it left by scroll_x. columns_width, column_at, first_column and report_row all work
 * from those spans. Nothing is cached, so each call queries the header again.
 */
#include "platform/win32/controls/list_view_geometry.h"

#include <algorithm>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_layout.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

bool is_report_view(HWND hwnd) { return (DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_TYPEMASK) == LVS_REPORT; }

bool is_owner_drawn_report(HWND hwnd)
{
    return is_report_view(hwnd) && (DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_OWNERDRAWFIXED);
}

std::vector<ColumnSpan> column_spans(const ListViewState& state)
{
    std::vector<ColumnSpan> spans;
    if (state.header == nullptr)
        return spans;
    const int count = int(SendMessageA(state.header, HDM_GETITEMCOUNT, 0, 0));
    spans.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        RECT rect {};
        SendMessageA(state.header, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect));
        // Example: header item 100..200 with scroll_x 30 becomes span 70..170.
        spans.push_back({ rect.left - state.layout.scroll_x, rect.right - state.layout.scroll_x });
    }
    return spans;
}

int columns_width(const ListViewState& state)
{
    const std::vector<ColumnSpan> spans = column_spans(state);
    // Adding the scroll back gives the unscrolled right edge: 170 + 30 = 200.
    return spans.empty() ? 0 : spans.back().right + state.layout.scroll_x;
}

int column_at(const std::vector<ColumnSpan>& spans, int x)
{
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Left inclusive and right exclusive, so a shared edge belongs to the right-hand column.
        if (x >= spans[i].left && x < spans[i].right)
            return int(i);
    }
    return -1;
}

SIZE image_size(HIMAGELIST list)
{
    SIZE size { 0, 0 };
    int cx = 0;
    int cy = 0;
    if (list != nullptr && ImageList_GetIconSize(list, &cx, &cy))
        size = { cx, cy };
    return size;
}

int state_area_width(const ListViewState& state)
{
    return state.images[LVSIL_STATE] != nullptr ? metrics::scaled(metrics::list_state_image_width) : 0;
}

FirstColumn first_column(const ListViewState& state, const ColumnSpan& span)
{
    FirstColumn parts {};
    parts.state_left = span.left;
    // The clamps keep every area inside a narrow column. Example: span 0..20 with 16-pixel state
    // and icon areas gives icon_left 16 and label_left 20.
    parts.icon_left = std::min(span.left + state_area_width(state), span.right);
    parts.label_left = std::min(parts.icon_left + image_size(state.images[LVSIL_SMALL]).cx, span.right);
    parts.right = span.right;
    return parts;
}

RECT report_row(HWND hwnd, ListViewState& state, const std::vector<ColumnSpan>& spans, int item)
{
    const int height = row_height(hwnd, state);
    // Rows above the top index get negative tops. Example: header 24, rows 20, top index 5 and
    // item 3 give 24 - 40 = -16.
    const int top = header_height(hwnd, state) + (item - state.layout.top_index) * height;
    // Without columns the row has zero width at the scrolled origin.
    const int left = spans.empty() ? -state.layout.scroll_x : spans.front().left;
    const int right = spans.empty() ? left : spans.back().right;
    return { left, top, right, top + height };
}

void invalidate_list(HWND hwnd, const ListViewState& state)
{
    if (state.redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace platform::controls
