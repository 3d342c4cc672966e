/*
 * Registers the overlay's window class once and makes overlays from it. CreateDarkOverlay passes
 * the cut-out list as the creation parameter. The window procedure stores that pointer in the
 * window's extra bytes and hands it to EraseDarkOverlay at every WM_ERASEBKGND. The layered
 * attributes then composite the dark fill at partial strength and leave the key-coloured cut-outs
 * out of the overlay.
 */
#include "framework/controls/dark_overlay.h"

namespace {

/// Window extra bytes holding the cut-out list the overlay was created with.
constexpr int CUTOUTS_OFFSET = 0;

LRESULT DarkOverlayWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // WM_NCCREATE is the first message that carries the create structure, so the pointer is stored
    // before any erase can read it; breaking to DefWindowProcA lets creation go on.
    case WM_NCCREATE:
        SetWindowLongPtrA(hWnd, CUTOUTS_OFFSET,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams));
        break;
    case WM_ERASEBKGND:
        // A null pointer, meaning no cut-outs were given, erases with an empty list, so the whole
        // client area is dimmed.
        if (const auto* pCutOuts = reinterpret_cast<const CRectArray*>(GetWindowLongPtrA(hWnd, CUTOUTS_OFFSET)))
            return EraseDarkOverlay(hWnd, reinterpret_cast<HDC>(wParam), *pCutOuts);
        return EraseDarkOverlay(hWnd, reinterpret_cast<HDC>(wParam), CRectArray());
    default:
        break;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

void FillWithColor(HDC hDC, const RECT& rect, COLORREF color)
{
    HBRUSH hBrush = CreateSolidBrush(color);
    FillRect(hDC, &rect, hBrush);
    DeleteObject(hBrush);
}

} // namespace

LPCSTR GetDarkOverlayClass()
{
    // The lambda runs only once, so a failed registration stays NULL for every later call and is
    // not retried.
    static const LPCSTR lpszClass = [] {
        WNDCLASSA wc {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DarkOverlayWndProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DarkOverlay";
        return RegisterClassA(&wc) ? wc.lpszClassName : nullptr;
    }();
    return lpszClass;
}

BOOL EraseDarkOverlay(HWND hWnd, HDC hDC, const CRectArray& rcCutOuts)
{
    RECT rcClient {};
    GetClientRect(hWnd, &rcClient);
    FillWithColor(hDC, rcClient, DARKWND_COLOR);
    for (INT_PTR i = 0; i < rcCutOuts.GetSize(); ++i) {
        RECT rcCutOut = rcCutOuts.GetRect(i);
        // Cut-outs are in screen coordinates, so both corners are mapped from the desktop into the
        // overlay's client area. For example, an overlay at screen (100, 50) turns the cut-out
        // (150, 80)-(250, 180) into (50, 30)-(150, 130).
        MapWindowPoints(nullptr, hWnd, reinterpret_cast<LPPOINT>(&rcCutOut), 2);
        FillWithColor(hDC, rcCutOut, DARKWND_KEY);
    }
    return TRUE;
}

HWND CreateDarkOverlay(HWND hMainWnd, HWND hOwner, const CRectArray* pCutOuts)
{
    LPCSTR lpszClass = GetDarkOverlayClass();
    RECT rcMain {};
    if (!lpszClass || !GetWindowRect(hMainWnd, &rcMain))
        return nullptr;
    HWND hWnd = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, lpszClass, "", WS_POPUP,
        rcMain.left, rcMain.top, rcMain.right - rcMain.left, rcMain.bottom - rcMain.top, hOwner ? hOwner : hMainWnd,
        nullptr, GetModuleHandleA(nullptr), const_cast<CRectArray*>(pCutOuts));
    if (!hWnd)
        return nullptr;
    // Shown without activation: the overlay takes no input, so the window the user works in (the
    // dialog it dims the main window for) must keep the keyboard.
    if (!SetLayeredWindowAttributes(hWnd, DARKWND_KEY, DARKWND_ALPHA, LWA_ALPHA | LWA_COLORKEY)
        || !SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW)) {
        // DestroyWindow may overwrite the last error, so the error of the failed setup is saved
        // and put back for the caller.
        const DWORD dwError = GetLastError();
        DestroyWindow(hWnd);
        SetLastError(dwError);
        return nullptr;
    }
    return hWnd;
}
