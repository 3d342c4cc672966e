#include "platform/win32/controls/static_control.h"

#include "platform/win32/base/crt.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/image_resources.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

struct StaticState {
    HFONT font = nullptr;
    HBITMAP image = nullptr;  ///< what an SS_BITMAP static shows
    HBITMAP loaded = nullptr; ///< the bitmap the static loaded itself and deletes, while it shows it
};

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

SIZE bitmap_size(HBITMAP bitmap)
{
    BITMAP info {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0)
        return { 0, 0 };
    return { info.bmWidth, info.bmHeight };
}

/// A bitmap static takes the size of its image, unless it was told to keep its own size (and
/// stretch the image to it) or to centre the image in it.
void fit_to_image(HWND hwnd, HBITMAP image)
{
    if (image == nullptr || (style_of(hwnd) & (SS_REALSIZECONTROL | SS_CENTERIMAGE)))
        return;
    const SIZE size = bitmap_size(image);
    RECT window;
    RECT client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    const int frame_x = (window.right - window.left) - client.right;
    const int frame_y = (window.bottom - window.top) - client.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx + frame_x, size.cy + frame_y,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

/// STM_SETIMAGE: the image returned belongs to the caller from then on, even the one the static
/// loaded itself.
HBITMAP set_image(HWND hwnd, HBITMAP image)
{
    StaticState* s = state_of<StaticState>(hwnd);
    if (s == nullptr)
        return nullptr;
    HBITMAP old = s->image;
    s->image = image;
    if (old == s->loaded)
        s->loaded = nullptr;
    fit_to_image(hwnd, image);
    redraw(hwnd);
    return old;
}

/// The template's title of a bitmap static names the bitmap resource, mostly as an ordinal.
void load_template_image(HWND hwnd, const CREATESTRUCTA& create)
{
    StaticState* s = state_of<StaticState>(hwnd);
    if (s == nullptr || (DWORD(create.style) & SS_TYPEMASK) != SS_BITMAP || create.lpszName == nullptr)
        return;
    if (!IS_INTRESOURCE(create.lpszName) && create.lpszName[0] == '\0')
        return;
    s->loaded = LoadBitmapA(create.hInstance, create.lpszName);
    s->image = s->loaded;
    fit_to_image(hwnd, s->image);
}

/// Bitmaps are drawn opaque: at the top left, stretched over the client (SS_REALSIZECONTROL) or
/// centred on the colour of their top-left pixel (SS_CENTERIMAGE). Without an image the static
/// shows the parent's colour.
void paint_bitmap(HWND hwnd, HDC hdc, const RECT& client, DWORD style, HBITMAP image)
{
    if (image == nullptr) {
        FillRect(hdc, &client, control_brush(hwnd, hdc, WM_CTLCOLORSTATIC));
        return;
    }
    const SIZE size = bitmap_size(image);
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(source, image);
    if (style & SS_REALSIZECONTROL) {
        StretchBlt(hdc, 0, 0, client.right, client.bottom, source, 0, 0, size.cx, size.cy, SRCCOPY);
    } else if (style & SS_CENTERIMAGE) {
        HBRUSH around = CreateSolidBrush(GetPixel(source, 0, 0));
        FillRect(hdc, &client, around);
        DeleteObject(around);
        BitBlt(hdc, (client.right - size.cx) / 2, (client.bottom - size.cy) / 2, size.cx, size.cy, source, 0, 0,
            SRCCOPY);
    } else {
        BitBlt(hdc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    }
    SelectObject(source, old);
    DeleteDC(source);
}

void paint_text(HWND hwnd, HDC hdc, const RECT& client, DWORD style)
{
    HBRUSH brush = control_brush(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, brush);
    std::string text = window_text(hwnd);
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    SetBkMode(hdc, TRANSPARENT);
    RECT area = client;
    DrawTextA(hdc, text.data(), int(text.size()), &area, format);
}

/// The rectangle and frame types: filled or framed in the colour their name gives.
void paint_shape(HDC hdc, const RECT& client, DWORD type)
{
    int color = COLOR_WINDOWFRAME;
    if (type == SS_GRAYRECT || type == SS_GRAYFRAME)
        color = COLOR_BTNSHADOW;
    else if (type == SS_WHITERECT || type == SS_WHITEFRAME)
        color = COLOR_WINDOW;
    if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT)
        FillRect(hdc, &client, GetSysColorBrush(color));
    else
        FrameRect(hdc, &client, GetSysColorBrush(color));
}

void paint(HWND hwnd, HDC hdc)
{
    StaticState* s = state_of<StaticState>(hwnd);
    if (s == nullptr)
        return;
    DWORD style = style_of(hwnd);
    DWORD type = style & SS_TYPEMASK;
    RECT client;
    GetClientRect(hwnd, &client);
    if (type == SS_OWNERDRAW) {
        draw_item(hwnd, hdc, ODT_STATIC, ODA_DRAWENTIRE, IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        return;
    }
    const SavedDc saved(hdc);
    FontSelection font(hdc, s->font);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: paint_shape(hdc, client, type); break;
    case SS_BITMAP: paint_bitmap(hwnd, hdc, client, style, s->image); break;
    default: paint_text(hwnd, hdc, client, style); break;
    }
}

/// The bitmap the static loaded from its template goes with it; an image set by STM_SETIMAGE
/// stays its caller's.
void delete_loaded_image(HWND, StaticState& s)
{
    if (s.loaded != nullptr)
        DeleteObject(s.loaded);
}

constexpr CommonMessages<StaticState> k_common { .paint = paint, .destroying = delete_loaded_image };

} // namespace

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_CREATE:
        load_template_image(hwnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    case WM_NCHITTEST:
        // A static is part of the background unless it asked to hear of clicks.
        if (!(style_of(hwnd) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        redraw(hwnd);
        return result;
    }
    case WM_ENABLE:
        redraw(hwnd);
        if (style_of(hwnd) & SS_NOTIFY)
            notify_command(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_LBUTTONDOWN:
        if (style_of(hwnd) & SS_NOTIFY)
            notify_command(hwnd, STN_CLICKED);
        return 0;
    case STM_SETIMAGE:
        if (wParam != IMAGE_BITMAP)
            return 0;
        return reinterpret_cast<LRESULT>(set_image(hwnd, reinterpret_cast<HBITMAP>(lParam)));
    case STM_GETIMAGE:
        if (wParam != IMAGE_BITMAP)
            return 0;
        if (StaticState* s = state_of<StaticState>(hwnd))
            return reinterpret_cast<LRESULT>(s->image);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
