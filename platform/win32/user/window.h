/*
 * Declares the layer's ANSI window API together with the constants and records its calls exchange:
 * class styles, long-value indexes, SetWindowPos flags, GetWindow and GetAncestor commands, and
 * the structures passed with creation, sizing, style and placement. Each inline function here
 * calls an A function, passing the caller's arguments on in the same order. Apart from those
 * forwarders the header holds only declarations.
 */
#pragma once

// Windows: classes, creation and destruction, window data, the tree and its z-order, geometry,
// placement, visibility, enabling, focus, activation and capture.

#include "platform/win32/base/shell.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_styles.h"

// Class styles
inline constexpr UINT CS_VREDRAW = 0x0001;
// Class styles are single bits combined with |; CS_DROPSHADOW sits in the high word, apart from
// the others.
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;
inline constexpr UINT CS_DROPSHADOW = 0x00020000;

// GetWindowLong(Ptr) indexes
inline constexpr int GWL_WNDPROC = -4;
// Each GWL_ and GWLP_ pair shares one value, so the 32-bit and pointer-sized accessors receive the
// same index under either name.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWLP_USERDATA = -21;

// GetClassLong(Ptr) indexes
inline constexpr int GCL_MENUNAME = -8;
// GCL_MENUNAME and GCLP_MENUNAME share -8, like the window index pairs above.
inline constexpr int GCLP_MENUNAME = -8;
inline constexpr int GCLP_HBRBACKGROUND = -10;
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_HICON = -14;
inline constexpr int GCLP_HMODULE = -16;
inline constexpr int GCL_CBWNDEXTRA = -18;
inline constexpr int GCL_CBCLSEXTRA = -20;
inline constexpr int GCLP_WNDPROC = -24;
inline constexpr int GCL_STYLE = -26;
inline constexpr int GCW_ATOM = -32;
inline constexpr int GCLP_HICONSM = -34;

// SetWindowPos
inline constexpr UINT SWP_NOSIZE = 0x0001;
// SetWindowPos flags are single bits combined with |; the two aliases below add no bits of their
// own.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800; ///< WM_WINDOWPOSCHANGED: the client size stayed
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000; ///< WM_WINDOWPOSCHANGED: the client origin stayed
inline constexpr UINT SWP_DEFERERASE = 0x2000;
inline constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// GetWindow
inline constexpr UINT GW_HWNDFIRST = 0;
// GetWindow commands are plain values 0..6, not bits, so one is passed per call.
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;

// GetAncestor
inline constexpr UINT GA_PARENT = 1;
// GetAncestor commands are values 1..3; 0 is not among them.
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

// ChildWindowFromPointEx
inline constexpr UINT CWP_ALL = 0x0000;
// CWP_ALL is 0, the absence of every skip bit; the three others combine with |.
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// Only the sign bit is set: as an int this is -2147483648, the smallest int value.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// cbClsExtra and cbWndExtra are byte counts; hbrBackground can hold a brush from GetSysColorBrush,
// which DeleteObject leaves alone.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASS = WNDCLASSA;
using LPWNDCLASSA = WNDCLASSA*;

// WNDCLASSA with cbSize in front and hIconSm at the end; the ten fields between keep WNDCLASSA's
// order and types.
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
using WNDCLASSEX = WNDCLASSEXA;
using LPWNDCLASSEXA = WNDCLASSEXA*;

// The geometry runs cy, cx, y, x, the reverse of CreateWindowExA's X, Y, nWidth, nHeight, and
// style is a LONG where CreateWindowExA takes a DWORD; code that fills it must map each argument
// by name, not by position.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTA;
using LPCREATESTRUCTA = CREATESTRUCTA*;
using LPCREATESTRUCT = CREATESTRUCTA*;

// hwndInsertAfter takes a window or one of the HWND_ values from user_types.h, and flags holds
// SWP_ bits.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;
using PWINDOWPOS = WINDOWPOS*;

// lppos points to a separate WINDOWPOS that this struct does not contain.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    PWINDOWPOS lppos;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// Every field is a POINT, with x for the horizontal value and y for the vertical one.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// Both styles are DWORD, while CREATESTRUCTA holds style as a LONG; the same bits are carried
// either way.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;

