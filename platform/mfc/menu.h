#pragma once

// CMenu: the object behind a menu handle, with the menu functions as members. Owner-drawn items
// are measured and drawn by the virtual MeasureItem and DrawItem of the permanent object holding
// them.

#include "platform/mfc/object.h"
#include "platform/mfc/string.h"
#include "platform/win32/user/menus.h"

class CWnd;

/// Owns one menu handle and destroys it when destroyed (unless detached).
class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    BOOL operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }
    BOOL operator!=(const CMenu& menu) const { return m_hMenu != menu.m_hMenu; }

    /// The calling thread's permanent object of the handle, else a temporary deleted at
    /// OnIdle(1). NULL for NULL.
    static CMenu* FromHandle(HMENU hMenu);
    /// The calling thread's permanent object of the handle, or NULL.
    static CMenu* FromHandlePermanent(HMENU hMenu);
    static void DeleteTempMap();
    /// Takes ownership; FALSE when the handle is NULL, already has a permanent object on this
    /// thread, or this object holds one.
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(LPCSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenuIndirect(const void* lpMenuTemplate);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);
    /// The wrapper (permanent or temporary) of the sub-menu at the position, or NULL.
    CMenu* GetSubMenu(int nPos) const;

    /// With TPM_RETURNCMD the chosen id; otherwise TRUE when an item was chosen, whose command
    /// is then posted to pWnd. While it runs, this menu is the one OnMeasureItem looks in first.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

    /// Owner-drawn items: overridden by menus that draw their own.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

namespace platform::mfc {

/// The permanent menu of the calling thread holding the item id (searching sub-menus) that a
/// WM_MEASUREITEM of a menu item is about: the menu being measured or tracked first, then the
/// window's menu, then every permanent menu. NULL when none holds it.
CMenu* find_menu_of_item(HWND hWnd, UINT nItemID);

} // namespace platform::mfc
