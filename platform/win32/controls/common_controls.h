#pragma once

// The common-controls entry points, the notification header every WM_NOTIFY carries, and the
// class names of the standard and common controls.

#include "platform/win32/user/messages.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC; ///< ICC_* bits; every class is registered whatever they say
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
inline constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
inline constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
inline constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
inline constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
inline constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
inline constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
inline constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
inline constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
inline constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
inline constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
inline constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
inline constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
inline constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;
inline constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
inline constexpr DWORD ICC_LINK_CLASS = 0x00008000;

/// Registers the standard classes; always TRUE.
BOOL InitCommonControls();
/// Registers the standard classes; TRUE, FALSE only without a structure.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

/// The head of every WM_NOTIFY's lParam.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Notification codes every common control may send
inline constexpr UINT NM_FIRST = 0U;
inline constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
inline constexpr UINT NM_HOVER = NM_FIRST - 13;

// Styles shared by the bars (status bar, tool bar, rebar)
inline constexpr DWORD CCS_TOP = 0x00000001;
inline constexpr DWORD CCS_NOMOVEY = 0x00000002;
inline constexpr DWORD CCS_BOTTOM = 0x00000003;
inline constexpr DWORD CCS_NORESIZE = 0x00000004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
inline constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
inline constexpr DWORD CCS_NODIVIDER = 0x00000040;
inline constexpr DWORD CCS_VERT = 0x00000080;

// Class names
inline constexpr const char* WC_BUTTONA = "Button";
inline constexpr const char* WC_BUTTON = WC_BUTTONA;
inline constexpr const char* WC_STATICA = "Static";
inline constexpr const char* WC_STATIC = WC_STATICA;
inline constexpr const char* WC_EDITA = "Edit";
inline constexpr const char* WC_EDIT = WC_EDITA;
inline constexpr const char* WC_TABCONTROLA = "SysTabControl32";
inline constexpr const char* WC_TABCONTROL = WC_TABCONTROLA;
inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";
inline constexpr const char* STATUSCLASSNAME = STATUSCLASSNAMEA;
