#pragma once

// "SysHeader32": a row of column captions with draggable dividers. An item with HDF_IMAGE shows
// its image from the header's image list left of its caption, or right of it with
// HDF_BITMAP_ON_RIGHT; the header never destroys the list. A press near an item's right
// edge tracks that divider: the parent may refuse in HDN_BEGINTRACK, the width follows the mouse
// through HDN_ITEMCHANGING/ITEMCHANGED, and the final width is in place before HDN_ENDTRACK goes
// out, so a handler reading widths there sees the new one. Esc or a lost capture puts the
// starting width back and still ends with HDN_ENDTRACK. A click on an item (HDS_BUTTONS) sends
// HDN_ITEMCLICK. The control is ANSI: it sends the A forms; the W codes exist for comparisons.

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/window.h"

// Styles
inline constexpr DWORD HDS_HORZ = 0x0000;
inline constexpr DWORD HDS_BUTTONS = 0x0002;
inline constexpr DWORD HDS_HOTTRACK = 0x0004;
inline constexpr DWORD HDS_HIDDEN = 0x0008;
inline constexpr DWORD HDS_DRAGDROP = 0x0040;
inline constexpr DWORD HDS_FULLDRAG = 0x0080;
inline constexpr DWORD HDS_FILTERBAR = 0x0100;
inline constexpr DWORD HDS_FLAT = 0x0200;

// Messages
inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_INSERTITEMA = HDM_FIRST + 1;
inline constexpr UINT HDM_INSERTITEM = HDM_INSERTITEMA;
inline constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
inline constexpr UINT HDM_GETITEMA = HDM_FIRST + 3;
inline constexpr UINT HDM_GETITEM = HDM_GETITEMA;
inline constexpr UINT HDM_SETITEMA = HDM_FIRST + 4;
inline constexpr UINT HDM_SETITEM = HDM_SETITEMA;
inline constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
inline constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
inline constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
inline constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
inline constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
inline constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
inline constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
inline constexpr UINT HDM_CREATEDRAGIMAGE = HDM_FIRST + 16;
inline constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
inline constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;
inline constexpr UINT HDM_SETHOTDIVIDER = HDM_FIRST + 19;

// HDM_SETIMAGELIST/HDM_GETIMAGELIST wParam: the header draws the normal list only
inline constexpr int HDSIL_NORMAL = 0;
inline constexpr int HDSIL_STATE = 1;

// HDITEMA::mask
inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_HEIGHT = HDI_WIDTH;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_LPARAM = 0x0008;
inline constexpr UINT HDI_BITMAP = 0x0010;
inline constexpr UINT HDI_IMAGE = 0x0020;
inline constexpr UINT HDI_DI_SETITEM = 0x0040;
inline constexpr UINT HDI_ORDER = 0x0080;

// HDITEMA::fmt
inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
inline constexpr int HDF_RTLREADING = 0x0004;
inline constexpr int HDF_SORTDOWN = 0x0200;
inline constexpr int HDF_SORTUP = 0x0400;
inline constexpr int HDF_IMAGE = 0x0800;
inline constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
inline constexpr int HDF_BITMAP = 0x2000;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDF_OWNERDRAW = 0x8000;

// HDHITTESTINFO::flags
inline constexpr UINT HHT_NOWHERE = 0x0001;
inline constexpr UINT HHT_ONHEADER = 0x0002;
inline constexpr UINT HHT_ONDIVIDER = 0x0004;
inline constexpr UINT HHT_ONDIVOPEN = 0x0008;
inline constexpr UINT HHT_ABOVE = 0x0100;
inline constexpr UINT HHT_BELOW = 0x0200;
inline constexpr UINT HHT_TORIGHT = 0x0400;
inline constexpr UINT HHT_TOLEFT = 0x0800;

// Notification codes (WM_NOTIFY with an NMHEADERA)
inline constexpr UINT HDN_FIRST = 0U - 300U;
inline constexpr UINT HDN_ITEMCHANGINGA = HDN_FIRST - 0;
inline constexpr UINT HDN_ITEMCHANGEDA = HDN_FIRST - 1;
inline constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
inline constexpr UINT HDN_ITEMDBLCLICKA = HDN_FIRST - 3;
inline constexpr UINT HDN_DIVIDERDBLCLICKA = HDN_FIRST - 5;
inline constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
inline constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
inline constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
inline constexpr UINT HDN_GETDISPINFOA = HDN_FIRST - 9;
inline constexpr UINT HDN_BEGINDRAG = HDN_FIRST - 10;
inline constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;
inline constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
inline constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
inline constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
inline constexpr UINT HDN_ITEMDBLCLICKW = HDN_FIRST - 23;
inline constexpr UINT HDN_DIVIDERDBLCLICKW = HDN_FIRST - 25;
inline constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
inline constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;
inline constexpr UINT HDN_TRACKW = HDN_FIRST - 28;
inline constexpr UINT HDN_GETDISPINFOW = HDN_FIRST - 29;
inline constexpr UINT HDN_ITEMCHANGING = HDN_ITEMCHANGINGA;
inline constexpr UINT HDN_ITEMCHANGED = HDN_ITEMCHANGEDA;
inline constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKA;
inline constexpr UINT HDN_ITEMDBLCLICK = HDN_ITEMDBLCLICKA;
inline constexpr UINT HDN_DIVIDERDBLCLICK = HDN_DIVIDERDBLCLICKA;
inline constexpr UINT HDN_BEGINTRACK = HDN_BEGINTRACKA;
inline constexpr UINT HDN_ENDTRACK = HDN_ENDTRACKA;
inline constexpr UINT HDN_TRACK = HDN_TRACKA;
inline constexpr UINT HDN_GETDISPINFO = HDN_GETDISPINFOA;

// Owner-draw types (DRAWITEMSTRUCT::CtlType) of header items (HDF_OWNERDRAW) and of the rows of
// a list view that owns such a header (LVS_OWNERDRAWFIXED)
inline constexpr UINT ODT_HEADER = 100;
inline constexpr UINT ODT_LISTVIEW = 102;

struct HDITEMA {
    UINT mask;
    int cxy;        ///< the item's width
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax; ///< HDM_GETITEM copies at most cchTextMax - 1 bytes and a terminator
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using HDITEM = HDITEMA;
using LPHDITEMA = HDITEMA*;
using LPHDITEM = HDITEMA*;

struct NMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;     ///< 0 left, 1 right, 2 middle
    HDITEMA* pitem;  ///< HDI_WIDTH with the width the notification is about
};
using NMHEADER = NMHEADERA;
using LPNMHEADERA = NMHEADERA*;
using LPNMHEADER = NMHEADERA*;

struct HDLAYOUT {
    RECT* prc;          ///< in: the parent's rectangle; out: what is left below the header
    WINDOWPOS* pwpos;   ///< out: where the header goes
};
using LPHDLAYOUT = HDLAYOUT*;

struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};
using LPHDHITTESTINFO = HDHITTESTINFO*;

namespace platform::controls {

/// The window procedure of "SysHeader32".
LRESULT header_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
