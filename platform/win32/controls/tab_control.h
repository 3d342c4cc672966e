/*
 * Declares the constants and records the tab control's messages use: style bits, TCM_* message
 * numbers, item-mask and hit-test flags, notification codes, and the TCITEMA and TCHITTESTINFO
 * structures passed by pointer in lParam. The A-suffixed names are aliased to the plain ones, so
 * TCITEM and TCM_INSERTITEM mean the ANSI forms.
 */
#pragma once

// "SysTabControl32": one row of tabs, each as wide as its text plus a margin, above a display
// area. A click (or Ctrl+arrow while focused) asks the parent with TCN_SELCHANGING, which may
// refuse, then selects and tells it with TCN_SELCHANGE; TCM_SETCURSEL notifies nobody.

#include "platform/win32/controls/common_controls.h"

// Styles
inline constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr DWORD TCS_RIGHT = 0x0002;
inline constexpr DWORD TCS_MULTISELECT = 0x0004;
inline constexpr DWORD TCS_FLATBUTTONS = 0x0008;
inline constexpr DWORD TCS_FORCEICONLEFT = 0x0010;
inline constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr DWORD TCS_VERTICAL = 0x0080;
inline constexpr DWORD TCS_TABS = 0x0000;
inline constexpr DWORD TCS_BUTTONS = 0x0100;
inline constexpr DWORD TCS_SINGLELINE = 0x0000;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_RIGHTJUSTIFY = 0x0000;
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
// With this style, a click gives the control keyboard focus before the clicked tab is chosen.
inline constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
inline constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
inline constexpr DWORD TCS_TOOLTIPS = 0x4000;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;

// Messages
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEMA = TCM_FIRST + 5;
inline constexpr UINT TCM_GETITEM = TCM_GETITEMA;
inline constexpr UINT TCM_SETITEMA = TCM_FIRST + 6;
inline constexpr UINT TCM_SETITEM = TCM_SETITEMA;
inline constexpr UINT TCM_INSERTITEMA = TCM_FIRST + 7;
inline constexpr UINT TCM_INSERTITEM = TCM_INSERTITEMA;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
// Returns the previous selected index, or -1 when the index is out of range.
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_SETITEMEXTRA = TCM_FIRST + 14;
// A nonzero wParam turns a display rect into the control rect, and zero does the reverse; lParam
// points at the RECT to change in place.
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
inline constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
inline constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
inline constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;

// TCITEMA::mask
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_RTLREADING = 0x0004;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;

// TCHITTESTINFO::flags
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEMICON = 0x0002;
inline constexpr UINT TCHT_ONITEMLABEL = 0x0004;
// Both bits together, so a hit on a tab reports icon and label at once.
inline constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

// Notification codes (WM_NOTIFY with an NMHDR)
inline constexpr UINT TCN_FIRST = 0U - 550U;
// 0U - 550U wraps to the unsigned form of -550, so the codes count downward: TCN_SELCHANGE is -551
// and TCN_SELCHANGING is -552 as signed values.
inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

struct TCITEMA {
    UINT mask;
    // On set, only the bits in dwStateMask change; on get, dwState receives the stored bits under
    // dwStateMask.
    DWORD dwState;
    DWORD dwStateMask;
    // On set, this is read as a NUL-terminated string, with null meaning empty text. On get, it is
    // a buffer of cchTextMax bytes.
    LPSTR pszText;
    int cchTextMax; ///< TCM_GETITEM copies at most cchTextMax - 1 bytes and a terminator
    // An index into the control's image list; an index outside the list shows no image and takes
    // no room.
    int iImage;
    // Stored and handed back unchanged.
    LPARAM lParam;
};
using TCITEM = TCITEMA;
using LPTCITEMA = TCITEMA*;
using LPTCITEM = TCITEMA*;

struct TCHITTESTINFO {
    // pt is in client coordinates. On return, flags holds TCHT_NOWHERE or TCHT_ONITEM.
    POINT pt;
    UINT flags;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

namespace platform::controls {

/// The window procedure of "SysTabControl32".
LRESULT tab_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
