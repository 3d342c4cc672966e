#pragma once

// Multiple-document windows: the "MDIClient" class that holds a frame's child windows, and the
// default procedures of the frame and of its children. The layer keeps what a frame with one
// maximized child needs: creation, activation, maximizing and restoring, destruction and the
// frame's menu. Children are not cascaded or tiled and no window menu lists them; the frame's
// caption is never changed by a child.

#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;
inline constexpr UINT WM_MDIREFRESHMENU = 0x0234;

/// Client style: the children keep exactly the styles they are created with.
inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

/// The creation data of an "MDIClient" window (CREATESTRUCT::lpCreateParams).
struct CLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
};
using LPCLIENTCREATESTRUCT = CLIENTCREATESTRUCT*;

/// WM_MDICREATE's lParam; a child receives it as its CREATESTRUCT::lpCreateParams.
struct MDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};
using MDICREATESTRUCT = MDICREATESTRUCTA;
using LPMDICREATESTRUCTA = MDICREATESTRUCTA*;
using LPMDICREATESTRUCT = MDICREATESTRUCTA*;

/// A frame's default procedure: WM_SIZE fits the client to the frame's client area, WM_SETFOCUS
/// passes the focus to the active child; everything else as DefWindowProc.
LRESULT DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
inline LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hWnd, hWndMDIClient, uMsg, wParam, lParam);
}

/// A child's default procedure: closing, focus, activation and the maximize and restore system
/// commands go through the client; everything else as DefWindowProc.
LRESULT DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
inline LRESULT DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProcA(hWnd, uMsg, wParam, lParam);
}

/// WM_MDICREATE to the client with the given values.
HWND CreateMDIWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
    HWND hWndParent, HINSTANCE hInstance, LPARAM lParam);
inline HWND CreateMDIWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
    int nHeight, HWND hWndParent, HINSTANCE hInstance, LPARAM lParam)
{
    return CreateMDIWindowA(lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hInstance, lParam);
}

namespace platform::user {

/// Registers the "MDIClient" class once per process; safe from any thread and on every call.
void register_mdi_client_class();

} // namespace platform::user
