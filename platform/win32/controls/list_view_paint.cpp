// Painting the list view after WM_ERASEBKGND has filled the background. Owner-drawn reports get
// one WM_DRAWITEM per visible row; other reports use the small built-in painter below. Grid
// lines come last, over the rows. Only rows and cells inside the clip box are looked at.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_geometry.h"
#include "platform/win32/controls/list_view_layout.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"

namespace platform::controls {

namespace {

// Edges are half-open, so rectangles that only share an edge do not intersect and a row ending
// exactly at the clip top is skipped.
bool intersects(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

/// How a row shows its selection: not at all, in the highlight colour, or in the quieter
/// colour of a list without focus that keeps showing its selection.
enum class RowLook { Plain, Highlight, Inactive };

// Drop-highlighting wins whatever the focus; a selected item is only highlighted while the list
// has the keyboard focus, otherwise it looks Inactive under LVS_SHOWSELALWAYS and Plain without
// it.
RowLook look_of(HWND hwnd, UINT bits)
{
    const bool focused = GetFocus() == hwnd;
    if ((bits & LVIS_DROPHILITED) || ((bits & LVIS_SELECTED) && focused))
        return RowLook::Highlight;
    if ((bits & LVIS_SELECTED) && (DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_SHOWSELALWAYS))
        return RowLook::Inactive;
    return RowLook::Plain;
}

void fill(HDC hdc, const RECT& rect, COLORREF color)
{
    // A new brush per call, deleted right after FillRect since it is never selected into the DC.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void draw_image(HDC hdc, HIMAGELIST list, int index, int x, const RECT& row, UINT style)
{
    // No image list or a negative index draws nothing. The image is centred vertically: a 20-pixel
    // row at top 100 with 16-pixel images is drawn at y 102.
    if (list == nullptr || index < 0)
        return;
    const SIZE size = image_size(list);
    ImageList_Draw(list, index, hdc, x, row.top + (row.bottom - row.top - size.cy) / 2, style);
}

void draw_cell_text(HDC hdc, const std::string& text, RECT rect, UINT alignment)
{
    // Both sides lose the scaled padding; when that leaves no width nothing is drawn, and too long
    // text ends in an ellipsis.
    const int padding = metrics::scaled(metrics::list_label_padding);
    rect.left += padding;
    rect.right -= padding;
    if (rect.right > rect.left)
        DrawTextA(hdc, text.data(), int(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignment);
}

UINT alignment_of(int format)
{
    // Only the justification bits matter; any other value falls back to left alignment.
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

std::vector<int> column_formats(const ListViewState& state, std::size_t count)
{
    std::vector<int> formats(count, HDF_LEFT);
    for (std::size_t i = 0; i < count; ++i) {
        // The item is zero-initialised, so a column the header cannot report gets format 0.
        HDITEMA item {};
        item.mask = HDI_FORMAT;
        SendMessageA(state.header, HDM_GETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        formats[i] = item.fmt;
    }
    return formats;
}

void owner_draw_row(HWND hwnd, HDC hdc, ListViewState& state, int item, const RECT& bounds)
{
    // Without a parent no one can draw the row, so it stays as the background left it.
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    const UINT bits = item_state(hwnd, state, item, LVIS_SELECTED | LVIS_FOCUSED);
    const bool focused = GetFocus() == hwnd;
    // The parent sees ODS_SELECTED only while focused or under LVS_SHOWSELALWAYS, and ODS_FOCUS
    // only while the list has the keyboard focus.
    const bool show_selection = focused || (DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & LVS_SHOWSELALWAYS);
    DRAWITEMSTRUCT draw {};
    draw.CtlType = ODT_LISTVIEW;
    draw.CtlID = UINT(GetDlgCtrlID(hwnd));
    draw.itemID = UINT(item);
    draw.itemAction = ODA_DRAWENTIRE;
    if ((bits & LVIS_SELECTED) && show_selection)
        draw.itemState |= ODS_SELECTED;
    if ((bits & LVIS_FOCUSED) && focused)
        draw.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd))
        draw.itemState |= ODS_DISABLED;
    draw.hwndItem = hwnd;
    draw.hDC = hdc;
    draw.rcItem = bounds;
    draw.itemData = ULONG_PTR(item_param(state, item));
    // The DC state is saved and the clip narrowed to the row before sending, so the parent's
    // drawing stays inside this row.
    const SavedDc saved(hdc);
    IntersectClipRect(hdc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    SendMessageA(parent, WM_DRAWITEM, WPARAM(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
}

/// The built-in report row: state image, small image and label in column 0 (always left
/// aligned), the sub-items in the other columns, the selection and the focus rectangle.
void plain_row(HWND hwnd, HDC hdc, ListViewState& state, int item, const RECT& row,
    const std::vector<ColumnSpan>& spans, const std::vector<int>& formats, const RECT& clip)
{
    const UINT bits = item_state(hwnd, state, item, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED | LVIS_STATEIMAGEMASK);
    const RowLook look = look_of(hwnd, bits);
    const FirstColumn parts = first_column(state, spans.front());
    const bool full_row = state.extended_style & LVS_EX_FULLROWSELECT;
    // The selection starts at the label, not at the images, and reaches the row's right edge with
    // full-row select or only the end of column 0 otherwise.
    const RECT selected { parts.label_left, row.top, full_row ? row.right : parts.right, row.bottom };

    const COLORREF normal_text = foreground_color(state);
    // Without a text background colour (or with CLR_NONE) the background from WM_ERASEBKGND shows
    // through.
    if (state.text_bk_color && *state.text_bk_color != CLR_NONE)
        fill(hdc, row, *state.text_bk_color);
    COLORREF selected_text = normal_text;
    if (look == RowLook::Highlight) {
        fill(hdc, selected, GetSysColor(COLOR_HIGHLIGHT));
        selected_text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (look == RowLook::Inactive) {
        fill(hdc, selected, GetSysColor(COLOR_BTNFACE));
        selected_text = GetSysColor(COLOR_BTNTEXT);
    }

    // The state image index sits in bits 12 to 15 and is one-based: 0x2000 gives 2 and draws image
    // 1, while 0 gives -1 and draws none.
    const UINT state_image = (bits & LVIS_STATEIMAGEMASK) >> 12;
    draw_image(hdc, state.images[LVSIL_STATE], int(state_image) - 1, parts.state_left, row, ILD_TRANSPARENT);
    draw_image(hdc, state.images[LVSIL_SMALL], item_image(hwnd, state, item, 0), parts.icon_left, row, ILD_TRANSPARENT);

    SetBkMode(hdc, TRANSPARENT);
    for (std::size_t column = 0; column < spans.size(); ++column) {
        const ColumnSpan span = spans[column];
        // Columns outside the clip box or of zero width are not drawn.
        if (span.right <= clip.left || span.left >= clip.right || span.right <= span.left)
            continue;
        RECT cell { span.left, row.top, span.right, row.bottom };
        UINT alignment = DT_LEFT;
        if (column == 0) {
            cell.left = parts.label_left;
        } else {
            alignment = alignment_of(formats[column]);
            if (state.extended_style & LVS_EX_SUBITEMIMAGES) {
                draw_image(hdc, state.images[LVSIL_SMALL], item_image(hwnd, state, item, int(column)), cell.left, row,
                    ILD_TRANSPARENT);
                // Sub-item text moves right by the image width, clamped to the cell's right edge
                // so a narrow cell never gets left past right.
                cell.left = std::min(cell.left + int(image_size(state.images[LVSIL_SMALL]).cx), cell.right);
            }
        }
        // Without full-row select only column 0 lies on the selection fill, so sub-items keep the
        // normal text colour.
        SetTextColor(hdc, column == 0 || full_row ? selected_text : normal_text);
        draw_cell_text(hdc, item_text(hwnd, state, item, int(column)), cell, alignment);
    }
    if ((bits & LVIS_FOCUSED) && GetFocus() == hwnd)
        DrawFocusRect(hdc, &selected);
}

void grid_lines(HWND hwnd, HDC hdc, ListViewState& state, const std::vector<ColumnSpan>& spans, const RECT& client)
{
    if (spans.empty())
        return;
    // Horizontal lines sit on the last pixel of each row below the header: with a 24-pixel header
    // and 18-pixel rows they fall at y 41, 59, 77 and so on. Vertical lines sit on each column's
    // last pixel. The brush is a system colour brush and is not deleted.
    const int top = header_height(hwnd, state);
    const int height = row_height(hwnd, state);
    HBRUSH brush = GetSysColorBrush(metrics::list_grid_color);
    const int left = spans.front().left;
    const int right = spans.back().right;
    // Under every row, filled or not, down to the bottom of the client area.
    for (int y = top + height - 1; y < client.bottom; y += height) {
        const RECT line { left, y, right, y + 1 };
        FillRect(hdc, &line, brush);
    }
    for (const ColumnSpan& span : spans) {
        const RECT line { span.right - 1, top, span.right, client.bottom };
        FillRect(hdc, &line, brush);
    }
}

void paint_report(HWND hwnd, HDC hdc, ListViewState& state, const RECT& client, const RECT& clip)
{
    const std::vector<ColumnSpan> spans = column_spans(state);
    const bool owner_drawn = is_owner_drawn_report(hwnd);
    // Header formats are only needed by the built-in painter.
    const std::vector<int> formats = owner_drawn ? std::vector<int>() : column_formats(state, spans.size());
    const int count = item_count(state);
    for (int item = state.layout.top_index; item < count; ++item) {
        const RECT row = report_row(hwnd, state, spans, item);
        // Rows come in order from the top index, so the first one starting below the client area
        // or the clip box ends the loop.
        if (row.top >= client.bottom || row.top >= clip.bottom)
            break;
        // The test spans the whole client width, so only the row's vertical extent decides whether
        // it is painted.
        const RECT touched { client.left, row.top, client.right, row.bottom };
        if (!intersects(touched, clip))
            continue;
        if (owner_drawn) {
            owner_draw_row(hwnd, hdc, state, item, row);
            // The parent may have changed the list while drawing.
            if (!IsWindow(hwnd) || item_count(state) < count)
                return;
        } else if (!spans.empty()) {
            plain_row(hwnd, hdc, state, item, row, spans, formats, clip);
        }
    }
    // Drawn after every row so the lines stay above row fills.
    if (state.extended_style & LVS_EX_GRIDLINES)
        grid_lines(hwnd, hdc, state, spans, client);
}

void paint_icon(HWND hwnd, HDC hdc, ListViewState& state, int item, const RECT& cell)
{
    const UINT bits = item_state(hwnd, state, item, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    const RowLook look = look_of(hwnd, bits);
    const RECT image = icon_image_rect(state, cell);
    // A selected or drop-highlighted icon is drawn half-blended into the background.
    const UINT blend = look == RowLook::Plain ? 0 : ILD_BLEND50;
    const int index = item_image(hwnd, state, item, 0);
    if (state.images[LVSIL_NORMAL] != nullptr && index >= 0)
        ImageList_Draw(state.images[LVSIL_NORMAL], index, hdc, image.left, image.top, ILD_TRANSPARENT | blend);

    const std::string text = item_text(hwnd, state, item, 0);
    const RECT label = icon_label_rect(state, cell, text);
    COLORREF color = foreground_color(state);
    if (look == RowLook::Highlight) {
        fill(hdc, label, GetSysColor(COLOR_HIGHLIGHT));
        color = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (look == RowLook::Inactive) {
        fill(hdc, label, GetSysColor(COLOR_BTNFACE));
        color = GetSysColor(COLOR_BTNTEXT);
    }
    SetTextColor(hdc, color);
    SetBkMode(hdc, TRANSPARENT);
    {
        // Text is clipped to the label rectangle, so word-wrapped text longer than the label is
        // cut off.
        const SavedDc saved(hdc);
        IntersectClipRect(hdc, label.left, label.top, label.right, label.bottom);
        RECT text_rect = label;
        DrawTextA(hdc, text.data(), int(text.size()), &text_rect, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    }
    if ((bits & LVIS_FOCUSED) && GetFocus() == hwnd)
        DrawFocusRect(hdc, &label);
}

void paint_icons(HWND hwnd, HDC hdc, ListViewState& state, const RECT& client, const RECT& clip)
{
    const SIZE cell = icon_cell(hwnd, state);
    const int columns = icon_columns(hwnd, state);
    const int count = item_count(state);
    // Example: 80-pixel cells, scroll_y 100 and a 300-pixel client area give rows 1 to (100 + 299)
    // / 80 = 4.
    const int first_row = state.layout.scroll_y / cell.cy;
    const int last_row = (state.layout.scroll_y + client.bottom - 1) / cell.cy;
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Items run left to right, row by row, so the first index past the end means no later
            // cell has an item.
            const int item = row * columns + column;
            if (item >= count)
                return;
            const RECT rect = icon_cell_rect(hwnd, state, item);
            if (intersects(rect, clip))
                paint_icon(hwnd, hdc, state, item, rect);
        }
    }
}

} // namespace

void paint(HWND hwnd, HDC hdc, ListViewState& state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT clip;
    // If the clip box cannot be read, the whole client area is painted.
    if (GetClipBox(hdc, &clip) == ERROR)
        clip = client;
    const SavedDc saved(hdc);
    {
        // The font is selected in an inner block, which ends before the saved DC state does.
        FontSelection font(hdc, state.font);
        if (is_report_view(hwnd))
            paint_report(hwnd, hdc, state, client, clip);
        else
            paint_icons(hwnd, hdc, state, client, clip);
    }
}

} // namespace platform::controls
