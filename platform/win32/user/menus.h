#pragma once

// Menus: menu objects and their items, menus loaded from MENU and MENUEX templates, pop-up menus
// tracked in a modal loop of the layer, the owner-draw protocol, the menu bar of a top-level
// window, and keyboard accelerators.
//
// A menu is a record of the layer behind an HMENU; items keep their ids as full 32-bit values.
// A tracked menu shows each open level as a caption-less popup top-level of class "#32768"; the
// loop reads the thread's own queue, handling keyboard and mouse input itself and dispatching
// everything else, so timers, paints, posts and sends keep flowing while a menu is open.

#include "platform/win32/base/types.h"
#include "platform/win32/user/menu_flags.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/user_types.h"

inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;
inline constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

// ---- flags of the item functions --------------------------------------------------------------

inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_CHANGE = 0x0080;
inline constexpr UINT MF_APPEND = 0x0100;
inline constexpr UINT MF_DELETE = 0x0200;
inline constexpr UINT MF_REMOVE = 0x1000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_USECHECKBITMAPS = 0x0200;
inline constexpr UINT MF_UNHILITE = 0x0000;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

// MENUITEMINFO masks
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;

// GetMenuDefaultItem
inline constexpr UINT GMDI_USEDISABLED = 0x0001;
inline constexpr UINT GMDI_GOINTOPOPUPS = 0x0002;

// TrackPopupMenu(Ex)
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_HORIZONTAL = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_RECURSE = 0x0001;
inline constexpr UINT TPM_HORPOSANIMATION = 0x0400;
inline constexpr UINT TPM_HORNEGANIMATION = 0x0800;
inline constexpr UINT TPM_VERPOSANIMATION = 0x1000;
inline constexpr UINT TPM_VERNEGANIMATION = 0x2000;
inline constexpr UINT TPM_NOANIMATION = 0x4000;
inline constexpr UINT TPM_LAYOUTRTL = 0x8000;

// WM_MENUCHAR results (high word)
inline constexpr LRESULT MNC_IGNORE = 0;
inline constexpr LRESULT MNC_CLOSE = 1;
inline constexpr LRESULT MNC_EXECUTE = 2;
inline constexpr LRESULT MNC_SELECT = 3;

// ---- owner draw -------------------------------------------------------------------------------

inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;

inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;

inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
inline constexpr UINT ODS_HOTLIGHT = 0x0040;
inline constexpr UINT ODS_INACTIVE = 0x0080;
inline constexpr UINT ODS_NOACCEL = 0x0100;
inline constexpr UINT ODS_NOFOCUSRECT = 0x0200;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
using PMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

/// For ODT_MENU, hwndItem holds the HMENU of the item's menu.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
using PDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// ---- structures -------------------------------------------------------------------------------

struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using MENUITEMINFO = MENUITEMINFOA;
using LPMENUITEMINFOA = MENUITEMINFOA*;
using LPMENUITEMINFO = MENUITEMINFOA*;
using LPCMENUITEMINFOA = const MENUITEMINFOA*;
using LPCMENUITEMINFO = const MENUITEMINFOA*;

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude; ///< screen rectangle the menu must not cover
};
using LPTPMPARAMS = TPMPARAMS*;

/// Menu templates are raw bytes: a MENU (version 0) or MENUEX (version 1) template.
using MENUTEMPLATEA = void;
using MENUTEMPLATE = void;
using LPMENUTEMPLATEA = void*;
using LPMENUTEMPLATE = void*;

// ---- menu objects -----------------------------------------------------------------------------

HMENU CreateMenu();
HMENU CreatePopupMenu();
/// Destroys the menu and, recursively, every sub-menu it holds.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);

/// A MENU or MENUEX resource (RT_MENU) of the module.
HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
inline HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName) { return LoadMenuA(hInstance, lpMenuName); }
/// A MENU or MENUEX template in memory; null with ERROR_INVALID_DATA for malformed bytes.
HMENU LoadMenuIndirectA(const MENUTEMPLATEA* lpMenuTemplate);
inline HMENU LoadMenuIndirect(const MENUTEMPLATEA* lpMenuTemplate) { return LoadMenuIndirectA(lpMenuTemplate); }

// ---- items ------------------------------------------------------------------------------------
// uFlags combine MF_BYCOMMAND/MF_BYPOSITION with the item's type and state (MF_STRING,
// MF_SEPARATOR, MF_OWNERDRAW, MF_POPUP, MF_GRAYED, MF_CHECKED...). With MF_POPUP the id is the
// sub-menu's HMENU; with MF_OWNERDRAW the "text" is the item data. By command, the search goes
// into sub-menus depth first.

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
inline BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return AppendMenuA(hMenu, uFlags, uIDNewItem, lpNewItem);
}
/// A position of -1 (or past the end) appends.
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
inline BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return InsertMenuA(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem);
}
BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi);
inline BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi)
{
    return InsertMenuItemA(hmenu, item, fByPosition, lpmi);
}
/// Replaces the item's type, state, id, sub-menu and text; a sub-menu it held and no longer
/// holds is destroyed.
BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
inline BOOL ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return ModifyMenuA(hMnu, uPosition, uFlags, uIDNewItem, lpNewItem);
}
/// Takes the item out; a sub-menu it opens stays alive.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
/// Takes the item out and destroys a sub-menu it opens.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);

