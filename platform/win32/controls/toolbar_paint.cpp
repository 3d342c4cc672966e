// How a tool bar looks: flat buttons, pushed or checked ones on a lighter face with a frame,
// images from the image list and labels below them (or beside them with TBSTYLE_LIST).

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/toolbar_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls::toolbar {

namespace {

/// Sends one custom-draw stage to the parent and returns its CDRF_* answer.
LRESULT custom_draw(HWND hwnd, HDC hdc, DWORD stage)
{
    // The record is zeroed, so the parent sees zero colours, brushes and pens; only the stage, DC
    // and client rectangle are filled.
    NMTBCUSTOMDRAW record {};
    record.nmcd.dwDrawStage = stage;
    record.nmcd.hdc = hdc;
    GetClientRect(hwnd, &record.nmcd.rc);
    return notify(hwnd, NM_CUSTOMDRAW, record.nmcd.hdr);
}

void draw_arrow(HDC hdc, const RECT& area, COLORREF color)
{
    // A small triangle pointing down, drawn as shrinking lines.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    // Row r runs from cx-half+r to cx+half-r; with half 3 and LineTo leaving out its end pixel,
    // the rows are 6, 4 and 2 pixels wide.
    const int half = metrics::scaled(3);
    const int cx = (area.left + area.right) / 2;
    // Shifting up by half of the triangle's height centres it vertically in the area.
    const int top = (area.top + area.bottom) / 2 - half / 2;
    for (int row = 0; row < half; ++row) {
        MoveToEx(hdc, cx - half + row, top + row, nullptr);
        LineTo(hdc, cx + half - row, top + row);
    }
    // The old pen goes back in before ours is deleted, since a pen still selected into a DC should
    // not be deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void draw_button(HWND hwnd, const State& s, const Button& button, HDC hdc)
{
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    const bool list = (style & TBSTYLE_LIST) != 0;
    // A button also looks disabled when the whole bar is disabled, whatever its own state.
    const bool enabled = (button.state & TBSTATE_ENABLED) && IsWindowEnabled(hwnd);
    // Checked and pressed buttons share the lighter face and frame.
    const bool pushed = (button.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    RECT face = button.rect;
    if (pushed) {
        FillRect(hdc, &face, GetSysColorBrush(metrics::toolbar_pushed_color));
        FrameRect(hdc, &face, GetSysColorBrush(metrics::toolbar_frame_color));
    } else if (!(style & TBSTYLE_FLAT)) {
        FrameRect(hdc, &face, GetSysColorBrush(metrics::toolbar_frame_color));
    }
    RECT content = face;
    const bool arrow = (button.style & BTNS_DROPDOWN) && (s.extended_style & TBSTYLE_EX_DRAWDDARROWS);
    if (arrow) {
        RECT arrow_part = content;
        // The arrow strip is cut from the face's right side, the same width on_drop_part treats as
        // the drop part.
        content.right -= metrics::scaled(metrics::toolbar_arrow_width);
        arrow_part.left = content.right;
        draw_arrow(hdc, arrow_part, GetSysColor(enabled ? metrics::toolbar_text_color : metrics::toolbar_disabled_text_color));
    }
    // Only a held press shifts the image and label by a pixel; the arrow was drawn before the
    // shift, and a checked button does not move.
    if (button.state & TBSTATE_PRESSED)
        OffsetRect(&content, 1, 1);

    const int pad_x = metrics::scaled(metrics::toolbar_padding_x);
    const int pad_y = metrics::scaled(metrics::toolbar_padding_y);
    const int gap = metrics::scaled(metrics::toolbar_text_gap);
    // Out-of-range indices draw nothing, but the image space is still reserved since positions use
    // bitmap_size.
    const bool has_image = s.images != nullptr && button.image >= 0 && button.image < ImageList_GetImageCount(s.images);
    // Example for a non-list bar: content from 0 to 40 with a bitmap 16 wide puts the image at x =
    // 12.
    int image_x = list ? content.left + pad_x / 2 : (content.left + content.right - s.bitmap_size.cx) / 2;
    int image_y = list ? (content.top + content.bottom - s.bitmap_size.cy) / 2 : content.top + pad_y / 2;
    if (has_image)
        ImageList_Draw(s.images, button.image, hdc, image_x, image_y, ILD_TRANSPARENT);

    if (!button.has_text || button.text.empty())
        return;
    RECT label = content;
    // Labels wider than their space end in an ellipsis; BTNS_NOPREFIX shows an ampersand as it is.
    UINT format = DT_SINGLELINE | DT_END_ELLIPSIS | ((button.style & BTNS_NOPREFIX) ? DT_NOPREFIX : 0);
    if (list) {
        label.left = image_x + s.bitmap_size.cx + gap;
        format |= DT_LEFT | DT_VCENTER;
    } else {
        label.top = image_y + s.bitmap_size.cy + gap;
        format |= DT_CENTER | DT_TOP;
    }
    // The background mode was set to TRANSPARENT by paint, so the label shows over the face
    // colour.
    SetTextColor(hdc, GetSysColor(enabled ? metrics::toolbar_text_color : metrics::toolbar_disabled_text_color));
    DrawTextA(hdc, button.text.data(), int(button.text.size()), &label, format);
}

} // namespace

void erase(HWND hwnd, HDC hdc)
{
    RECT client {};
    GetClientRect(hwnd, &client);
    HWND parent = GetParent(hwnd);
    if ((GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_TRANSPARENT) && parent != nullptr) {
        // The parent erases into our DC as if it were its own, shifted to where the bar lies.
        POINT origin {};
        // The bar's client origin expressed in the parent's client coordinates.
        MapWindowPoints(hwnd, parent, &origin, 1);
        POINT previous {};
        // The previous origin is saved so it can be restored, leaving the bar's own painting
        // unshifted afterwards.
        OffsetViewportOrgEx(hdc, -origin.x, -origin.y, &previous);
        SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        SetViewportOrgEx(hdc, previous.x, previous.y, nullptr);
        return;
    }
    // An opaque bar fills its whole client area with the face colour.
    FillRect(hdc, &client, GetSysColorBrush(metrics::toolbar_face_color));
}

void paint(HWND hwnd, HDC hdc)
{
    // The parent is asked before any drawing, with the client rectangle as the area.
    const LRESULT answer = custom_draw(hwnd, hdc, CDDS_PREPAINT);
    // The parent may have done anything, destroying the bar included.
    State* s = state(hwnd);
    // CDRF_SKIPDEFAULT leaves all drawing to the parent and skips the post-paint stage too.
    if (s == nullptr || (answer & CDRF_SKIPDEFAULT))
        return;
    {
        // The saved DC state is scoped to this block, which ends before the post-paint stage.
        const SavedDc saved(hdc);
        SelectObject(hdc, font_or_default(s->font));
        SetBkMode(hdc, TRANSPARENT);
        const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
        if (!(style & CCS_NODIVIDER)) {
            RECT client {};
            GetClientRect(hwnd, &client);
            RECT line { client.left, client.top, client.right, client.top + 1 };
            // The one-pixel divider line, matching the top offset layout leaves above the buttons.
            FillRect(hdc, &line, GetSysColorBrush(metrics::toolbar_frame_color));
        }
        for (const Button& button : s->buttons) {
            // Separators draw nothing here; hidden buttons are skipped through their empty
            // rectangles.
            if (!(button.style & BTNS_SEP) && !IsRectEmpty(&button.rect))
                draw_button(hwnd, *s, button, hdc);
        }
    }
    // The parent gets the post-paint stage only when its pre-paint answer asked for it.
    if (answer & CDRF_NOTIFYPOSTPAINT)
        custom_draw(hwnd, hdc, CDDS_POSTPAINT);
}

} // namespace platform::controls::toolbar
