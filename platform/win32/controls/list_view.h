/*
 * Declares, for ANSI text, the list view's styles, extended styles, messages, flags, callback type
 * and the structures its messages and notifications carry, plus list_view_proc, which
 * list_view.cpp defines. Message ids are offsets from LVM_FIRST. Unsuffixed names alias the A ids,
 * and W ids are declared beside them without W structures. Notification codes count down from
 * LVN_FIRST. Callers set a mask in an LVITEMA or LVCOLUMNA saying which fields matter, send it
 * with the message, and read results back from the same structure.
 */
#pragma once

// "SysListView32": a report or icon list of items with sub-items, per-item states and a header
// child. Owner-data lists (LVS_OWNERDATA) keep no items, only a count plus selection and focus;
// the parent supplies text through LVN_GETDISPINFO and type-ahead through LVN_ODFINDITEM.

#include "platform/win32/controls/common_controls.h"

// Styles (the view type is read at layout time)
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
// The four view types take the two low bits and are compared after masking, as the icon-view
// checks in list_view.cpp do. LVS_ICON is the zero value, so a style with neither bit is icon
// view.
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr DWORD LVS_NOLABELWRAP = 0x0080;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
// Zero, so top alignment is what a style without LVS_ALIGNLEFT gets. Compare (style &
// LVS_ALIGNMASK) instead of testing a bit.
inline constexpr DWORD LVS_ALIGNTOP = 0x0000;
inline constexpr DWORD LVS_ALIGNLEFT = 0x0800;
inline constexpr DWORD LVS_ALIGNMASK = 0x0C00;
// Read once when the state is made; list_view.cpp refuses to change it afterwards through
// WM_STYLECHANGING.
inline constexpr DWORD LVS_OWNERDATA = 0x1000;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// Leaves HDS_BUTTONS off the header at creation and whenever the list's GWL_STYLE changes.
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Covers bits 10..15 of the low word, from LVS_OWNERDRAWFIXED through LVS_NOSORTHEADER.
inline constexpr DWORD LVS_TYPESTYLEMASK = 0xFC00;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE)
inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
// Each extended style is one bit, so they combine with |. LVM_SETEXTENDEDLISTVIEWSTYLE changes
// only the bits in its mask, or all bits when the mask is 0.
inline constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
// Switching it on gives the list a check-box state image list when it has none, and marks stored
// items without a state image with image 1.
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
inline constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
inline constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
inline constexpr DWORD LVS_EX_TWOCLICKACTIVATE = 0x00000080;
inline constexpr DWORD LVS_EX_FLATSB = 0x00000100;
inline constexpr DWORD LVS_EX_REGIONAL = 0x00000200;
inline constexpr DWORD LVS_EX_INFOTIP = 0x00000400;
inline constexpr DWORD LVS_EX_UNDERLINEHOT = 0x00000800;
inline constexpr DWORD LVS_EX_UNDERLINECOLD = 0x00001000;
inline constexpr DWORD LVS_EX_MULTIWORKAREAS = 0x00002000;
inline constexpr DWORD LVS_EX_LABELTIP = 0x00004000;
inline constexpr DWORD LVS_EX_BORDERSELECT = 0x00008000;
inline constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x00010000;
inline constexpr DWORD LVS_EX_HIDELABELS = 0x00020000;
inline constexpr DWORD LVS_EX_SINGLEROW = 0x00040000;
inline constexpr DWORD LVS_EX_SNAPTOGRID = 0x00080000;
inline constexpr DWORD LVS_EX_SIMPLESELECT = 0x00100000;

