#pragma once

// What the header's files share: its items and the drag in progress, the geometry every
// message answers from, and the width change that tracking and HDM_SETITEM both go through.

#include <string>
#include <vector>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/image_list.h"

namespace platform::controls {

struct HeaderItem {
    std::string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = 0;             ///< index in the header's image list, drawn with HDF_IMAGE
};

/// What a left press started.
enum class HeaderDrag { None, Divider, Item };

struct HeaderState {
    std::vector<HeaderItem> items;
    HFONT font = nullptr;      ///< from WM_SETFONT, not owned
    HIMAGELIST images = nullptr; ///< HDM_SETIMAGELIST, not owned
    bool redraw = true;        ///< WM_SETREDRAW
    HeaderDrag drag = HeaderDrag::None;
    int drag_item = -1;
    int start_width = 0;       ///< the divider's item width at the press, restored on cancel
    int press_x = 0;           ///< client x of the press
    bool pressed_inside = true; ///< an item press: the pointer is still over that item
};

inline HeaderState* header_state(HWND hwnd) { return state_of<HeaderState>(hwnd); }

/// The height HDM_LAYOUT gives the header: 0 with HDS_HIDDEN, else the font height plus padding.
int header_layout_height(HWND hwnd, const HeaderState& state);
/// Item `index` in client coordinates: from the sum of the widths before it, client-high.
RECT header_item_rect(HWND hwnd, const HeaderState& state, int index);
/// HDM_HITTEST: fills flags and iItem (-1 when no item); returns iItem.
int header_hit_test(HWND hwnd, const HeaderState& state, HDHITTESTINFO& info);
/// Sends a header notification for one item; `width` goes in pitem (HDI_WIDTH) unless negative.
LRESULT header_notify_item(HWND hwnd, UINT code, int item, int width);
/// Sets an item's width through HDN_ITEMCHANGING (which may refuse) and HDN_ITEMCHANGED.
/// Returns false when refused or when the header went away meanwhile.
bool change_header_width(HWND hwnd, int item, int width);
/// Repaints unless WM_SETREDRAW turned drawing off.
void invalidate_header(HWND hwnd);

/// The left-button and capture messages of the header: divider tracking and item clicks.
LRESULT header_mouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/// Ends a drag in progress as cancelled: the divider gets its starting width back.
void cancel_header_drag(HWND hwnd);
/// Paints the items.
void paint_header(HWND hwnd, HDC hdc);

} // namespace platform::controls