/// MIIM_FTYPE/STATE/ID/SUBMENU/DATA/STRING (and the older MIIM_TYPE). With MIIM_STRING and a
/// null dwTypeData, cch receives the text length; else at most cch - 1 bytes and a NUL are copied
/// and cch receives the length copied.
BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii);
inline BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii)
{
    return GetMenuItemInfoA(hmenu, item, fByPosition, lpmii);
}
BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii);
inline BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii)
{
    return SetMenuItemInfoA(hmenu, item, fByPositon, lpmii);
}

/// -1 for an invalid menu.
int GetMenuItemCount(HMENU hMenu);
/// The item's id; (UINT)-1 for an item opening a sub-menu or a missing one, 0 for a separator.
UINT GetMenuItemID(HMENU hMenu, int nPos);
/// Copies at most cchMax - 1 bytes and a NUL; with a null buffer returns the length. 0 when the
/// item is missing.
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
inline int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    return GetMenuStringA(hMenu, uIDItem, lpString, cchMax, flags);
}
/// MF_* type and state bits of the item; for an item opening a sub-menu, the sub-menu's item
/// count in bits 8-15 and the flags (with MF_POPUP) in bits 0-7. (UINT)-1 when the item is
/// missing.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
/// MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous state, -1 when missing.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
/// MF_CHECKED or MF_UNCHECKED; returns the previous check state, (DWORD)-1 when missing.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
/// Checks one item of the range as a radio item and unchecks the others.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
/// (UINT)-1 clears the default item.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
/// The default item's id (or position); (UINT)-1 when there is none or (without
/// GMDI_USEDISABLED) it is disabled.
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL SetMenuContextHelpId(HMENU hmenu, DWORD dwContextHelpId);
DWORD GetMenuContextHelpId(HMENU hmenu);

// ---- tracking ---------------------------------------------------------------------------------

/// Shows a pop-up menu at a screen point and runs the menu loop until an item is chosen or the
/// menu is dismissed. With TPM_RETURNCMD the result is the chosen id (0 when none) and nothing
/// is posted; otherwise the result is TRUE when an item was chosen, and WM_COMMAND(id, 0) is
/// posted to the owner, so it arrives after the call returned.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);
/// Ends the menu loop running on the calling thread, as if dismissed.
BOOL EndMenu();
/// The screen rectangle of the item at a position of a pop-up level the calling thread shows
/// now, or of an item of `hWnd`'s menu bar when `hMenu` is its menu; FALSE when that menu is
/// not shown.
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

// ---- menu bar ---------------------------------------------------------------------------------

/// The menu of a top-level window; the window's non-client area keeps room for the bar while it
/// has one. Children have no menu (their menu field is their id).
/// The bar shows the menu's items in one row under the caption (items that do not fit are cut
/// off); a click on it, F10, Alt alone or Alt with an item's letter (WM_SYSCOMMAND SC_KEYMENU)
/// runs the same menu loop as TrackPopupMenu, with the bar as its first level. DestroyWindow
/// destroys the menu the window holds then; SetMenu(NULL) first keeps it.
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
BOOL DrawMenuBar(HWND hWnd);

/// The window menu of a top-level: a copy made at the first call (Restore, Move, Size, Minimize,
/// Maximize, Close), which the window destroys with itself. Alt+Space shows it below the caption
/// and posts the chosen item as WM_SYSCOMMAND. bRevert TRUE discards the copy and returns NULL.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

/// WM_ENTERIDLE's wParam while a menu loop waits for input (lParam: the window showing the menu).
inline constexpr WPARAM MSGF_DIALOGBOX = 0;
inline constexpr WPARAM MSGF_MENU = 2;

// ---- accelerators -----------------------------------------------------------------------------

/// For WM_KEYDOWN/WM_SYSKEYDOWN the FVIRTKEY entries whose Ctrl/Shift/Alt flags equal the keys
/// held now, for WM_CHAR/WM_SYSCHAR the character entries: a match sends
/// WM_COMMAND(MAKEWPARAM(cmd, 1), 0) to the window (unless its menu holds the command greyed,
/// which still counts as translated) and returns non-zero.
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
inline int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    return TranslateAcceleratorA(hWnd, hAccTable, lpMsg);
}

namespace platform::user {

/// The innermost pop-up menu being tracked on the calling thread (the menu whose level opened
/// last), or null when no menu loop runs.
HMENU tracked_menu();

/// The menu whose item is being measured by the WM_MEASUREITEM the calling thread sends now
/// (MEASUREITEMSTRUCT names no menu), or null.
HMENU menu_being_measured();

} // namespace platform::user