// Messages
inline constexpr UINT LVM_FIRST = 0x1000;
// Message ids are LVM_FIRST plus an offset. list_view.cpp treats the 0x100 ids from LVM_FIRST as
// list-view messages and answers those it does not handle with 0.
inline constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
// The unsuffixed names alias the A ids, matching the ANSI structures declared below.
inline constexpr UINT LVM_GETITEM = LVM_GETITEMA;
inline constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
inline constexpr UINT LVM_SETITEM = LVM_SETITEMA;
inline constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
inline constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMA;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETCALLBACKMASK = LVM_FIRST + 10;
inline constexpr UINT LVM_SETCALLBACKMASK = LVM_FIRST + 11;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_FINDITEMA = LVM_FIRST + 13;
inline constexpr UINT LVM_FINDITEM = LVM_FINDITEMA;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_SETITEMPOSITION = LVM_FIRST + 15;
inline constexpr UINT LVM_GETITEMPOSITION = LVM_FIRST + 16;
inline constexpr UINT LVM_GETSTRINGWIDTHA = LVM_FIRST + 17;
inline constexpr UINT LVM_GETSTRINGWIDTH = LVM_GETSTRINGWIDTHA;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_ARRANGE = LVM_FIRST + 22;
inline constexpr UINT LVM_EDITLABELA = LVM_FIRST + 23;
inline constexpr UINT LVM_EDITLABEL = LVM_EDITLABELA;
inline constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;
inline constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;
inline constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNA;
inline constexpr UINT LVM_SETCOLUMNA = LVM_FIRST + 26;
inline constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNA;
inline constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNA;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
inline constexpr UINT LVM_CREATEDRAGIMAGE = LVM_FIRST + 33;
inline constexpr UINT LVM_GETVIEWRECT = LVM_FIRST + 34;
inline constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
inline constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_GETORIGIN = LVM_FIRST + 41;
inline constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
inline constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTA;
inline constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;
inline constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTA;
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
inline constexpr UINT LVM_SETITEMPOSITION32 = LVM_FIRST + 49;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_GETITEMSPACING = LVM_FIRST + 51;
inline constexpr UINT LVM_GETISEARCHSTRINGA = LVM_FIRST + 52;
inline constexpr UINT LVM_GETISEARCHSTRING = LVM_GETISEARCHSTRINGA;
inline constexpr UINT LVM_SETICONSPACING = LVM_FIRST + 53;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
inline constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
inline constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
inline constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
inline constexpr UINT LVM_SETHOTITEM = LVM_FIRST + 60;
inline constexpr UINT LVM_GETHOTITEM = LVM_FIRST + 61;
inline constexpr UINT LVM_SETHOTCURSOR = LVM_FIRST + 62;
inline constexpr UINT LVM_GETHOTCURSOR = LVM_FIRST + 63;
inline constexpr UINT LVM_APPROXIMATEVIEWRECT = LVM_FIRST + 64;
inline constexpr UINT LVM_SETWORKAREAS = LVM_FIRST + 65;
inline constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
inline constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
inline constexpr UINT LVM_GETWORKAREAS = LVM_FIRST + 70;
inline constexpr UINT LVM_SETHOVERTIME = LVM_FIRST + 71;
inline constexpr UINT LVM_GETHOVERTIME = LVM_FIRST + 72;
inline constexpr UINT LVM_GETNUMBEROFWORKAREAS = LVM_FIRST + 73;
inline constexpr UINT LVM_SETTOOLTIPS = LVM_FIRST + 74;
// The W ids sit at their own offsets, apart from their A counterparts, and this header declares no
// W structures for them.
inline constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
inline constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
inline constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
inline constexpr UINT LVM_GETTOOLTIPS = LVM_FIRST + 78;
inline constexpr UINT LVM_SORTITEMSEX = LVM_FIRST + 81;
inline constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
inline constexpr UINT LVM_GETSTRINGWIDTHW = LVM_FIRST + 87;
inline constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
inline constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
inline constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
inline constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
inline constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
inline constexpr UINT LVM_GETISEARCHSTRINGW = LVM_FIRST + 117;
inline constexpr UINT LVM_EDITLABELW = LVM_FIRST + 118;

// Image lists (LVM_SET/GETIMAGELIST wParam)
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
// The highest image-list kind. LVM_GETIMAGELIST and LVM_SETIMAGELIST reject any wParam above it
// and index `images` directly with 0..2.
inline constexpr int LVSIL_STATE = 2;

