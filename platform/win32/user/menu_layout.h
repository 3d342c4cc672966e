#pragma once

// Geometry and look of one shown level of a pop-up menu: plain items measured with the menu font
// and drawn in the classic look, owner-drawn items measured and drawn by the menu's owner through
// WM_MEASUREITEM and WM_DRAWITEM.

#include <cstddef>
#include <vector>

#include "platform/win32/user/menu_store.h"

namespace platform::user {

/// The frame around a level's items: one shadow line and two pixels of menu colour.
inline constexpr int k_menu_border = 3;

struct LevelLayout {
    std::vector<RECT> items; ///< in the level window's client coordinates
    SIZE size {};            ///< the level window's size
    int text_left = 0;       ///< plain items: where the text starts, from the item's left edge
    int accelerator_left = 0; ///< plain items: where the text after a tab starts
};

/// The menu font of the system metrics, bold for the default item. The caller deletes it.
HFONT create_menu_font(bool bold);

/// Asks the owner for an owner-drawn item's size (WM_MEASUREITEM with `plain_height` as the
/// proposed height) and keeps the answer in the menu and in `item`.
SIZE measure_by_owner(HWND owner, HMENU menu, std::size_t position, MenuItem& item, int plain_height);

/// Lays out a menu's items as one level. Owner-drawn items the owner has not measured yet get
/// WM_MEASUREITEM now (once; the answer is kept in the menu), plain items are measured with the
/// menu font. `items` receives the measured sizes.
LevelLayout layout_menu_level(HWND owner, HMENU menu, std::vector<MenuItem>& items);

/// Paints the frame and the background outside the items.
void draw_menu_frame(HDC dc, const LevelLayout& layout);

/// Draws one item: plain items here, owner-drawn ones by WM_DRAWITEM to the owner with `action`
/// (ODA_DRAWENTIRE or ODA_SELECT).
void draw_menu_item(HDC dc, HWND owner, HMENU menu, const MenuItem& item, const RECT& rect, const LevelLayout& layout,
    bool selected, UINT action);

} // namespace platform::user
