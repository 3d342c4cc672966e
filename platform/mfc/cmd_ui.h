#pragma once

// CCmdUI: one user-interface item (menu item, button, pane) whose state an update handler sets.

#include "platform/win32/base/types.h"

class CCmdTarget;
class CMenu;
class CWnd;

/// The state of one command's item, passed to ON_UPDATE_COMMAND_UI handlers. For a menu item
/// m_pMenu is the menu and m_nIndex the position; for a window (a control, a bar) m_pOther is it.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    virtual void Enable(BOOL bOn = TRUE);
    /// 0 unchecked, 1 checked, 2 indeterminate (buttons only).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    /// Lets the routing go on to the next target after the handler ran.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    /// Routes CN_UPDATE_COMMAND_UI to pTarget. When no handler set the enable state and
    /// bDisableIfNoHndler is TRUE, the item is enabled exactly when pTarget's route has a command
    /// handler for m_nID. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    /// The sub-menu whose item opens it, when the item opens one.
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