// LVITEMA::mask
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIF_INDENT = 0x0010;
inline constexpr UINT LVIF_NORECOMPUTE = 0x0800;
inline constexpr UINT LVIF_DI_SETITEM = 0x1000;

// Item states
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_CUT = 0x0004;
inline constexpr UINT LVIS_DROPHILITED = 0x0008;
inline constexpr UINT LVIS_GLOW = 0x0010;
inline constexpr UINT LVIS_ACTIVATING = 0x0020;
// Bits 8..11 hold an overlay index, which INDEXTOOVERLAYMASK places there.
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
// Bits 12..15 hold the state image index, for example INDEXTOSTATEIMAGEMASK(2) = 0x2000. Zero
// means no state image, which is how set_extended_style finds items without one.
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

/// The state bits selecting state image i (1-based; 0 shows none).
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
/// The state bits selecting overlay image i.
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

// LVM_GETNEXTITEM flags
inline constexpr UINT LVNI_ALL = 0x0000;
// LVNI_ALL is 0, so no flags at all asks for any item. The state flags and the direction flags are
// distinct bits.
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVNI_CUT = 0x0004;
inline constexpr UINT LVNI_DROPHILITED = 0x0008;
inline constexpr UINT LVNI_ABOVE = 0x0100;
inline constexpr UINT LVNI_BELOW = 0x0200;
inline constexpr UINT LVNI_TOLEFT = 0x0400;
inline constexpr UINT LVNI_TORIGHT = 0x0800;

// LVM_GETITEMRECT / LVM_GETSUBITEMRECT portions (RECT::left on input)
inline constexpr int LVIR_BOUNDS = 0;
// Passed in RECT::left; list_view.cpp reads that field as the portion before the rectangle is
// filled.
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr int LVIR_SELECTBOUNDS = 3;

// LVHITTESTINFO::flags (ONITEMSTATEICON and ABOVE share a value, as documented)
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Any of the three item parts; a result & LVHT_ONITEM being nonzero means the point landed on the
// item.
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// Equal to LVHT_ONITEMSTATEICON, so that bit alone cannot tell a state-icon hit from a point above
// the items; iItem has to settle it.
inline constexpr UINT LVHT_ABOVE = 0x0008;
inline constexpr UINT LVHT_BELOW = 0x0010;
inline constexpr UINT LVHT_TORIGHT = 0x0020;
inline constexpr UINT LVHT_TOLEFT = 0x0040;

// LVM_SETCOLUMNWIDTH special widths
inline constexpr int LVSCW_AUTOSIZE = -1;
// Both special widths are negative, so they arrive intact through the signed low word
// list_view.cpp reads.
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// LVM_SETITEMCOUNT lParam (owner data)
inline constexpr DWORD LVSICF_NOINVALIDATEALL = 0x00000001;
// Distinct bits in LVM_SETITEMCOUNT's lParam, used only by owner-data lists, which keep just a
// count.
inline constexpr DWORD LVSICF_NOSCROLL = 0x00000002;

// LVFINDINFOA::flags
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVFI_SUBSTRING = 0x0004;
// LVFI_PARTIAL matches a prefix of the item text, the form type-ahead searches take.
inline constexpr UINT LVFI_PARTIAL = 0x0008;
inline constexpr UINT LVFI_WRAP = 0x0020;
inline constexpr UINT LVFI_NEARESTXY = 0x0040;

// LVCOLUMNA::mask
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
// Each LVCF_ bit says that the LVCOLUMNA field of the same name is read or written.
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr UINT LVCF_IMAGE = 0x0010;
inline constexpr UINT LVCF_ORDER = 0x0020;

// LVCOLUMNA::fmt
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
// Covers LEFT, RIGHT and CENTER. LEFT is 0, so mask first and compare; LVCFMT_IMAGE and the flags
// above it are separate bits.
inline constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
inline constexpr int LVCFMT_IMAGE = 0x0800;
inline constexpr int LVCFMT_BITMAP_ON_RIGHT = 0x1000;
inline constexpr int LVCFMT_COL_HAS_IMAGES = 0x8000;

