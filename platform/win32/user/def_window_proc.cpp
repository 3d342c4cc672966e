/*
 * Gives the default handling of window messages. The menu bar code and the input defaults each get
 * the first chance at a message. The switch then covers non-client sizing and painting, background
 * erase, window text, activation, system commands, control colours and size and move notification,
 * and any other message answers 0. paint_frame draws the non-client area from the outer edge
 * inward, shrinking one rectangle past each layer it paints.
 */
#include <algorithm>
#include <cstring>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/gdi/draw.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/input_hooks.h"
#include "platform/win32/user/menu_bar_layout.h"
#include "platform/win32/user/menu_bar_tracking.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// An empty or inverted rectangle is skipped, so edges of very small windows simply draw nothing.
void fill(HDC hdc, LONG left, LONG top, LONG right, LONG bottom, int color)
{
    RECT r { left, top, right, bottom };
    if (r.right > r.left && r.bottom > r.top)
        FillRect(hdc, &r, GetSysColorBrush(color));
}

/// A one-pixel edge: `light` on the top and left sides, `dark` on the bottom and right.
void edge(HDC hdc, const RECT& r, int top_left, int bottom_right)
{
    // The top row stops one pixel short of the right and the left column one pixel short of the
    // bottom, so the bottom-right colour owns those corners. For r {0,0,10,10} the top row covers
    // x 0 to 9 and the right column covers x = 9 from y 0 to 10.
    fill(hdc, r.left, r.top, r.right - 1, r.top + 1, top_left);
    fill(hdc, r.left, r.top, r.left + 1, r.bottom - 1, top_left);
    fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
    fill(hdc, r.right - 1, r.top, r.right, r.bottom, bottom_right);
}

