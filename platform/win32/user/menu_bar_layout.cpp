/*
 * Computes where a top-level window's menu bar and each of its items sit in window coordinates,
 * and paints them into the non-client area. layout_menu_bar is the single source of this geometry:
 * it reads the window through bar_rect, copies the menu's items, measures each one with the menu
 * font (or asks the owner about owner-drawn ones) and packs them from left to right, moving
 * right-justified items to the bar's end. Painting, single-item redraws and the first hit-test
 * step each build a fresh layout, so they follow the current menu and window size. The highlighted
 * item comes from the calling thread's running menu loops.
 */
#include "platform/win32/user/menu_bar_layout.h"

#include <algorithm>
#include <string>

#include "platform/win32/base/rect.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_manager.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

/// Room left and right of a plain item's text.
constexpr int k_item_padding = 7;
/// A separator on the bar only keeps its neighbours apart.
constexpr int k_separator_width = 6;

/// The bar's rectangle in window coordinates: under the caption, inside the frame, above the
/// client edge; empty for children and windows without a menu.
RECT bar_rect(HWND window, HMENU& menu)
{
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect {};
    bool top = false;
    menu = nullptr;
    if (!read_window(window, [&](const Window& w) {
            style = w.style;
            ex_style = w.ex_style;
            rect = w.rect;
            top = is_desktop(w.parent);
            menu = w.menu;
        }))
        return {};
    // Callers check the returned menu, not the rectangle, to learn whether a bar exists.
    if (!top || menu == nullptr || (style & WS_MINIMIZE)) {
        menu = nullptr;
        return {};
    }
    const RECT whole { 0, 0, rect.right - rect.left, rect.bottom - rect.top };
    // The client rectangle with a menu but without the edges and scroll bars inside the bar.
    const DWORD outer_style = style & ~(WS_VSCROLL | WS_HSCROLL);
    const DWORD outer_ex_style = ex_style & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    // The two client rectangles differ only in the last argument; the bar runs from the top of the
    // one computed with false to the top of the one computed with true, cut off at the window's
    // bottom edge.
    const RECT below = default_client_rect(whole, outer_style, outer_ex_style, true, true);
    const RECT above = default_client_rect(whole, outer_style, outer_ex_style, true, false);
    return { above.left, above.top, above.right, std::min(below.top, whole.bottom) };
}

/// The label of an item on the bar: its text up to a tab.
std::string label_of(const MenuItem& item) { return item.text.substr(0, item.text.find('\t')); }

void fill(HDC dc, const RECT& rect, int color)
{
    // Skips empty rectangles, which clipped items at the bar's end can have.
    if (rect.right > rect.left && rect.bottom > rect.top)
        FillRect(dc, &rect, GetSysColorBrush(color));
}

/// The item the menu loops of the calling thread show selected on this window's bar, or -1.
int selected_on(HWND window)
{
    // Walks from the innermost loop outward, so a nested loop on the same window wins.
    for (const MenuLoop* loop = current_menu_loop(); loop; loop = loop->outer) {
        if (loop->bar && loop->bar->window == window)
            return loop->bar->selected;
    }
    return -1;
}

void draw_item(HDC dc, HWND window, const MenuBarLayout& layout, std::size_t index, bool selected, UINT action)
{
    const MenuItem& item = layout.items[index];
    const RECT& rect = layout.rects[index];
    if (item.owner_drawn()) {
        // Owner-drawn items get an empty LevelLayout because bar items belong to no pop-up level.
        draw_menu_item(dc, window, layout.menu, item, rect, LevelLayout {}, selected, action);
        return;
    }
    // A separator gets only its background, so it shows as a gap between its neighbours.
    fill(dc, rect, selected ? COLOR_MENUHILIGHT : COLOR_MENUBAR);
    if (item.separator())
        return;
    int text_color = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    // The grey text colour applies even over the selection highlight.
    if (item.grey())
        text_color = COLOR_GRAYTEXT;
    HFONT font = create_menu_font(false);
    HGDIOBJ old_font = SelectObject(dc, font);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color = SetTextColor(dc, GetSysColor(text_color));
    const std::string label = label_of(item);
    RECT box = rect;
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
    // The font, background mode and text colour are put back and the font is deleted, so the
    // caller's DC is left as it was.
    DeleteObject(font);
}

} // namespace