// LVM_ARRANGE
inline constexpr int LVA_DEFAULT = 0x0000;
inline constexpr int LVA_ALIGNLEFT = 0x0001;
inline constexpr int LVA_ALIGNTOP = 0x0002;
// The value includes the LVA_ALIGNLEFT bit (5 & 1 = 1), so test it by equality, not with &.
inline constexpr int LVA_SNAPTOGRID = 0x0005;

// NMITEMACTIVATE::uKeyFlags
inline constexpr UINT LVKF_ALT = 0x0001;
inline constexpr UINT LVKF_CONTROL = 0x0002;
inline constexpr UINT LVKF_SHIFT = 0x0004;

// LVITEMA::iImage asking the parent through LVN_GETDISPINFO, or showing no image
inline constexpr int I_IMAGECALLBACK = -1;
// Both are negative, so neither can be mistaken for an image index.
inline constexpr int I_IMAGENONE = -2;

// Notification codes (WM_NOTIFY)
inline constexpr UINT LVN_FIRST = 0U - 100U;
// LVN_FIRST wraps to the unsigned value of -100, and the codes step downward from it:
// LVN_ITEMCHANGED is LVN_FIRST - 1, and LVN_LAST (-199) is the lowest code in the range.
inline constexpr UINT LVN_LAST = 0U - 199U;
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
inline constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
inline constexpr UINT LVN_BEGINLABELEDITA = LVN_FIRST - 5;
inline constexpr UINT LVN_BEGINLABELEDIT = LVN_BEGINLABELEDITA;
inline constexpr UINT LVN_ENDLABELEDITA = LVN_FIRST - 6;
inline constexpr UINT LVN_ENDLABELEDIT = LVN_ENDLABELEDITA;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
inline constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
inline constexpr UINT LVN_ODCACHEHINT = LVN_FIRST - 13;
inline constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
inline constexpr UINT LVN_ODSTATECHANGED = LVN_FIRST - 15;
inline constexpr UINT LVN_HOTTRACK = LVN_FIRST - 21;
inline constexpr UINT LVN_GETDISPINFOA = LVN_FIRST - 50;
inline constexpr UINT LVN_GETDISPINFO = LVN_GETDISPINFOA;
inline constexpr UINT LVN_SETDISPINFOA = LVN_FIRST - 51;
inline constexpr UINT LVN_SETDISPINFO = LVN_SETDISPINFOA;
inline constexpr UINT LVN_ODFINDITEMA = LVN_FIRST - 52;
inline constexpr UINT LVN_ODFINDITEM = LVN_ODFINDITEMA;
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
inline constexpr UINT LVN_MARQUEEBEGIN = LVN_FIRST - 56;
inline constexpr UINT LVN_GETINFOTIPA = LVN_FIRST - 57;
inline constexpr UINT LVN_GETINFOTIPW = LVN_FIRST - 58;
inline constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
inline constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;
inline constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;
inline constexpr UINT LVN_SETDISPINFOW = LVN_FIRST - 78;
inline constexpr UINT LVN_ODFINDITEMW = LVN_FIRST - 79;