void paint_frame(HWND hwnd)
{
    DWORD style;
    DWORD ex_style;
    RECT rect;
    // The style and rectangle are copied while the window is read; a window already gone paints
    // nothing.
    bool alive = read_window(hwnd, [&](const Window& w) {
        style = w.style;
        ex_style = w.ex_style;
        rect = w.rect;
    });
    if (!alive)
        return;
    HDC hdc = GetWindowDC(hwnd);
    // GetWindowDC origins at the window's top-left corner, so r is the whole window from (0,0).
    RECT r { 0, 0, rect.right - rect.left, rect.bottom - rect.top };
    bool thick = (style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME);
    if (thick) {
        // Passing false for the top-level and menu arguments makes inner the frame alone, with no
        // caption or menu.
        RECT inner = default_client_rect(r, style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER), ex_style & WS_EX_DLGMODALFRAME,
            false, false);
        // The style bits that make a frame make a caption too: the frame is as high as it is wide.
        inner.top = r.top + (inner.left - r.left);
        edge(hdc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        // Fills each ring between the outer edge and inner with the face colour. If inner.left is
        // 4, rings 1, 2 and 3 are filled.
        for (LONG i = 1; r.left + i < inner.left; ++i)
            edge(hdc, { r.left + i, r.top + i, r.right - i, r.bottom - i }, COLOR_3DFACE, COLOR_3DFACE);
        r = inner;
    } else if (style & WS_BORDER) {
        edge(hdc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
        InflateRect(&r, -1, -1);
    }
    // The test needs every bit of WS_CAPTION, not just one of them.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        fill(hdc, r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION), COLOR_ACTIVECAPTION);
        r.top += GetSystemMetrics(SM_CYCAPTION);
    }
    // The menu bar paints itself; the rectangle then skips SM_CYMENU only when the window has a
    // menu.
    paint_menu_bar(hwnd, hdc);
    if (GetMenu(hwnd))
        r.top += GetSystemMetrics(SM_CYMENU);
    // The client edge takes two one-pixel rings, the static edge one more, and each shrinks r
    // before the next layer.
    if (ex_style & WS_EX_CLIENTEDGE) {
        edge(hdc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        InflateRect(&r, -1, -1);
        edge(hdc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        InflateRect(&r, -1, -1);
    }
    if (ex_style & WS_EX_STATICEDGE) {
        edge(hdc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        InflateRect(&r, -1, -1);
    }
    paint_window_scroll_bars(hwnd, hdc);
    ReleaseDC(hwnd, hdc);
}

// Edit and list box colours use the window colour and the other controls the face colour. For
// scroll bars only the brush is returned and the DC's colours are left as they are.
LRESULT control_color(UINT message, HDC hdc)
{
    int background = COLOR_3DFACE;
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
        background = COLOR_WINDOW;
    if (message == WM_CTLCOLORSCROLLBAR)
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

} // namespace

} // namespace platform::user

using namespace platform::user;

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // These two get the message first, and a message they take never reaches the switch below.
    if (menu_bar_default_proc(hWnd, Msg, wParam, lParam, result))
        return result;
    if (default_input_proc(hWnd, Msg, wParam, lParam, result))
        return result;
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    // When wParam is nonzero, lParam is an NCCALCSIZE_PARAMS and its first rectangle is replaced;
    // otherwise lParam is a single RECT. In both cases the window rectangle becomes the client
    // rectangle in place.
    case WM_NCCALCSIZE: {
        std::shared_ptr<Window> w = lookup_window(hWnd);
        if (!w || !lParam)
            return 0;
        DWORD style;
        DWORD ex_style;
        bool top;
        bool menu;
        {
            auto lock = lock_user();
            style = w->style;
            ex_style = w->ex_style;
            // Only a child of the desktop counts as top-level for the client rectangle.
            top = is_desktop(w->parent);
            menu = w->menu != nullptr;
        }
        RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        *rect = default_client_rect(*rect, style, ex_style, top, menu);
        return 0;
    }
    case WM_NCPAINT:
        paint_frame(hWnd);
        return 0;
    case WM_ERASEBKGND: {
        auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hWnd, GCLP_HBRBACKGROUND));
        // With no class brush the answer is 0, meaning the background was not erased.
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(hWnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update region, so the same WM_PAINT is not
        // delivered again.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ACTIVATE:
        // A nonzero HIWORD marks a minimized window, and that window does not take the focus. A
        // window that already holds the focus, or whose child does, keeps it.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            HWND focus = GetFocus();
            if (focus != hWnd && !IsChild(hWnd, focus))
                SetFocus(hWnd);
        }
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Only presses on the window's own scroll bars are tracked; other non-client presses
        // return 0.
        if (wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL))
            track_window_scroll_bar(hWnd, LRESULT(wParam), { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hWnd)
            ReleaseCapture();
        return 0;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        // Masks off the low four bits of wParam before matching the command.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // SC_CLOSE goes through WM_CLOSE, so a window procedure that handles WM_CLOSE can
            // refuse; the default WM_CLOSE destroys the window.
            SendMessageA(hWnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hWnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SETTEXT: {
        std::shared_ptr<Window> w = lookup_window(hWnd);
        if (!w)
            return FALSE;
        platform::host::NativeWindow native;
        // A null lParam sets empty text.
        std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        {
            auto lock = lock_user();
            w->text = text;
            native = w->native;
        }
        // The native title gets the text converted to UTF-8, and the host is called after the lock
        // is released.
        if (native)
            window_host().set_title(native, platform::base::ansi_to_utf8(text));
        return TRUE;
    }
    case WM_GETTEXT: {
        std::shared_ptr<Window> w = lookup_window(hWnd);
        // wParam is the buffer size, NUL included, so 0 writes nothing and returns 0.
        if (!w || !lParam || wParam == 0)
            return 0;
        auto lock = lock_user();
        // Text is cut to fit. For "Hello" with wParam 4, this copies "Hel", puts a NUL at index 3
        // and returns 3.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: {
        std::shared_ptr<Window> w = lookup_window(hWnd);
        if (!w)
            return 0;
        auto lock = lock_user();
        // The length excludes the NUL.
        return LRESULT(w->text.size());
    }
    case WM_SETFONT:
    // By default a window keeps no font and reports none.
    case WM_GETFONT:
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return control_color(Msg, reinterpret_cast<HDC>(wParam));
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        if (!(wp->flags & SWP_NOCLIENTSIZE)) {
            RECT client;
            GetClientRect(hWnd, &client);
            DWORD style = DWORD(GetWindowLongA(hWnd, GWL_STYLE));
            // A window with WS_MINIMIZE reports SIZE_MINIMIZED and one with WS_MAXIMIZE reports
            // SIZE_MAXIMIZED. Each client extent is cut to a WORD.
            WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessageA(hWnd, WM_SIZE, type, MAKELONG(WORD(client.right), WORD(client.bottom)));
        }
        if (!(wp->flags & SWP_NOCLIENTMOVE)) {
            std::shared_ptr<Window> w = lookup_window(hWnd);
            if (!w)
                return 0;
            POINT origin;
            {
                auto lock = lock_user();
                origin = { w->client.left, w->client.top };
            }
            // Each coordinate is cast to SHORT first, so a negative client origin is packed as a
            // signed 16-bit value.
            SendMessageA(hWnd, WM_MOVE, 0, MAKELONG(WORD(SHORT(origin.x)), WORD(SHORT(origin.y))));
        }
        return 0;
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        // TRUE lets the session end or the minimized window open.
        return TRUE;
    default:
        return 0;
    }
}
