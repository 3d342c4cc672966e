/*
 * Handles the list view's column messages by keeping every column in the header child and talking
 * to it through HDM_* messages, so widths, texts and formats are read back rather than stored in
 * ListViewState. Changes that move the layout go through columns_changed, which refreshes scroll
 * bars, then header position, then the picture. Deleting a column also drops the matching sub-item
 * cell from each stored item. Autosizing measures texts in the list's font on a screen DC. Header
 * notifications are acted on here first and then passed on to the list's parent.
 */
#include "platform/win32/controls/list_view_columns.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_geometry.h"
#include "platform/win32/controls/list_view_layout.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

/// The header item that carries a column; the LVCFMT_* and HDF_* alignments share their values.
HDITEMA header_item_of(const LVCOLUMNA& column)
{
    HDITEMA item {};
    if (column.mask & LVCF_FMT) {
        item.mask |= HDI_FORMAT;
        // Only the justification bits pass through, and HDF_STRING is always set so the header
        // draws the text; other LVCFMT flags are dropped.
        item.fmt = HDF_STRING | (column.fmt & LVCFMT_JUSTIFYMASK);
    }
    if (column.mask & LVCF_WIDTH) {
        item.mask |= HDI_WIDTH;
        // A negative width becomes 0.
        item.cxy = std::max(column.cx, 0);
    }
    if (column.mask & LVCF_TEXT) {
        item.mask |= HDI_TEXT;
        item.pszText = column.pszText;
    }
    return item;
}

/// After the columns changed: bars, header place and the picture follow.
void columns_changed(HWND hwnd, ListViewState& state)
{
    update_scroll_bars(hwnd, state);
    position_header(hwnd, state);
    invalidate_list(hwnd, state);
}

int text_width(HFONT font, const std::string& text)
{
    HDC screen = GetDC(nullptr);
    SIZE size { 0, 0 };
    {
        // The inner scope ends the font selection before the screen DC is released.
        FontSelection selection(screen, font);
        GetTextExtentPoint32A(screen, text.data(), int(text.size()), &size);
    }
    ReleaseDC(nullptr, screen);
    return size.cx;
}

