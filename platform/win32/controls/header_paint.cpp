// The header's flat look: a face with a line under it and one at each item's right edge, the
// captions (with their images) aligned as their format says, a pressed item a shade lighter.

#include <algorithm>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/header_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/menus.h"

namespace platform::controls {

namespace {

UINT alignment(int format)
{
    // HDF_LEFT and any other value fall through to DT_LEFT.
    switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT:
        return DT_RIGHT;
    case HDF_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

/// The caption and, with HDF_IMAGE, the item's image before it (after it with
/// HDF_BITMAP_ON_RIGHT), placed together as the item's alignment says. When space is short the
/// text gives way, ending in an ellipsis.
void draw_content(HDC hdc, const HeaderItem& item, const RECT& rect, HIMAGELIST images)
{
    const int padding = metrics::scaled(metrics::header_text_padding);
    const RECT area { rect.left + padding, rect.top, rect.right - padding, rect.bottom };
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    int image_cx = 0;
    int image_cy = 0;
    // The image is drawn only when its index lies inside the list and its size can be read.
    // Otherwise the item draws as text alone, aligned as its format says.
    const bool has_image = (item.format & HDF_IMAGE) && images != nullptr && item.image >= 0
        && item.image < ImageList_GetImageCount(images) && ImageList_GetIconSize(images, &image_cx, &image_cy);
    if (!has_image) {
        RECT text = area;
        DrawTextA(hdc, item.text.data(), int(item.text.size()), &text, format | alignment(item.format));
        return;
    }
    SIZE extent {};
    GetTextExtentPoint32A(hdc, item.text.data(), int(item.text.size()), &extent);
    const int gap = item.text.empty() ? 0 : padding;
    // The text width is capped at what the area leaves after the image and the gap, and never goes
    // below 0. Example: a 100-pixel area, a 16-pixel image, a gap of 4 and 120 pixels of text give
    // text_cx 80 and a block of 100, and DrawTextA ends the text with an ellipsis.
    const int text_cx = std::clamp(int(extent.cx), 0, std::max(0, int(area.right - area.left) - image_cx - gap));
    const int block = image_cx + gap + text_cx;
    int left = area.left;
    if (alignment(item.format) == DT_RIGHT)
        left = area.right - block;
    else if (alignment(item.format) == DT_CENTER)
        left = area.left + (area.right - area.left - block) / 2;
    // A block wider than the area would start left of it when right-aligned or centred. Clamping
    // keeps the start at the area's left edge, so any overflow is cut on the right.
    left = std::max(left, int(area.left));
    const bool image_right = (item.format & HDF_BITMAP_ON_RIGHT) != 0;
    const int image_x = image_right ? left + text_cx + gap : left;
    const int text_x = image_right ? left : left + image_cx + gap;
    const SavedDc saved(hdc);
    // The image and the text are clipped to the item, so overflow does not reach the neighbouring
    // items.
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    // Centred vertically: a 16-pixel image in a 24-pixel item starts 4 pixels below the top.
    ImageList_Draw(images, item.image, hdc, image_x, rect.top + (rect.bottom - rect.top - image_cy) / 2, ILD_TRANSPARENT);
    RECT text { text_x, rect.top, text_x + text_cx, rect.bottom };
    DrawTextA(hdc, item.text.data(), int(item.text.size()), &text, format | DT_LEFT);
}

void owner_draw(HWND hwnd, HDC hdc, int index, const RECT& rect, LPARAM param, bool pressed)
{
    HWND parent = GetParent(hwnd);
    // With no parent an owner-drawn item is left as the bare face. itemData carries the item's
    // lParam, and ODS_SELECTED marks a pressed item.
    if (parent == nullptr)
        return;
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_HEADER;
    item.CtlID = UINT(GetDlgCtrlID(hwnd));
    item.itemID = UINT(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = pressed ? ODS_SELECTED : 0;
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = rect;
    item.itemData = ULONG_PTR(param);
    const SavedDc saved(hdc);
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

} // namespace

void paint_header(HWND hwnd, HDC hdc)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    // The whole client area is filled first, including the part right of the last item.
    FillRect(hdc, &client, GetSysColorBrush(metrics::header_face_color));
    const HBRUSH line = GetSysColorBrush(metrics::header_line_color);
    const SavedDc saved(hdc);
    FontSelection font(hdc, state->font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? metrics::header_text_color : metrics::disabled_text_color));
    // Items are copied out one at a time: an owner-draw handler may change the header.
    for (int i = 0; state != nullptr && i < int(state->items.size()); ++i) {
        const RECT rect = header_item_rect(hwnd, *state, i);
        // Zero-width items draw nothing, not even their edge line.
        if (rect.right <= rect.left)
            continue;
        // Only an item press with the pointer still over that item shows as pressed, so dragging
        // off it brings back the normal look.
        const bool pressed = state->drag == HeaderDrag::Item && state->drag_item == i && state->pressed_inside;
        const HeaderItem item = state->items[std::size_t(i)];
        if (pressed)
            FillRect(hdc, &rect, GetSysColorBrush(metrics::header_pressed_color));
        if (item.format & HDF_OWNERDRAW) {
            owner_draw(hwnd, hdc, i, rect, item.param, pressed);
        } else {
            draw_content(hdc, item, rect, state->images);
        }
        // The one-pixel line is the item's own rightmost column, inside its rectangle.
        const RECT edge { rect.right - 1, rect.top, rect.right, rect.bottom };
        FillRect(hdc, &edge, line);
        state = header_state(hwnd);
    }
    const RECT bottom { client.left, client.bottom - 1, client.right, client.bottom };
    FillRect(hdc, &bottom, line);
}

} // namespace platform::controls
