#pragma once

// The state behind a list view's extra bytes: the items, the geometry, the header child, image
// lists, colours and what the mouse and keyboard are in the middle of. The styles themselves are
// read from the window whenever they matter, never copied here.

#include <optional>
#include <string>

#include "platform/win32/controls/image_list.h"
#include "platform/win32/controls/list_view_layout.h"
#include "platform/win32/controls/list_view_model.h"
#include "platform/win32/gdi/gdi_types.h"

namespace platform::controls {

/// A press that may still become a click (or, with the left button, a drag).
struct ListViewPress {
    bool active = false;
    bool right = false;              ///< the right button: its release sends NM_RCLICK
    bool select_on_release = false;  ///< a plain press on a selected item selects it alone only on release
    POINT point { 0, 0 };            ///< client coordinates of the press
    int item = -1;
    int sub_item = 0;
    UINT key_flags = 0;              ///< LVKF_* at the press
};

struct ListViewState {
    explicit ListViewState(bool owner_data) : model(owner_data) { }

    ListViewModel model;
    ListViewLayout layout;
    HWND header = nullptr;
    HFONT font = nullptr;              ///< from WM_SETFONT, not owned
    HIMAGELIST images[3] {};           ///< LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE; given lists are never destroyed here
    HIMAGELIST check_images = nullptr; ///< the list's own check-box state images, destroyed with it
    DWORD extended_style = 0;
    std::optional<COLORREF> bk_color;      ///< LVM_SETBKCOLOR; unset means COLOR_WINDOW
    std::optional<COLORREF> text_color;    ///< LVM_SETTEXTCOLOR; unset means COLOR_WINDOWTEXT
    std::optional<COLORREF> text_bk_color; ///< LVM_SETTEXTBKCOLOR; unset means the background
    bool redraw = true;                ///< WM_SETREDRAW

    ListViewPress press;
    std::string search;                ///< type-ahead string
    DWORD search_tick = 0;             ///< GetTickCount of the last typed character
    int wheel_remainder = 0;           ///< partial WM_MOUSEWHEEL delta carried to the next one
};

/// The number of items (the owner-data count in owner-data lists).
int item_count(const ListViewState& state);

/// The item's state bits under `mask`. Owner-data lists ask the parent (LVN_GETDISPINFO with
/// LVIF_STATE) only when `mask` includes LVIS_STATEIMAGEMASK.
UINT item_state(HWND hwnd, ListViewState& state, int item, UINT mask);

/// The text of a cell as the user sees it: stored text, or the parent's LVN_GETDISPINFO answer
/// for owner data, LPSTR_TEXTCALLBACK cells and the never-set sub-items of an item whose label is
/// LPSTR_TEXTCALLBACK (at most 1023 bytes). Other never-set sub-items are empty.
std::string item_text(HWND hwnd, ListViewState& state, int item, int sub_item);

/// The image of a cell, asking the parent for I_IMAGECALLBACK and owner data; I_IMAGENONE (-2)
/// when there is none.
int item_image(HWND hwnd, ListViewState& state, int item, int sub_item);

/// The item's lParam (0 for owner data), the itemData of WM_DRAWITEM.
LPARAM item_param(const ListViewState& state, int item);

/// The colours in effect, unset ones resolved to the system colours.
COLORREF background_color(const ListViewState& state);
COLORREF foreground_color(const ListViewState& state);
COLORREF text_background_color(const ListViewState& state);

} // namespace platform::controls