/// One item or sub-item, read or written through LVM_GET/SET/INSERTITEM.
struct LVITEMA {
    // LVIF_ bits naming which other fields the message uses.
    UINT mask;
    // iSubItem 0 names the item itself; higher values name its columns.
    int iItem;
    int iSubItem;
    UINT state;
    // Selects which bits of state a set changes or a get reports.
    UINT stateMask;
    // For reads, a caller's buffer of cchTextMax bytes; for writes, the new text.
    LPSTR pszText;
    int cchTextMax; ///< reads copy at most cchTextMax - 1 bytes and a terminator
    // An image index, or I_IMAGECALLBACK or I_IMAGENONE.
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEM = LVITEMA;
using LPLVITEMA = LVITEMA*;
using LPLVITEM = LVITEMA*;

/// One column, read or written through LVM_GET/SET/INSERTCOLUMN.
struct LVCOLUMNA {
    UINT mask;
    int fmt;
    // The column width in pixels.
    int cx;
    LPSTR pszText;
    int cchTextMax;
    // The sub-item whose text the column shows.
    int iSubItem;
    int iImage;
    // The column's position in display order, which can differ from its index.
    int iOrder;
};
using LVCOLUMN = LVCOLUMNA;
using LPLVCOLUMNA = LVCOLUMNA*;
using LPLVCOLUMN = LVCOLUMNA*;

/// What LVM_FINDITEM and LVN_ODFINDITEM look for.
struct LVFINDINFOA {
    // LVFI_ bits choosing a match by lParam, by string (whole, partial or substring), or by
    // nearest position, optionally wrapping.
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    // Used with LVFI_NEARESTXY, together with the arrow key in vkDirection.
    POINT pt;
    UINT vkDirection;
};
using LVFINDINFO = LVFINDINFOA;
using LPLVFINDINFOA = LVFINDINFOA*;
using LPLVFINDINFO = LVFINDINFOA*;

/// LVM_HITTEST / LVM_SUBITEMHITTEST in (pt) and out (flags, iItem, iSubItem).
struct LVHITTESTINFO {
    // A point in the list's client coordinates.
    POINT pt;
    // LVHT_ bits saying where the point fell; iItem and iSubItem name the hit.
    UINT flags;
    int iItem;
    int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

/// LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM, LVN_COLUMNCLICK, LVN_BEGINDRAG.
struct NMLISTVIEW {
    // The NMHDR comes first, so the parent receives the structure through the NMHDR pointer of
    // WM_NOTIFY.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    // LVIF_ bits saying which of the item's attributes changed; uNewState and uOldState give the
    // states around a change.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

/// NM_CLICK, NM_DBLCLK and NM_RCLICK of a list view.
struct NMITEMACTIVATE {
    // The same layout as NMLISTVIEW, with uKeyFlags added at the end for the modifier keys held.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags; ///< LVKF_*
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

/// LVN_GETDISPINFO: the parent fills item.pszText (a buffer of item.cchTextMax bytes).
struct NMLVDISPINFOA {
    NMHDR hdr;
    // For LVN_GETDISPINFO, item.mask says what the parent must supply and item.iItem which item.
    LVITEMA item;
};
using NMLVDISPINFO = NMLVDISPINFOA;
using LV_DISPINFO = NMLVDISPINFOA;

/// LVN_ODFINDITEM: the parent returns the matching index or -1.
struct NMLVFINDITEMA {
    NMHDR hdr;
    // The index the parent starts its search from.
    int iStart;
    LVFINDINFOA lvfi;
};
using NMLVFINDITEM = NMLVFINDITEMA;

/// LVN_ODSTATECHANGED: the items iFrom..iTo (inclusive) changed state together.
struct NMLVODSTATECHANGE {
    NMHDR hdr;
    int iFrom;
    int iTo;
    UINT uNewState;
    UINT uOldState;
};
using LPNMLVODSTATECHANGE = NMLVODSTATECHANGE*;

/// LVN_KEYDOWN.
struct NMLVKEYDOWN {
    NMHDR hdr;
    // The virtual-key code pressed.
    WORD wVKey;
    UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

/// LVN_ODCACHEHINT.
struct NMLVCACHEHINT {
    NMHDR hdr;
    // The range of items the list is about to need, inclusive.
    int iFrom;
    int iTo;
};
using LPNMLVCACHEHINT = NMLVCACHEHINT*;

/// LVM_SORTITEMS passes two lParams, LVM_SORTITEMSEX two pre-sort indices, then lParamSort.
/// Negative means "first before second", positive "first after second".
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

namespace platform::controls {

/// The window procedure of "SysListView32".
LRESULT list_view_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
