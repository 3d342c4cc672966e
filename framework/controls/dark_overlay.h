#pragma once

// The window that dims the main window while a modal dialog is open: a layered pop-up over the
// main window's rectangle, painted almost black and composited at partial strength, that never
// takes the mouse, so clicks reach what lies below. Areas painted in the key colour stay undimmed.

#include "framework/base/rect_array.h"
#include "platform/mfc/mfc.h"

/// What the overlay paints; composited at DARKWND_ALPHA it darkens the window below.
inline constexpr COLORREF DARKWND_COLOR = RGB(2, 2, 2);
/// The layered key colour: cut-outs painted in it show the window below as it is.
inline constexpr COLORREF DARKWND_KEY = RGB(0, 0, 0);
inline constexpr BYTE DARKWND_ALPHA = 160;

/// The overlay's window class, registered on the first call; NULL when registering failed.
LPCSTR GetDarkOverlayClass();

/// Erases an overlay: its client area in DARKWND_COLOR, then each cut-out (screen coordinates) in
/// the key colour. TRUE, as WM_ERASEBKGND expects of a handler that erased.
BOOL EraseDarkOverlay(HWND hWnd, HDC hDC, const CRectArray& rcCutOuts);

/// Creates an overlay covering hMainWnd's window rectangle, owned by hOwner or, when that is NULL,
/// by hMainWnd, and shows it on top without activating it. The class's window procedure erases
/// with pCutOuts (NULL for none), which must outlive the window. NULL when the main window is not
/// a window or the overlay cannot be made; the last error says why.
HWND CreateDarkOverlay(HWND hMainWnd, HWND hOwner, const CRectArray* pCutOuts = nullptr);