MenuBarLayout layout_menu_bar(HWND window)
{
    MenuBarLayout layout;
    layout.bar = bar_rect(window, layout.menu);
    if (layout.menu == nullptr)
        return layout;
    std::optional<std::vector<MenuItem>> items = menu_items(layout.menu);
    if (!items)
        return layout;
    layout.items = std::move(*items);
    const int height = layout.bar.bottom - layout.bar.top;

    std::vector<int> widths(layout.items.size(), 0);
    // Text is measured on a screen DC with the same menu font that draw_item uses, so the widths
    // match what gets painted.
    HDC dc = GetDC(nullptr);
    HFONT font = create_menu_font(false);
    HGDIOBJ old_font = SelectObject(dc, font);
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        MenuItem& item = layout.items[i];
        if (item.owner_drawn()) {
            // A stored size is reused; otherwise the owner is asked, with the bar's height passed
            // along.
            const SIZE size = item.measured ? *item.measured : measure_by_owner(window, layout.menu, i, item, height);
            widths[i] = size.cx;
        } else if (item.separator()) {
            widths[i] = k_separator_width;
        } else {
            const std::string label = label_of(item);
            RECT box { 0, 0, 0, 0 };
            DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &box, DT_SINGLELINE | DT_CALCRECT);
            // Example: a label 40 pixels wide takes 54 pixels, with 7 on each side.
            widths[i] = box.right - box.left + 2 * k_item_padding;
        }
    }
    SelectObject(dc, old_font);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);

    // Items from the first right-justified one on sit flush with the bar's right end.
    std::size_t right_from = layout.items.size();
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        if (layout.items[i].type & MFT_RIGHTJUSTIFY) {
            right_from = i;
            break;
        }
    }
    int x = layout.bar.left;
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        if (i == right_from) {
            int rest = 0;
            for (std::size_t k = i; k < layout.items.size(); ++k)
                rest += widths[k];
            // Example: on a bar from 0 to 500 with items 60, 50 and 70 wide and the third
            // right-justified, x is 110 there and rest is 70, so the third item starts at 430; max
            // stops right-justified items from overlapping earlier ones on a narrow bar.
            x = std::max(x, static_cast<int>(layout.bar.right) - rest);
        }
        RECT r { x, layout.bar.top, x + widths[i], layout.bar.bottom };
        // Items past the bar's end shrink to zero width at its right edge, so they are neither
        // painted nor hit.
        r.left = std::min(r.left, layout.bar.right);
        r.right = std::min(r.right, layout.bar.right);
        layout.rects.push_back(r);
        x += widths[i];
    }
    return layout;
}

int menu_bar_item_at(const MenuBarLayout& layout, POINT point)
{
    // PtInRect excludes the right and bottom edges, so two adjoining items never both match.
    for (std::size_t i = 0; i < layout.rects.size(); ++i) {
        if (PtInRect(&layout.rects[i], point))
            return static_cast<int>(i);
    }
    return -1;
}

bool menu_bar_contains(HWND window, POINT screen)
{
    HMENU menu = nullptr;
    const RECT bar = bar_rect(window, menu);
    if (menu == nullptr)
        return false;
    const RECT on_screen = window_rect_on_screen(window);
    // Moves the screen point into window coordinates, the space that bar_rect uses.
    const POINT local { screen.x - on_screen.left, screen.y - on_screen.top };
    return PtInRect(&bar, local) != FALSE;
}

void paint_menu_bar(HWND window, HDC window_dc)
{
    const MenuBarLayout layout = layout_menu_bar(window);
    if (layout.menu == nullptr)
        return;
    // The whole bar is filled first, so the space after the last item has the bar colour.
    fill(window_dc, layout.bar, COLOR_MENUBAR);
    const int selected = selected_on(window);
    for (std::size_t i = 0; i < layout.items.size(); ++i)
        draw_item(window_dc, window, layout, i, static_cast<int>(i) == selected, ODA_DRAWENTIRE);
}

void draw_menu_bar_item(HWND window, int index, bool selected)
{
    const MenuBarLayout layout = layout_menu_bar(window);
    // Negative and out-of-range indexes, such as -1 for no selection, draw nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= layout.items.size())
        return;
    HDC dc = GetWindowDC(window);
    if (dc == nullptr)
        return;
    // ODA_SELECT tells an owner-drawn item that only its selection state changed.
    draw_item(dc, window, layout, static_cast<std::size_t>(index), selected, ODA_SELECT);
    ReleaseDC(window, dc);
}

} // namespace platform::user