// All fields are UINT, POINT or RECT with no pointers, so the record copies by value.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// ---- classes ----------------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
// The unsuffixed forms here and below call the A functions with the same arguments; this header
// declares no wide-character variants.
inline ATOM RegisterClass(const WNDCLASSA* lpWndClass) { return RegisterClassA(lpWndClass); }
ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass);
inline ATOM RegisterClassEx(const WNDCLASSEXA* lpWndClass) { return RegisterClassExA(lpWndClass); }
/// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class exist.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
inline BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance) { return UnregisterClassA(lpClassName, hInstance); }
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
inline BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass)
{
    return GetClassInfoA(hInstance, lpClassName, lpWndClass);
}
/// Returns the class atom.
BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx);
inline BOOL GetClassInfoEx(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx)
{
    return GetClassInfoExA(hInstance, lpszClass, lpwcx);
}
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
inline int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount) { return GetClassNameA(hWnd, lpClassName, nMaxCount); }
// The Ptr forms take and return pointer-sized values, the others 32-bit ones; both take the
// GCL_/GCLP_ indexes above.
ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);
inline ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex) { return GetClassLongPtrA(hWnd, nIndex); }
ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) { return SetClassLongPtrA(hWnd, nIndex, dwNewLong); }
DWORD GetClassLongA(HWND hWnd, int nIndex);
inline DWORD GetClassLong(HWND hWnd, int nIndex) { return GetClassLongA(hWnd, nIndex); }
DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong);
inline DWORD SetClassLong(HWND hWnd, int nIndex, LONG dwNewLong) { return SetClassLongA(hWnd, nIndex, dwNewLong); }

// ---- creation and destruction -------------------------------------------------------------------

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu,
        hInstance, lpParam);
}
// CreateWindowA is CreateWindowExA with an extended style of 0, and CreateWindow below is the same
// call under its unsuffixed name.
inline HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
    HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance,
        lpParam);
}
inline HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
    HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance,
        lpParam);
}
BOOL DestroyWindow(HWND hWnd);
// end_session_of_thread calls this before each message it sends, because a window collected
// earlier may have been destroyed by a handler in the meantime.
BOOL IsWindow(HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// ---- window data --------------------------------------------------------------------------------

LONG GetWindowLongA(HWND hWnd, int nIndex);
inline LONG GetWindowLong(HWND hWnd, int nIndex) { return GetWindowLongA(hWnd, nIndex); }
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
inline LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong) { return SetWindowLongA(hWnd, nIndex, dwNewLong); }
// The Ptr forms take and return LONG_PTR, while GetWindowLongA and SetWindowLongA above use LONG;
// both take the GWL_/GWLP_ indexes.
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
inline LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex) { return GetWindowLongPtrA(hWnd, nIndex); }
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
inline LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) { return SetWindowLongPtrA(hWnd, nIndex, dwNewLong); }
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
inline int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) { return GetWindowTextA(hWnd, lpString, nMaxCount); }
int GetWindowTextLengthA(HWND hWnd);
inline int GetWindowTextLength(HWND hWnd) { return GetWindowTextLengthA(hWnd); }
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
inline BOOL SetWindowText(HWND hWnd, LPCSTR lpString) { return SetWindowTextA(hWnd, lpString); }
int GetDlgCtrlID(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);

// ---- tree and z-order ---------------------------------------------------------------------------

HWND GetDesktopWindow();
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
// Passes the command straight to GetWindow, so any GW_ value works here, not only GW_HWNDNEXT and
// GW_HWNDPREV.
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }
HWND GetAncestor(HWND hwnd, UINT gaFlags);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND GetLastActivePopup(HWND hWnd);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// end_session_of_thread collects the calling thread's windows with this, pushing each handle into
// a vector before it sends any message.
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
HWND WindowFromPoint(POINT Point);
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);

// ---- geometry -----------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// ---- placement and visibility -------------------------------------------------------------------

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);

// ---- enabling, focus, activation, capture -------------------------------------------------------

BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
