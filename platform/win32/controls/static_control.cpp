#include "platform/win32/controls/static_control.h"

#include "platform/win32/base/crt.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

struct StaticState {
    HFONT font = nullptr;
};

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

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
    int saved = SaveDC(hdc);
    FontSelection font(hdc, s->font);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: paint_shape(hdc, client, type); break;
    default: paint_text(hwnd, hdc, client, style); break;
    }
    RestoreDC(hdc, saved);
}

} // namespace

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        create_state<StaticState>(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        delete_state<StaticState>(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        // A static is part of the background unless it asked to hear of clicks.
        if (!(style_of(hwnd) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return paint_message(hwnd, message, wParam, paint);
    case WM_SETFONT:
        if (StaticState* s = state_of<StaticState>(hwnd))
            s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        if (StaticState* s = state_of<StaticState>(hwnd))
            return reinterpret_cast<LRESULT>(s->font);
        return 0;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        redraw(hwnd);
        return result;
    }
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
