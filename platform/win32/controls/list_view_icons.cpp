// The icon view: items always auto-arranged in a grid of equal cells, left to right and then top
// to bottom, so an item's place follows from its index and the number of cells per row.

#include <algorithm>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_geometry.h"
#include "platform/win32/controls/list_view_layout.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

namespace {

/// The normal image size; the system icon size when no normal list is set.
SIZE normal_image_size(const ListViewState& state)
{
    if (state.images[LVSIL_NORMAL] != nullptr)
        return image_size(state.images[LVSIL_NORMAL]);
    return { GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON) };
}

int label_line_height(const ListViewState& state) { return font_height(state.font); }

int rows_per_page(HWND hwnd, ListViewState& state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom / icon_cell(hwnd, state).cy));
}

} // namespace

SIZE icon_cell(HWND, ListViewState& state)
{
    const int gap = metrics::scaled(metrics::list_icon_gap);
    SIZE cell { state.layout.icon_spacing.cx > 0 ? state.layout.icon_spacing.cx : GetSystemMetrics(SM_CXICONSPACING),
        state.layout.icon_spacing.cy > 0 ? state.layout.icon_spacing.cy : GetSystemMetrics(SM_CYICONSPACING) };
    // Larger images widen and heighten the cell so that image and label still fit.
    const SIZE image = normal_image_size(state);
    cell.cx = std::max(cell.cx, image.cx + 4 * gap);
    cell.cy = std::max(cell.cy, image.cy + 3 * gap + metrics::list_icon_label_lines * label_line_height(state));
    return cell;
}

DWORD set_icon_spacing(HWND hwnd, ListViewState& state, int cx, int cy)
{
    const SIZE old = icon_cell(hwnd, state);
    state.layout.icon_spacing = { cx < 0 ? 0 : cx, cy < 0 ? 0 : cy };
    update_scroll_bars(hwnd, state);
    invalidate_list(hwnd, state);
    return DWORD(MAKELONG(WORD(old.cx), WORD(old.cy)));
}

int icon_columns(HWND hwnd, ListViewState& state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    state.layout.icon_columns = std::max(1, int(client.right / icon_cell(hwnd, state).cx));
    return state.layout.icon_columns;
}

RECT icon_cell_rect(HWND hwnd, ListViewState& state, int item)
{
    const SIZE cell = icon_cell(hwnd, state);
    const int columns = icon_columns(hwnd, state);
    const int left = (item % columns) * cell.cx;
    const int top = (item / columns) * cell.cy - state.layout.scroll_y;
    return { left, top, left + cell.cx, top + cell.cy };
}

RECT icon_image_rect(const ListViewState& state, const RECT& cell)
{
    const SIZE image = normal_image_size(state);
    const int left = cell.left + (cell.right - cell.left - image.cx) / 2;
    const int top = cell.top + metrics::scaled(metrics::list_icon_gap);
    return { left, top, left + image.cx, top + image.cy };
}

RECT icon_label_rect(const ListViewState& state, const RECT& cell, const std::string& text)
{
    const int gap = metrics::scaled(metrics::list_icon_gap);
    const RECT image = icon_image_rect(state, cell);
    const int available = cell.right - cell.left - 2 * gap;
    RECT measured { 0, 0, available, 0 };
    HDC screen = GetDC(nullptr);
    {
        FontSelection font(screen, state.font);
        DrawTextA(screen, text.data(), int(text.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    }
    ReleaseDC(nullptr, screen);
    const int line = label_line_height(state);
    const int width = std::clamp(int(measured.right - measured.left), 0, available);
    const int height = std::clamp(int(measured.bottom - measured.top), line, metrics::list_icon_label_lines * line);
    const int left = cell.left + (cell.right - cell.left - width) / 2;
    const int top = image.bottom + gap;
    return { left, top, left + width, top + height };
}

int icon_content_height(HWND hwnd, ListViewState& state)
{
    const int columns = icon_columns(hwnd, state);
    const int rows = (item_count(state) + columns - 1) / columns;
    return rows * icon_cell(hwnd, state).cy;
}

int icon_neighbour(HWND hwnd, ListViewState& state, int item, UINT key)
{
    const int count = item_count(state);
    if (count == 0)
        return -1;
    if (item < 0 || item >= count)
        return 0;
    const int columns = icon_columns(hwnd, state);
    const int column = item % columns;
    // The last item in the same grid column: where moving down stops.
    const int last_in_column = column <= (count - 1) % columns ? count - 1 - ((count - 1) % columns - column)
                                                               : count - 1 - (count - 1) % columns - columns + column;
    switch (key) {
    case VK_LEFT:
        return column > 0 ? item - 1 : item;
    case VK_RIGHT:
        return column + 1 < columns && item + 1 < count ? item + 1 : item;
    case VK_UP:
        return item >= columns ? item - columns : item;
    case VK_DOWN:
        if (item + columns < count)
            return item + columns;
        // Below a short last row the nearest item is the last one.
        return item / columns < (count - 1) / columns ? count - 1 : item;
    case VK_HOME:
        return 0;
    case VK_END:
        return count - 1;
    case VK_PRIOR:
        return std::max(item - rows_per_page(hwnd, state) * columns, column);
    case VK_NEXT:
        return std::min(item + rows_per_page(hwnd, state) * columns, std::max(last_in_column, item));
    default:
        return item;
    }
}

} // namespace platform::controls
