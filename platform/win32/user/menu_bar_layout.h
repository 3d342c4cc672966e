#pragma once

// Geometry and look of a window's menu bar: one row of items under the caption, in the window's
// non-client area. Plain items are drawn here, flat; owner-drawn items are measured and drawn by
// the window through WM_MEASUREITEM and WM_DRAWITEM.

#include <vector>

#include "platform/win32/user/menu_store.h"

namespace platform::user {

struct MenuBarLayout {
    RECT bar {}; ///< window coordinates; empty when the window shows no bar
    HMENU menu = nullptr;
    std::vector<MenuItem> items;
    std::vector<RECT> rects; ///< the items, window coordinates, clipped to the bar
};

/// Lays out the bar of a top-level with a menu. An owner-drawn item not measured yet is measured
/// now (once; the answer stays in the menu).
MenuBarLayout layout_menu_bar(HWND window);

/// The item of a layout under a point in window coordinates, or -1.
int menu_bar_item_at(const MenuBarLayout& layout, POINT point);

/// True when a screen point lies on the bar of a window (the hit test's HTMENU).
bool menu_bar_contains(HWND window, POINT screen);

/// Paints the whole bar into a window DC (WM_NCPAINT); the item a menu loop of the calling thread
/// has selected on this window's bar is drawn highlighted.
void paint_menu_bar(HWND window, HDC window_dc);

/// Draws one item of the bar now, highlighted or not.
void draw_menu_bar_item(HWND window, int index, bool selected);

} // namespace platform::user