std::string header_text(HWND header, int column)
{
    // Texts longer than 1023 bytes come back cut. The buffer starts zeroed, so a failed
    // HDM_GETITEMA yields an empty string.
    char buffer[1024] = "";
    HDITEMA item {};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = int(sizeof buffer);
    SendMessageA(header, HDM_GETITEMA, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

/// The width that shows every cell of a column whole: its widest text plus the label padding,
/// and in column 0 the state-image and icon areas in front of the label.
int widest_cell(HWND hwnd, ListViewState& state, int column)
{
    // Gets and releases a screen DC for every item, so the cost grows with the item count; an
    // empty list gives only the padding and image widths. Example: widest text 40 and padding 2
    // give 44, and column 0 with 16-pixel small images and no state list gives 60.
    int widest = 0;
    for (int item = 0; item < item_count(state); ++item)
        widest = std::max(widest, text_width(state.font, item_text(hwnd, state, item, column)));
    int width = widest + 2 * metrics::scaled(metrics::list_label_padding);
    if (column == 0)
        width += state_area_width(state) + image_size(state.images[LVSIL_SMALL]).cx;
    else if (state.extended_style & LVS_EX_SUBITEMIMAGES)
        width += image_size(state.images[LVSIL_SMALL]).cx;
    return width;
}

} // namespace

int insert_column(HWND hwnd, ListViewState& state, int column, const LVCOLUMNA& info)
{
    if (state.header == nullptr || column < 0)
        return -1;
    HDITEMA item = header_item_of(info);
    // An insert always sends a format and a width, so without LVCF_WIDTH the zeroed item starts
    // the column 0 pixels wide.
    item.mask |= HDI_FORMAT | HDI_WIDTH;
    if (!(info.mask & LVCF_FMT))
        item.fmt = HDF_STRING | HDF_LEFT;
    const int index = int(SendMessageA(state.header, HDM_INSERTITEMA, WPARAM(column), reinterpret_cast<LPARAM>(&item)));
    // Layout is refreshed only when the header accepted the item.
    if (index >= 0)
        columns_changed(hwnd, state);
    return index;
}

BOOL delete_column(HWND hwnd, ListViewState& state, int column)
{
    if (state.header == nullptr || column < 0 || column >= column_count(hwnd, state))
        return FALSE;
    if (!SendMessageA(state.header, HDM_DELETEITEM, WPARAM(column), 0))
        return FALSE;
    // Column i shows sub-item i, so the sub-items of the later columns move down with them.
    // The item labels (cell 0) stay with their items.
    if (column > 0 && !state.model.owner_data()) {
        for (int i = 0; i < state.model.count(); ++i) {
            auto& cells = state.model.item(i).cells;
            if (std::size_t(column) < cells.size())
                cells.erase(cells.begin() + column);
        }
    }
    columns_changed(hwnd, state);
    return TRUE;
}

BOOL set_column(HWND hwnd, ListViewState& state, int column, const LVCOLUMNA& info)
{
    if (state.header == nullptr || column < 0 || column >= column_count(hwnd, state))
        return FALSE;
    HDITEMA item = header_item_of(info);
    // An empty mask has nothing to change and counts as success without touching the header.
    if (item.mask == 0)
        return TRUE;
    if (!SendMessageA(state.header, HDM_SETITEMA, WPARAM(column), reinterpret_cast<LPARAM>(&item)))
        return FALSE;
    invalidate_list(hwnd, state);
    return TRUE;
}

BOOL get_column(HWND hwnd, ListViewState& state, int column, LVCOLUMNA& info)
{
    if (state.header == nullptr || column < 0 || column >= column_count(hwnd, state))
        return FALSE;
    HDITEMA item {};
    item.mask = HDI_FORMAT | HDI_WIDTH;
    // Text is requested only when the caller gave a usable buffer; a null or zero-size buffer
    // still gets format and width.
    if ((info.mask & LVCF_TEXT) && info.pszText != nullptr && info.cchTextMax > 0) {
        item.mask |= HDI_TEXT;
        item.pszText = info.pszText;
        item.cchTextMax = info.cchTextMax;
    }
    if (!SendMessageA(state.header, HDM_GETITEMA, WPARAM(column), reinterpret_cast<LPARAM>(&item)))
        return FALSE;
    if (info.mask & LVCF_FMT)
        info.fmt = item.fmt & LVCFMT_JUSTIFYMASK;
    if (info.mask & LVCF_WIDTH)
        info.cx = item.cxy;
    if (info.mask & LVCF_SUBITEM)
        info.iSubItem = column;
    if (info.mask & LVCF_ORDER)
        info.iOrder = column;
    return TRUE;
}

int column_count(HWND, ListViewState& state)
{
    if (state.header == nullptr)
        return 0;
    return int(SendMessageA(state.header, HDM_GETITEMCOUNT, 0, 0));
}

int column_width(HWND hwnd, ListViewState& state, int column)
{
    if (state.header == nullptr || column < 0 || column >= column_count(hwnd, state))
        return 0;
    HDITEMA item {};
    item.mask = HDI_WIDTH;
    // The item starts zeroed, so a failed read returns 0.
    SendMessageA(state.header, HDM_GETITEMA, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    return item.cxy;
}

BOOL set_column_width(HWND hwnd, ListViewState& state, int column, int width)
{
    // Without a header the count is 0, so every column fails this check.
    const int count = column_count(hwnd, state);
    if (column < 0 || column >= count)
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const bool use_header = width == LVSCW_AUTOSIZE_USEHEADER;
        width = widest_cell(hwnd, state, column);
        if (use_header) {
            const int caption = text_width(state.font, header_text(state.header, column));
            // Example: cells needing 60 and a caption of 70 with header padding 6 give 82.
            width = std::max(width, caption + 2 * metrics::scaled(metrics::header_text_padding));
            // The last column takes the rest of the client width.
            if (column == count - 1) {
                RECT client;
                GetClientRect(hwnd, &client);
                // The spans are already shifted by the scroll, so the rest is measured from where
                // the column shows. Example: client right 500 and the column's left at 320 give at
                // least 180.
                width = std::max(width, int(client.right) - column_spans(state)[std::size_t(column)].left);
            }
        }
    }
    HDITEMA item {};
    item.mask = HDI_WIDTH;
    // Negative widths other than the two autosize values clamp to 0.
    item.cxy = std::max(width, 0);
    if (!SendMessageA(state.header, HDM_SETITEMA, WPARAM(column), reinterpret_cast<LPARAM>(&item)))
        return FALSE;
    return TRUE;
}

int string_width(HWND, ListViewState& state, const char* text)
{
    if (text == nullptr)
        return 0;
    return text_width(state.font, text);
}

LRESULT header_notify(HWND hwnd, ListViewState& state, NMHDR& header)
{
    switch (header.code) {
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW:
        columns_changed(hwnd, state);
        break;
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
        if (!(DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_NOSORTHEADER)) {
            NMLISTVIEW click {};
            click.iItem = -1;
            // The header's NMHDR heads an NMHEADERA whose iItem is the clicked column; it goes out
            // as iSubItem, with iItem -1 since no row was clicked.
            click.iSubItem = reinterpret_cast<const NMHEADERA&>(header).iItem;
            notify(hwnd, LVN_COLUMNCLICK, click.hdr);
        }
        break;
    default:
        break;
    }
    HWND parent = GetParent(hwnd);
    // Skips forwarding when the list has no parent or was destroyed while the column click was
    // being handled.
    if (parent == nullptr || !IsWindow(hwnd))
        return 0;
    // The parent's answer is returned unchanged.
    return SendMessageA(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

} // namespace platform::controls
