#pragma once

// The list view's geometry: row height (measured lazily), the report's rows below the header and
// its columns shifted by the horizontal scroll, the icon view's auto-arranged grid, hit testing,
// scrolling and the scroll bars. Everything is computed from the top index, the row height and
// the header's item rectangles, so no function here walks the items: a list of 100,000 rows costs
// what a list of ten does. Columns live in the header (see list_view_columns.h).

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

struct LVHITTESTINFO;

namespace platform::controls {

struct ListViewState;

/// The part of a list view's state that the geometry owns; embedded in ListViewState.
struct ListViewLayout {
    int row_height = 0;        ///< report row height in pixels, valid while `measured`
    bool measured = false;     ///< false until the first layout and after font, size or style changes
    int top_index = 0;         ///< report: first visible row, the vertical scroll position
    int scroll_x = 0;          ///< report: horizontal offset in pixels, the horizontal scroll position
    int scroll_y = 0;          ///< icon view: vertical offset in pixels, the vertical scroll position
    SIZE icon_spacing { 0, 0 }; ///< icon view: cell size from LVM_SETICONSPACING; 0 = the system's
    int icon_columns = 0;      ///< icon view: cells per row of the current arrangement
    bool updating_bars = false; ///< inside update_scroll_bars, whose bar changes resize the client
};

/// Drops the measured row height and the icon arrangement, so the next layout measures again
/// (WM_MEASUREITEM for owner-drawn reports), and repaints. For WM_SETFONT, WM_WINDOWPOSCHANGED,
/// style and image-list changes. Sends nothing itself: it is safe inside CreateWindowEx.
void invalidate_layout(HWND hwnd, ListViewState& state);

/// The report row height, measuring first if needed.
int row_height(HWND hwnd, ListViewState& state);

/// The header's height in the report view; 0 when hidden (LVS_NOCOLUMNHEADER, icon view).
int header_height(HWND hwnd, ListViewState& state);

/// Places the header child over the top of the client area (shifted by the horizontal scroll)
/// or hides it, as the view and styles say. For WM_SIZE, style changes and after creating it.
void position_header(HWND hwnd, ListViewState& state);

/// LVM_GETITEMRECT for LVIR_BOUNDS/ICON/LABEL/SELECTBOUNDS in client coordinates; FALSE for an
/// item out of range or an unknown code.
BOOL item_rect(HWND hwnd, ListViewState& state, int item, int code, RECT& rect);

/// LVM_GETSUBITEMRECT (report view): the cell of a header item in the item's row, shifted by
/// the horizontal scroll; sub-item 0 with LVIR_LABEL is column 0's label.
BOOL sub_item_rect(HWND hwnd, ListViewState& state, int item, int sub_item, int code, RECT& rect);

/// LVM_HITTEST (sub_items false) and LVM_SUBITEMHITTEST (true): fills flags, iItem and, for
/// sub-items, iSubItem from info.pt; returns the item or -1.
int hit_test(HWND hwnd, ListViewState& state, LVHITTESTINFO& info, bool sub_items);

/// Sets both scroll bars from the item count, the page and the columns' total width, clamping
/// the current position. For every change of count, size, columns, font or view.
void update_scroll_bars(HWND hwnd, ListViewState& state);

/// Scrolls the report to a top row and a horizontal pixel offset (the icon view to a vertical
/// pixel offset, given as `top`), clamped to the range; moves the header, repaints and updates
/// the bars. Returns TRUE when anything moved.
BOOL scroll_to(HWND hwnd, ListViewState& state, int top, int offset_x);

/// LVM_SCROLL: dx pixels horizontally; dy pixels vertically, rounded to whole rows in a report.
BOOL scroll_by(HWND hwnd, ListViewState& state, int dx, int dy);

/// WM_VSCROLL and WM_HSCROLL (bar = SB_VERT or SB_HORZ, code = LOWORD(wParam)).
void scroll_message(HWND hwnd, ListViewState& state, int bar, int code);

/// LVM_ENSUREVISIBLE: scrolls as little as possible to show the item; with `partial_ok`, an
/// item already partly visible counts as visible. FALSE for an item out of range.
BOOL ensure_visible(HWND hwnd, ListViewState& state, int item, bool partial_ok);

/// LVM_GETCOUNTPERPAGE: whole rows that fit below the header (icon view: whole cells).
int count_per_page(HWND hwnd, ListViewState& state);

/// The icon view's cell size: the spacing set, else SM_CXICONSPACING/SM_CYICONSPACING, grown to
/// hold a larger image with its label. LVM_GETITEMSPACING answers with it.
SIZE icon_cell(HWND hwnd, ListViewState& state);

/// LVM_SETICONSPACING: cx/cy of -1 restore the default; returns the old spacing as MAKELONG(cx, cy).
DWORD set_icon_spacing(HWND hwnd, ListViewState& state, int cx, int cy);

/// The icon view's auto-arranged grid: the item reached from `item` by a navigation key
/// (VK_LEFT/RIGHT/UP/DOWN to the grid neighbour, VK_HOME/END, VK_PRIOR/NEXT by a page of rows).
/// Stays on `item` at an edge; -1 for an empty list.
int icon_neighbour(HWND hwnd, ListViewState& state, int item, UINT key);

/// Paints the list (owner-drawn rows or the built-in painter, grid lines, icon view) into hdc,
/// which is clipped to the update region.
void paint(HWND hwnd, HDC hdc, ListViewState& state);

} // namespace platform::controls
