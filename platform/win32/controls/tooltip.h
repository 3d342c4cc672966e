#pragma once

// "tooltips_class32": a small popup that shows a tool's text after the pointer has rested over the
// tool for the double-click time, below and to the right of the pointer, and hides it again after
// ten times that. A tool is a window (TTF_IDISHWND) or a rectangle of a window. The control sees
// the pointer either through TTM_RELAYEVENT or, for TTF_SUBCLASS tools, by watching the tool
// window's mouse messages as the dispatcher hands them out; it never subclasses the tool window,
// so an MFC window keeps its own procedure. The popup never takes the activation.

#include <cstddef>

#include "platform/win32/controls/common_controls.h"

// Styles
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTS_NOANIMATE = 0x10;
inline constexpr DWORD TTS_NOFADE = 0x20;
inline constexpr DWORD TTS_BALLOON = 0x40;
inline constexpr DWORD TTS_CLOSE = 0x80;

// TOOLINFOA::uFlags
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_RTLREADING = 0x0004;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;
inline constexpr UINT TTF_PARSELINKS = 0x1000;
inline constexpr UINT TTF_DI_SETITEM = 0x8000;

// TTM_SETDELAYTIME / TTM_GETDELAYTIME
inline constexpr DWORD TTDT_AUTOMATIC = 0;
inline constexpr DWORD TTDT_RESHOW = 1;
inline constexpr DWORD TTDT_AUTOPOP = 2;
inline constexpr DWORD TTDT_INITIAL = 3;

// Messages
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLA;
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_DELTOOL = TTM_DELTOOLA;
inline constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
inline constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
inline constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTA;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
inline constexpr UINT TTM_GETTOOLINFOW = WM_USER + 53;
inline constexpr UINT TTM_GETTOOLINFO = TTM_GETTOOLINFOA;
inline constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
inline constexpr UINT TTM_SETTOOLINFOW = WM_USER + 54;
inline constexpr UINT TTM_SETTOOLINFO = TTM_SETTOOLINFOA;
inline constexpr UINT TTM_HITTESTA = WM_USER + 10;
inline constexpr UINT TTM_HITTESTW = WM_USER + 55;
inline constexpr UINT TTM_HITTEST = TTM_HITTESTA;
inline constexpr UINT TTM_GETTEXTA = WM_USER + 11;
inline constexpr UINT TTM_GETTEXTW = WM_USER + 56;
inline constexpr UINT TTM_GETTEXT = TTM_GETTEXTA;
inline constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
inline constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTA;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_ENUMTOOLSA = WM_USER + 14;
inline constexpr UINT TTM_ENUMTOOLSW = WM_USER + 58;
inline constexpr UINT TTM_ENUMTOOLS = TTM_ENUMTOOLSA;
inline constexpr UINT TTM_GETCURRENTTOOLA = WM_USER + 15;
inline constexpr UINT TTM_GETCURRENTTOOLW = WM_USER + 59;
inline constexpr UINT TTM_GETCURRENTTOOL = TTM_GETCURRENTTOOLA;
inline constexpr UINT TTM_WINDOWFROMPOINT = WM_USER + 16;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
inline constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_SETMARGIN = WM_USER + 26;
inline constexpr UINT TTM_GETMARGIN = WM_USER + 27;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
inline constexpr UINT TTM_GETBUBBLESIZE = WM_USER + 30;
inline constexpr UINT TTM_ADJUSTRECT = WM_USER + 31;
inline constexpr UINT TTM_SETTITLEA = WM_USER + 32;
inline constexpr UINT TTM_SETTITLEW = WM_USER + 33;
inline constexpr UINT TTM_SETTITLE = TTM_SETTITLEA;
inline constexpr UINT TTM_POPUP = WM_USER + 34;

// Notification codes (WM_NOTIFY to the tool's window); the NEEDTEXT names are the old spellings
// of GETDISPINFO and carry the same values.
inline constexpr UINT TTN_FIRST = 0U - 520U;
inline constexpr UINT TTN_LAST = 0U - 549U;
inline constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
inline constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;
inline constexpr UINT TTN_GETDISPINFO = TTN_GETDISPINFOA;
inline constexpr UINT TTN_SHOW = TTN_FIRST - 1;
inline constexpr UINT TTN_POP = TTN_FIRST - 2;
inline constexpr UINT TTN_LINKCLICK = TTN_FIRST - 3;
inline constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
inline constexpr UINT TTN_NEEDTEXTW = TTN_GETDISPINFOW;
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;

/// lpszText of a tool whose text the tool's window supplies through TTN_NEEDTEXTA.
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1));
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));
inline const LPSTR LPSTR_TEXTCALLBACK = LPSTR_TEXTCALLBACKA;

struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd; ///< the window that owns the tool and receives TTN_NEEDTEXTA
    UINT_PTR uId; ///< the tool's HWND with TTF_IDISHWND, else an id of the owner's choosing
    RECT rect; ///< in hwnd's client coordinates; ignored with TTF_IDISHWND
    HINSTANCE hinst; ///< with lpszText a string resource id (MAKEINTRESOURCE), the module of it
    LPSTR lpszText; ///< text, LPSTR_TEXTCALLBACKA, or a string resource id
    LPARAM lParam;
    void* lpReserved;
};
using TTTOOLINFOA = TOOLINFOA;
using TOOLINFO = TOOLINFOA;
using TTTOOLINFO = TOOLINFOA;
using LPTOOLINFOA = TOOLINFOA*;
using LPTOOLINFO = TOOLINFOA*;
using LPTTTOOLINFOA = TOOLINFOA*;
using LPTTTOOLINFO = TOOLINFOA*;

/// Sizes of the older layouts of TOOLINFOA; the control accepts any cbSize from the first on.
inline constexpr UINT TTTOOLINFOA_V1_SIZE = static_cast<UINT>(offsetof(TOOLINFOA, lParam));
inline constexpr UINT TTTOOLINFOA_V2_SIZE = static_cast<UINT>(offsetof(TOOLINFOA, lpReserved));
inline constexpr UINT TTTOOLINFOA_V3_SIZE = static_cast<UINT>(sizeof(TOOLINFOA));

struct TTHITTESTINFOA {
    HWND hwnd;
    POINT pt;
    TOOLINFOA ti;
};
using TTHITTESTINFO = TTHITTESTINFOA;
using LPTTHITTESTINFOA = TTHITTESTINFOA*;
using LPTTHITTESTINFO = TTHITTESTINFOA*;

/// TTN_NEEDTEXTA: the receiver sets lpszText (to szText, its own string, or a string resource id
/// with hinst), and may set TTF_DI_SETITEM in uFlags to have the control keep the text.
struct NMTTDISPINFOA {
    NMHDR hdr; ///< idFrom is the tool's uId
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
/// The wide form that TTN_NEEDTEXTW carries; the layer's tool tips never send it.
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using LPNMTTDISPINFOA = NMTTDISPINFOA*;
using LPNMTTDISPINFOW = NMTTDISPINFOW*;
using LPNMTTDISPINFO = NMTTDISPINFOA*;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXTW = NMTTDISPINFOW;
using TOOLTIPTEXT = NMTTDISPINFOA;
using LPTOOLTIPTEXTA = NMTTDISPINFOA*;
using LPTOOLTIPTEXTW = NMTTDISPINFOW*;
using LPTOOLTIPTEXT = NMTTDISPINFOA*;

namespace platform::controls {

/// The window procedure of "tooltips_class32".
LRESULT tooltip_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
