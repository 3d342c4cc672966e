/*
 * Computes a list view's geometry for the report and icon views: the row height, where the header
 * sits, item and sub-item rectangles, and hit tests. The row height is cached in state.layout and
 * measured once, asking the parent with WM_MEASUREITEM for owner-drawn reports, until
 * invalidate_layout clears the flag. Report rectangles come from column_spans and report_row, and
 * icon rectangles from icon_cell_rect, icon_image_rect and icon_label_rect. hit_test first sorts
 * out points outside the client area. It then hands the point to report_hit or icon_hit, which use
 * the same helpers as item_rect, so a hit always agrees with the rectangles.
 */
#include "platform/win32/controls/list_view_layout.h"

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_geometry.h"

namespace platform::controls {

namespace {

/// The height the list would choose itself: the font or the tallest image, whichever is more.
int natural_row_height(const ListViewState& state)
{
    // The font height plus scaled padding, raised to the taller of the small and state images.
    // Example: a font of 13 with padding 4 gives 17; a 16-pixel small image leaves 17; a 20-pixel
    // state image makes it 20.
    int height = font_height(state.font) + metrics::scaled(metrics::list_row_padding);
    height = std::max(height, int(image_size(state.images[LVSIL_SMALL]).cy));
    height = std::max(height, int(image_size(state.images[LVSIL_STATE]).cy));
    return height;
}

/// Asks the parent for the row height (WM_MEASUREITEM, itemHeight preset to the natural one).
int measured_row_height(HWND hwnd, int natural)
{
    // A list without a parent keeps the natural height and sends nothing.
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return natural;
    MEASUREITEMSTRUCT measure {};
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = UINT(GetDlgCtrlID(hwnd));
    measure.itemHeight = UINT(natural);
    // The parent may overwrite itemHeight. If it leaves 0, the natural height is used, so a parent
    // can never produce a zero-height row.
    SendMessageA(parent, WM_MEASUREITEM, WPARAM(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight > 0 ? int(measure.itemHeight) : natural;
}

// True only when a header window exists, the list is in report view and LVS_NOCOLUMNHEADER is
// clear.
bool header_shown(HWND hwnd, const ListViewState& state)
{
    return state.header != nullptr && is_report_view(hwnd) &&
           !(DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_NOCOLUMNHEADER);
}

RECT union_of(const RECT& a, const RECT& b)
{
    // The smallest rectangle holding both, used as an icon item's bounds.
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom) };
}

// In the icon view, LVIR_BOUNDS and LVIR_SELECTBOUNDS are both the union of image and label. The
// label rectangle depends on the item's column-0 text.
BOOL icon_item_rect(HWND hwnd, ListViewState& state, int item, int code, RECT& rect)
{
    const RECT cell = icon_cell_rect(hwnd, state, item);
    const RECT image = icon_image_rect(state, cell);
    const RECT label = icon_label_rect(state, cell, item_text(hwnd, state, item, 0));
    switch (code) {
    case LVIR_ICON:
        rect = image;
        return TRUE;
    case LVIR_LABEL:
        rect = label;
        return TRUE;
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS:
        rect = union_of(image, label);
        return TRUE;
    default:
        return FALSE;
    }
}

/// Column 0's parts of a report row for one LVIR_* code.
BOOL first_column_rect(HWND hwnd, ListViewState& state, const std::vector<ColumnSpan>& spans, int item, int code,
    RECT& rect)
{
    const RECT row = report_row(hwnd, state, spans, item);
    // With no columns, a zero-width span at the row's left edge still gives first_column something
    // to split.
    const ColumnSpan span = spans.empty() ? ColumnSpan { row.left, row.left } : spans.front();
    const FirstColumn parts = first_column(state, span);
    const bool full_row = state.extended_style & LVS_EX_FULLROWSELECT;
    switch (code) {
    case LVIR_BOUNDS:
        rect = row;
        return TRUE;
    case LVIR_ICON:
        rect = { parts.icon_left, row.top, parts.label_left, row.bottom };
        return TRUE;
    case LVIR_LABEL:
        rect = { parts.label_left, row.top, parts.right, row.bottom };
        return TRUE;
    case LVIR_SELECTBOUNDS:
        // Selection bounds start at the icon and skip the state image. With LVS_EX_FULLROWSELECT
        // they run to the row's right edge; otherwise they end where column 0 ends.
        rect = { parts.icon_left, row.top, full_row ? row.right : parts.right, row.bottom };
        return TRUE;
    default:
        return FALSE;
    }
}

/// Which part of a report row a point is on, and the row and column it falls in.
UINT report_hit(HWND hwnd, ListViewState& state, LVHITTESTINFO& info, bool sub_items)
{
    // Points over the header never reach a row.
    const int top = header_height(hwnd, state);
    if (info.pt.y < top)
        return LVHT_NOWHERE;
    // The row comes from the top index plus whole rows below the header. Example: header 20, rows
    // 17, top_index 5, y = 60 gives 5 + 40/17 = 7.
    const int item = state.layout.top_index + (info.pt.y - top) / row_height(hwnd, state);
    if (item >= item_count(state))
        return LVHT_NOWHERE;
    const std::vector<ColumnSpan> spans = column_spans(state);
    // A negative column means x lies outside every column span.
    const int column = column_at(spans, info.pt.x);
    if (column < 0)
        return LVHT_NOWHERE;
    // For a column other than 0, the result stays LVHT_NOWHERE unless sub-items were asked for or
    // full-row select is on.
    UINT flags = LVHT_NOWHERE;
    if (column == 0) {
        const FirstColumn parts = first_column(state, spans.front());
        // Column 0 is split in three parts: left of icon_left is the state image, up to label_left
        // is the icon, and the rest is the label.
        flags = info.pt.x < parts.icon_left ? LVHT_ONITEMSTATEICON
              : info.pt.x < parts.label_left ? LVHT_ONITEMICON
                                             : LVHT_ONITEMLABEL;
    } else if (sub_items || (state.extended_style & LVS_EX_FULLROWSELECT)) {
        const bool images = state.extended_style & LVS_EX_SUBITEMIMAGES;
        // A sub-item's icon area is as wide as a small image only with LVS_EX_SUBITEMIMAGES;
        // otherwise it is empty and the whole cell counts as label.
        const int icon_right = spans[std::size_t(column)].left + (images ? image_size(state.images[LVSIL_SMALL]).cx : 0);
        flags = info.pt.x < icon_right ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    }
    if (flags != LVHT_NOWHERE) {
        info.iItem = item;
        // iSubItem is written only for LVM_SUBITEMHITTEST.
        if (sub_items)
            info.iSubItem = column;
    }
    return flags;
}

UINT icon_hit(HWND hwnd, ListViewState& state, LVHITTESTINFO& info)
{
    const SIZE cell = icon_cell(hwnd, state);
    const int columns = icon_columns(hwnd, state);
    // The grid cell comes from x and the scrolled y. Example: cells 75×70, 4 columns, point (160,
    // 30), scroll_y 100 gives column 2, row 1, item 6.
    const int column = info.pt.x / cell.cx;
    const int row = (info.pt.y + state.layout.scroll_y) / cell.cy;
    const int item = row * columns + column;
    // Past the last grid column, or past the last item in a partly filled row, nothing is hit.
    if (column >= columns || item >= item_count(state))
        return LVHT_NOWHERE;
    const RECT cell_rect = icon_cell_rect(hwnd, state, item);
    const RECT image = icon_image_rect(state, cell_rect);
    // The image is tested before the label; empty space inside the cell is LVHT_NOWHERE.
    if (PtInRect(&image, info.pt)) {
        info.iItem = item;
        return LVHT_ONITEMICON;
    }
    const RECT label = icon_label_rect(state, cell_rect, item_text(hwnd, state, item, 0));
    if (PtInRect(&label, info.pt)) {
        info.iItem = item;
        return LVHT_ONITEMLABEL;
    }
    return LVHT_NOWHERE;
}

} // namespace

void invalidate_layout(HWND hwnd, ListViewState& state)
{
    // Only the flag is cleared; measuring waits for the next row_height call, so nothing is sent
    // from here.
    state.layout.measured = false;
    invalidate_list(hwnd, state);
}

int row_height(HWND hwnd, ListViewState& state)
{
    // The cached height is returned until invalidate_layout clears `measured`.
    if (state.layout.measured)
        return state.layout.row_height;
    const int natural = natural_row_height(state);
    // Marked first: a parent that asks for geometry while answering gets the natural height
    // instead of a second WM_MEASUREITEM.
    state.layout.measured = true;
    state.layout.row_height = natural;
    // Owner-drawn reports take the parent's height. Grid lines add one pixel for the line. Every
    // other list keeps the natural height.
    if (is_owner_drawn_report(hwnd))
        state.layout.row_height = measured_row_height(hwnd, natural);
    else if (state.extended_style & LVS_EX_GRIDLINES)
        state.layout.row_height = natural + 1;
    return state.layout.row_height;
}

int header_height(HWND hwnd, ListViewState& state)
{
    if (!header_shown(hwnd, state))
        return 0;
    // HDM_LAYOUT fills the WINDOWPOS from the client rectangle; only its height is used here.
    RECT area;
    GetClientRect(hwnd, &area);
    WINDOWPOS pos {};
    HDLAYOUT layout { &area, &pos };
    SendMessageA(state.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    return pos.cy;
}

void position_header(HWND hwnd, ListViewState& state)
{
    if (state.header == nullptr)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    if (!header_shown(hwnd, state)) {
        // A hidden header is collapsed to zero height across the client width as well as hidden.
        SetWindowPos(state.header, nullptr, 0, 0, client.right, 0,
            SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        return;
    }
    WINDOWPOS pos {};
    HDLAYOUT layout { &client, &pos };
    SendMessageA(state.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    // The header scrolls with the columns: it starts left of the client by the offset and
    // still reaches its right edge.
    SetWindowPos(state.header, nullptr, pos.x - state.layout.scroll_x, pos.y, pos.cx + state.layout.scroll_x, pos.cy,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL item_rect(HWND hwnd, ListViewState& state, int item, int code, RECT& rect)
{
    // An out-of-range item fails before any geometry is computed.
    if (!state.model.valid(item))
        return FALSE;
    if (!is_report_view(hwnd))
        return icon_item_rect(hwnd, state, item, code, rect);
    return first_column_rect(hwnd, state, column_spans(state), item, code, rect);
}

BOOL sub_item_rect(HWND hwnd, ListViewState& state, int item, int sub_item, int code, RECT& rect)
{
    // Sub-item rectangles exist only in report view and for non-negative sub-items; sub-item 0
    // reuses column 0's parts.
    if (!state.model.valid(item) || !is_report_view(hwnd) || sub_item < 0)
        return FALSE;
    const std::vector<ColumnSpan> spans = column_spans(state);
    if (sub_item == 0)
        return first_column_rect(hwnd, state, spans, item, code, rect);
    if (sub_item >= int(spans.size()))
        return FALSE;
    const RECT row = report_row(hwnd, state, spans, item);
    const ColumnSpan span = spans[std::size_t(sub_item)];
    const bool images = state.extended_style & LVS_EX_SUBITEMIMAGES;
    // The icon's right edge is clamped to the column. Example: span 100..110 with a 16-pixel image
    // gives 110, so the label is empty rather than inverted.
    const int icon_right = std::min(span.left + (images ? int(image_size(state.images[LVSIL_SMALL]).cx) : 0), span.right);
    switch (code) {
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS:
        rect = { span.left, row.top, span.right, row.bottom };
        return TRUE;
    case LVIR_ICON:
        rect = { span.left, row.top, icon_right, row.bottom };
        return TRUE;
    case LVIR_LABEL:
        rect = { icon_right, row.top, span.right, row.bottom };
        return TRUE;
    default:
        return FALSE;
    }
}

int hit_test(HWND hwnd, ListViewState& state, LVHITTESTINFO& info, bool sub_items)
{
    // The outputs are reset first, so every miss reports -1.
    info.iItem = -1;
    if (sub_items)
        info.iSubItem = -1;
    RECT client;
    GetClientRect(hwnd, &client);
    UINT outside = 0;
    // A vertical and a horizontal flag can combine. Example: (-5, -5) gives LVHT_ABOVE |
    // LVHT_TOLEFT, and such points return -1 without any geometry.
    if (info.pt.y < 0)
        outside |= LVHT_ABOVE;
    else if (info.pt.y >= client.bottom)
        outside |= LVHT_BELOW;
    if (info.pt.x < 0)
        outside |= LVHT_TOLEFT;
    else if (info.pt.x >= client.right)
        outside |= LVHT_TORIGHT;
    if (outside != 0) {
        info.flags = outside;
        return -1;
    }
    info.flags = is_report_view(hwnd) ? report_hit(hwnd, state, info, sub_items) : icon_hit(hwnd, state, info);
    // The helpers set iItem only on a hit, so the -1 from the reset stands for a miss.
    return info.iItem;
}

} // namespace platform::controls
