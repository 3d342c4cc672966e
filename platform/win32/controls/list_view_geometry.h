#pragma once

// The list view's geometry shared by its layout, scrolling, columns and painting files. Every
// rectangle is in the list's client coordinates and derives from the top index, the row height
// and the header's items, so none of these functions looks at more than one item.

#include <string>
#include <vector>

#include "platform/win32/controls/list_view_state.h"

namespace platform::controls {

/// Which view the style selects; the small-icon and list views show as icons.
bool is_report_view(HWND hwnd);
/// A report whose rows the parent draws (LVS_OWNERDRAWFIXED).
bool is_owner_drawn_report(HWND hwnd);

/// One column's horizontal extent, shifted by the horizontal scroll.
struct ColumnSpan {
    int left;
    int right;
};
/// The header's items as columns, in list client coordinates.
std::vector<ColumnSpan> column_spans(const ListViewState& state);
/// The sum of the column widths: the report's scrollable width.
int columns_width(const ListViewState& state);
/// The column under a client x, or -1.
int column_at(const std::vector<ColumnSpan>& spans, int x);

/// An image list's image size; 0 x 0 without a list.
SIZE image_size(HIMAGELIST list);
/// The state-image area at the start of column 0: the state list's width when one exists.
int state_area_width(const ListViewState& state);

/// Column 0 of a report row split into its areas, left to right.
struct FirstColumn {
    int state_left;
    int icon_left;
    int label_left;
    int right;
};
FirstColumn first_column(const ListViewState& state, const ColumnSpan& span);

/// The report row of an item (the whole row, from column 0's left to the last column's right).
RECT report_row(HWND hwnd, ListViewState& state, const std::vector<ColumnSpan>& spans, int item);

/// The icon view's grid: cells per row for the current client width (at least 1).
int icon_columns(HWND hwnd, ListViewState& state);
/// An icon view cell (shifted by the vertical scroll).
RECT icon_cell_rect(HWND hwnd, ListViewState& state, int item);
/// The image inside a cell, centred at its top.
RECT icon_image_rect(const ListViewState& state, const RECT& cell);
/// The label below the image: centred, up to two wrapped lines of the text.
RECT icon_label_rect(const ListViewState& state, const RECT& cell, const std::string& text);
/// The height of the icon view's content (all rows of cells).
int icon_content_height(HWND hwnd, ListViewState& state);

/// Repaints the whole list (erasing) unless WM_SETREDRAW turned drawing off.
void invalidate_list(HWND hwnd, const ListViewState& state);

} // namespace platform::controls
