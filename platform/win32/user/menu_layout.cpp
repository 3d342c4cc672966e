/*
 * Measures and paints one level of a pop-up menu. layout_menu_level measures plain items with the
 * menu font on a screen DC and asks the owner for owner-drawn sizes once, keeping the answer. It
 * then stacks the items inside a border, with shared text and accelerator columns. draw_menu_frame
 * and draw_menu_item then paint with that same layout. While WM_MEASUREITEM is out, t_measuring
 * holds the menu being measured, and menu_being_measured returns it.
 */
#include "platform/win32/user/menu_layout.h"

#include <algorithm>
#include <string>

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window.h"

namespace platform::user {

namespace {

// Plain items: a column for the check mark, the text, the accelerator column, the arrow column.
constexpr int k_check_column = 22;
constexpr int k_text_gap = 4;
constexpr int k_accelerator_gap = 24;
constexpr int k_arrow_column = 20;
constexpr int k_separator_height = 9;

// Set only while WM_MEASUREITEM is being sent and restored afterwards, so a measurement started
// inside the owner's handler leaves the outer menu in place.
thread_local HMENU t_measuring = nullptr;

/// The text before the first tab, and the accelerator text after it.
std::pair<std::string, std::string> split_at_tab(const std::string& text)
{
    // Only the first tab splits; any later tab stays in the accelerator text.
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return { text, {} };
    return { text.substr(0, tab), text.substr(tab + 1) };
}

/// The width of a text as DrawText shows it: "&x" shows x, "&&" shows "&".
int shown_width(HDC dc, const std::string& text)
{
    RECT box { 0, 0, 0, 0 };
    // DT_CALCRECT only measures; starting from an empty box, the right edge gives the width.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_CALCRECT);
    return box.right - box.left;
}

} // namespace

HFONT create_menu_font(bool bold)
{
    NONCLIENTMETRICSA metrics {};
    // SystemParametersInfoA reads cbSize to know the size of the structure it fills.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (bold)
        metrics.lfMenuFont.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

SIZE measure_by_owner(HWND owner, HMENU menu, std::size_t position, MenuItem& item, int plain_height)
{
    MEASUREITEMSTRUCT measure {};
    measure.CtlType = ODT_MENU;
    measure.itemID = item.id;
    // The owner starts from the plain height; itemWidth stays 0 unless the owner sets it.
    measure.itemHeight = static_cast<UINT>(plain_height);
    measure.itemData = item.data;
    const HMENU outer = t_measuring;
    t_measuring = menu;
    SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    t_measuring = outer;
    const SIZE size { static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight) };
    // Kept both in the menu and on the item, so layout_menu_level measures each owner-drawn item
    // only once.
    remember_measured(menu, position, item.id, size);
    item.measured = size;
    return size;
}

namespace {

// A brush is made and deleted on each call.
void fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void draw_check(HDC dc, const RECT& column, bool radio, COLORREF color)
{
    const int cx = (column.left + column.right) / 2;
    const int cy = (column.top + column.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    if (radio) {
        // A 7-by-7 dot centred in the check column.
        Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
    } else {
        // A tick two pixels thick: down to the right, then up.
        for (int thick = 0; thick < 2; ++thick) {
            // Second pass one pixel lower, from (cx-4,cy-1) to (cx-1,cy+2) to (cx+5,cy-4).
            MoveToEx(dc, cx - 4, cy - 1 + thick, nullptr);
            LineTo(dc, cx - 1, cy + 2 + thick);
            LineTo(dc, cx + 5, cy - 4 + thick);
        }
    }
    // The old objects go back in before the pen and brush are deleted, because GDI objects are not
    // deleted while selected.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void draw_arrow(HDC dc, const RECT& item, COLORREF color)
{
    const int cy = (item.top + item.bottom) / 2;
    const int x = item.right - 12;
    // A right-pointing triangle 8 pixels high and 4 wide, 12 pixels in from the item's right edge.
    const POINT points[] = { { x, cy - 4 }, { x, cy + 4 }, { x + 4, cy } };
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void draw_plain_item(HDC dc, const MenuItem& item, const RECT& rect, const LevelLayout& layout, bool selected)
{
    if (item.separator()) {
        fill(dc, rect, GetSysColor(COLOR_MENU));
        const int middle = (rect.top + rect.bottom) / 2;
        // A shadow line above a highlight line at the middle, inset one pixel on each side.
        fill(dc, RECT { rect.left + 1, middle - 1, rect.right - 1, middle }, GetSysColor(COLOR_BTNSHADOW));
        fill(dc, RECT { rect.left + 1, middle, rect.right - 1, middle + 1 }, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    fill(dc, rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    COLORREF text_color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    // Grey text wins even on a selected item.
    if (item.grey())
        text_color = GetSysColor(COLOR_GRAYTEXT);
    if (item.checked())
        draw_check(dc, RECT { rect.left, rect.top, rect.left + k_check_column, rect.bottom },
            (item.type & MFT_RADIOCHECK) != 0, text_color);
    HFONT font = create_menu_font(item.is_default());
    HGDIOBJ old_font = SelectObject(dc, font);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color = SetTextColor(dc, text_color);
    const auto [label, accelerator] = split_at_tab(item.text);
    // Both text boxes stop before the arrow column.
    RECT text_box { rect.left + layout.text_left, rect.top, rect.right - k_arrow_column, rect.bottom };
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text_box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!accelerator.empty()) {
        RECT accelerator_box { rect.left + layout.accelerator_left, rect.top, rect.right - k_arrow_column, rect.bottom };
        DrawTextA(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &accelerator_box,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
    DeleteObject(font);
    if (item.submenu)
        draw_arrow(dc, rect, text_color);
}

} // namespace

HMENU menu_being_measured() { return t_measuring; }

LevelLayout layout_menu_level(HWND owner, HMENU menu, std::vector<MenuItem>& items)
{
    LevelLayout layout;
    HDC dc = GetDC(nullptr);
    HFONT font = create_menu_font(false);
    HFONT bold = create_menu_font(true);
    HGDIOBJ old_font = SelectObject(dc, font);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    // Tall fonts grow the items: tmHeight 16 with SM_CYMENU 19 gives max(19, 20) = 20.
    const int plain_height = std::max(GetSystemMetrics(SM_CYMENU), static_cast<int>(metrics.tmHeight) + 4);

    int label_width = 0;
    int accelerator_width = 0;
    int owner_width = 0;
    std::vector<int> heights(items.size(), plain_height);
    for (std::size_t i = 0; i < items.size(); ++i) {
        MenuItem& item = items[i];
        if (item.owner_drawn()) {
            const SIZE size = item.measured ? *item.measured : measure_by_owner(owner, menu, i, item, plain_height);
            owner_width = std::max(owner_width, static_cast<int>(size.cx));
            heights[i] = size.cy;
            continue;
        }
        if (item.separator()) {
            heights[i] = k_separator_height;
            continue;
        }
        // The default item is measured bold, as draw_plain_item draws it.
        SelectObject(dc, item.is_default() ? bold : font);
        const auto [label, accelerator] = split_at_tab(item.text);
        label_width = std::max(label_width, shown_width(dc, label));
        if (!accelerator.empty())
            accelerator_width = std::max(accelerator_width, shown_width(dc, accelerator));
    }
    SelectObject(dc, old_font);
    DeleteObject(bold);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);

    layout.text_left = k_check_column + k_text_gap;
    layout.accelerator_left = layout.text_left + label_width + k_accelerator_gap;
    // With a label width of 60 and an accelerator width of 40: text_left 26, accelerator_left
    // 26+60+24 = 110, plain width 26+60+20 = 106, plus 24+40 = 170. An owner-drawn width of 120
    // keeps 170.
    int plain_width = layout.text_left + label_width + k_arrow_column;
    if (accelerator_width > 0)
        plain_width += k_accelerator_gap + accelerator_width;
    const int width = std::max(plain_width, owner_width);

    // Items are stacked at full width: heights 20, 9 and 20 give tops of 3, 23 and 32, and a size
    // of 170+6 by 52+3.
    int y = k_menu_border;
    for (std::size_t i = 0; i < items.size(); ++i) {
        layout.items.push_back(RECT { k_menu_border, y, k_menu_border + width, y + heights[i] });
        y += heights[i];
    }
    layout.size = SIZE { width + 2 * k_menu_border, y + k_menu_border };
    return layout;
}

void draw_menu_frame(HDC dc, const LevelLayout& layout)
{
    const RECT all { 0, 0, layout.size.cx, layout.size.cy };
    fill(dc, all, GetSysColor(COLOR_MENU));
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    // The whole window is filled first; FrameRect then adds the one-pixel shadow outline.
    FrameRect(dc, &all, shadow);
    DeleteObject(shadow);
}

void draw_menu_item(HDC dc, HWND owner, HMENU menu, const MenuItem& item, const RECT& rect, const LevelLayout& layout,
    bool selected, UINT action)
{
    if (!item.owner_drawn()) {
        draw_plain_item(dc, item, rect, layout, selected);
        return;
    }
    DRAWITEMSTRUCT draw {};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = action;
    if (selected)
        draw.itemState |= ODS_SELECTED;
    if (item.state & MF_GRAYED)
        draw.itemState |= ODS_GRAYED;
    if (item.state & MF_DISABLED)
        draw.itemState |= ODS_DISABLED;
    if (item.checked())
        draw.itemState |= ODS_CHECKED;
    if (item.is_default())
        draw.itemState |= ODS_DEFAULT;
    // For ODT_MENU the menu handle travels in hwndItem.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = item.data;
    // The owner draws inside its item and may leave the DC changed.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

} // namespace platform::user
