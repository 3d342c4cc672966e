#pragma once

// "ReBarWindow32": bands side by side (RBBS_BREAK starts a new row), each holding a child window
// behind an optional gripper and label. The bar keeps its own height at the height of its rows
// and tells the parent with RBN_HEIGHTCHANGE when that changes; before painting it sends
// NM_CUSTOMDRAW (CDDS_PREPAINT). WM_NOTIFY and WM_COMMAND from the band windows go on to the
// parent, which is how a tool bar in a band reaches the frame.

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/gdi/gdi_types.h"

// Window styles
inline constexpr DWORD RBS_TOOLTIPS = 0x00000100;
inline constexpr DWORD RBS_VARHEIGHT = 0x00000200;
inline constexpr DWORD RBS_BANDBORDERS = 0x00000400;
inline constexpr DWORD RBS_FIXEDORDER = 0x00000800;
inline constexpr DWORD RBS_REGISTERDROP = 0x00001000;
inline constexpr DWORD RBS_AUTOSIZE = 0x00002000;
inline constexpr DWORD RBS_VERTICALGRIPPER = 0x00004000;
inline constexpr DWORD RBS_DBLCLKTOGGLE = 0x00008000;

// Band styles
inline constexpr UINT RBBS_BREAK = 0x00000001;
inline constexpr UINT RBBS_FIXEDSIZE = 0x00000002;
inline constexpr UINT RBBS_CHILDEDGE = 0x00000004;
inline constexpr UINT RBBS_HIDDEN = 0x00000008;
inline constexpr UINT RBBS_NOVERT = 0x00000010;
inline constexpr UINT RBBS_FIXEDBMP = 0x00000020;
inline constexpr UINT RBBS_VARIABLEHEIGHT = 0x00000040;
inline constexpr UINT RBBS_GRIPPERALWAYS = 0x00000080;
inline constexpr UINT RBBS_NOGRIPPER = 0x00000100;

// REBARBANDINFOA masks
inline constexpr UINT RBBIM_STYLE = 0x00000001;
inline constexpr UINT RBBIM_COLORS = 0x00000002;
inline constexpr UINT RBBIM_TEXT = 0x00000004;
inline constexpr UINT RBBIM_IMAGE = 0x00000008;
inline constexpr UINT RBBIM_CHILD = 0x00000010;
inline constexpr UINT RBBIM_CHILDSIZE = 0x00000020;
inline constexpr UINT RBBIM_SIZE = 0x00000040;
inline constexpr UINT RBBIM_BACKGROUND = 0x00000080;
inline constexpr UINT RBBIM_ID = 0x00000100;
inline constexpr UINT RBBIM_IDEALSIZE = 0x00000200;
inline constexpr UINT RBBIM_LPARAM = 0x00000400;
inline constexpr UINT RBBIM_HEADERSIZE = 0x00000800;

// Messages
inline constexpr UINT RB_INSERTBANDA = WM_USER + 1;
inline constexpr UINT RB_INSERTBAND = RB_INSERTBANDA;
inline constexpr UINT RB_DELETEBAND = WM_USER + 2;
inline constexpr UINT RB_SETBANDINFOA = WM_USER + 6;
inline constexpr UINT RB_SETBANDINFO = RB_SETBANDINFOA;
inline constexpr UINT RB_GETRECT = WM_USER + 9;
inline constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
inline constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
inline constexpr UINT RB_GETROWHEIGHT = WM_USER + 14;
inline constexpr UINT RB_IDTOINDEX = WM_USER + 16;
inline constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;
inline constexpr UINT RB_GETBANDINFOA = WM_USER + 29;
inline constexpr UINT RB_GETBANDINFO = RB_GETBANDINFOA;
inline constexpr UINT RB_SHOWBAND = WM_USER + 35;

// Notifications
inline constexpr UINT RBN_FIRST = 0U - 831U;
inline constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0;

struct REBARBANDINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
};
using REBARBANDINFO = REBARBANDINFOA;
using LPREBARBANDINFOA = REBARBANDINFOA*;
using LPREBARBANDINFO = REBARBANDINFOA*;
using LPCREBARBANDINFOA = const REBARBANDINFOA*;

namespace platform::controls {

/// The window procedure of "ReBarWindow32".
LRESULT rebar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
