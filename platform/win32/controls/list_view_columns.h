#pragma once

// The report's columns. They live in the header child (widths, texts, formats), so what a
// caller sets through CHeaderCtrl and what it sets through the list are the same thing; the list
// reads them back through HDM_* messages. Column i shows sub-item i.

#include "platform/win32/base/types.h"
#include "platform/win32/controls/common_controls.h"

struct LVCOLUMNA;

namespace platform::controls {

struct ListViewState;

/// LVM_INSERTCOLUMN: the new column's index, or -1.
int insert_column(HWND hwnd, ListViewState& state, int column, const LVCOLUMNA& info);
/// LVM_DELETECOLUMN.
BOOL delete_column(HWND hwnd, ListViewState& state, int column);
/// LVM_SETCOLUMN (LVCF_FMT/WIDTH/TEXT; LVCF_SUBITEM is accepted and ignored).
BOOL set_column(HWND hwnd, ListViewState& state, int column, const LVCOLUMNA& info);
/// LVM_GETCOLUMN: copies at most cchTextMax - 1 bytes of the text, always terminated.
BOOL get_column(HWND hwnd, ListViewState& state, int column, LVCOLUMNA& info);
/// The number of columns (header items).
int column_count(HWND hwnd, ListViewState& state);
/// LVM_GETCOLUMNWIDTH; 0 for a column that does not exist.
int column_width(HWND hwnd, ListViewState& state, int column);
/// LVM_SETCOLUMNWIDTH, including LVSCW_AUTOSIZE (widest cell) and LVSCW_AUTOSIZE_USEHEADER
/// (also the header text; the last column fills the client width).
BOOL set_column_width(HWND hwnd, ListViewState& state, int column, int width);
/// LVM_GETSTRINGWIDTH: the text's width in the list's font.
int string_width(HWND hwnd, ListViewState& state, const char* text);

/// WM_NOTIFY from the header child: the list acts on it first (layout after a width change,
/// LVN_COLUMNCLICK for HDN_ITEMCLICK unless LVS_NOSORTHEADER), then forwards it to its own
/// parent and returns that answer, so a parent's TRUE to HDN_BEGINTRACK vetoes the drag.
LRESULT header_notify(HWND hwnd, ListViewState& state, NMHDR& header);

} // namespace platform::controls
