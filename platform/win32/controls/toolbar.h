#pragma once

// "ToolbarWindow32": a row of buttons with images from an image list and optional labels. A click
// sends WM_COMMAND(MAKEWPARAM(command, BN_CLICKED), toolbar) to the parent; a drop-down button
// sends TBN_DROPDOWN when pressed. Before painting the parent gets NM_CUSTOMDRAW (CDDS_PREPAINT).
// With TBSTYLE_TOOLTIPS the bar keeps a tool tip whose TTN_NEEDTEXTA reaches the bar; the bar
// passes every WM_NOTIFY it does not use on to its parent.

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/gdi/gdi_types.h"

// Window styles
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_CUSTOMERASE = 0x2000;
inline constexpr DWORD TBSTYLE_REGISTERDROP = 0x4000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// Extended styles (TB_SETEXTENDEDSTYLE)
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;
inline constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x00000008;
inline constexpr DWORD TBSTYLE_EX_HIDECLIPPEDBUTTONS = 0x00000010;
inline constexpr DWORD TBSTYLE_EX_DOUBLEBUFFER = 0x00000080;

// Button styles
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
inline constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
inline constexpr BYTE TBSTYLE_NOPREFIX = 0x20;
inline constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
inline constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
inline constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;
inline constexpr BYTE BTNS_GROUP = TBSTYLE_GROUP;
inline constexpr BYTE BTNS_CHECKGROUP = TBSTYLE_CHECKGROUP;
inline constexpr BYTE BTNS_DROPDOWN = TBSTYLE_DROPDOWN;
inline constexpr BYTE BTNS_AUTOSIZE = TBSTYLE_AUTOSIZE;
inline constexpr BYTE BTNS_NOPREFIX = TBSTYLE_NOPREFIX;
inline constexpr BYTE BTNS_SHOWTEXT = 0x40;
inline constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;

// Button states
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;
inline constexpr BYTE TBSTATE_ELLIPSES = 0x40;
inline constexpr BYTE TBSTATE_MARKED = 0x80;

// Messages
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_INDETERMINATE = WM_USER + 5;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBUTTONSA = WM_USER + 20;
inline constexpr UINT TB_ADDBUTTONS = TB_ADDBUTTONSA;
inline constexpr UINT TB_INSERTBUTTONA = WM_USER + 21;
inline constexpr UINT TB_INSERTBUTTON = TB_INSERTBUTTONA;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_GETRECT = WM_USER + 51;
inline constexpr UINT TB_SETSTYLE = WM_USER + 56;
inline constexpr UINT TB_GETSTYLE = WM_USER + 57;
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_SETBUTTONWIDTH = WM_USER + 59;
inline constexpr UINT TB_GETBUTTONINFOA = WM_USER + 65;
inline constexpr UINT TB_GETBUTTONINFO = TB_GETBUTTONINFOA;
inline constexpr UINT TB_SETBUTTONINFOA = WM_USER + 66;
inline constexpr UINT TB_SETBUTTONINFO = TB_SETBUTTONINFOA;
inline constexpr UINT TB_GETMAXSIZE = WM_USER + 83;
inline constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
inline constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;

// TBBUTTONINFOA masks
inline constexpr DWORD TBIF_IMAGE = 0x00000001;
inline constexpr DWORD TBIF_TEXT = 0x00000002;
inline constexpr DWORD TBIF_STATE = 0x00000004;
inline constexpr DWORD TBIF_STYLE = 0x00000008;
inline constexpr DWORD TBIF_LPARAM = 0x00000010;
inline constexpr DWORD TBIF_COMMAND = 0x00000020;
inline constexpr DWORD TBIF_SIZE = 0x00000040;
/// The id names a button index instead of a command.
inline constexpr DWORD TBIF_BYINDEX = 0x80000000;

// Notifications
inline constexpr UINT TBN_FIRST = 0U - 700U;
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;

// TBN_DROPDOWN answers
inline constexpr LRESULT TBDDRET_DEFAULT = 0;
inline constexpr LRESULT TBDDRET_NODEFAULT = 1;
/// The press goes on as an ordinary button press and clicks on release.
inline constexpr LRESULT TBDDRET_TREATPRESSED = 2;

/// One button as TB_ADDBUTTONS/TB_INSERTBUTTON take it and TB_GETBUTTON gives it. A separator's
/// iBitmap is its width (0: the default width). iString is a text pointer or -1 for none.
struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

struct TBBUTTONINFOA {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
using TBBUTTONINFO = TBBUTTONINFOA;
using LPTBBUTTONINFOA = TBBUTTONINFOA*;
using LPTBBUTTONINFO = TBBUTTONINFOA*;

/// TBN_DROPDOWN: iItem is the button's command, rcButton its rectangle in the bar.
struct NMTOOLBARA {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;
};
using NMTOOLBAR = NMTOOLBARA;
using LPNMTOOLBARA = NMTOOLBARA*;
using LPNMTOOLBAR = NMTOOLBARA*;

/// The custom-draw record of a tool bar.
struct NMTBCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    HBRUSH hbrMonoDither;
    HBRUSH hbrLines;
    HPEN hpenLines;
    COLORREF clrText;
    COLORREF clrMark;
    COLORREF clrTextHighlight;
    COLORREF clrBtnFace;
    COLORREF clrBtnHighlight;
    COLORREF clrHighlightHotTrack;
    RECT rcText;
    int nStringBkMode;
    int nHLStringBkMode;
    int iListGap;
};
using LPNMTBCUSTOMDRAW = NMTBCUSTOMDRAW*;

namespace platform::controls {

/// The window procedure of "ToolbarWindow32".
LRESULT toolbar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
