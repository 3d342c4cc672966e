#pragma once

// CFrameWnd: a top-level (or MDI child) window with a menu, accelerators and control bars around
// its client area. Commands reach the frame's own map, then the application.

#include <string>

#include "platform/mfc/afx_ids.h"
#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/user/resources.h"

class CControlBar;
class CMenu;
struct CCreateContext;

// Frame styles, kept in the low word of the window style. Frames never rewrite their caption, so
// the title styles are accepted and have no effect.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00002000;


/// A frame window: menu, accelerators, bars and the command route own map -> application.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    /// CW_USEDEFAULT placement.
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    using CWnd::Create;
    /// Creates the window; lpszMenuName names a menu resource, which may be missing.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    /// Creates the frame from the resources of one id: the title is the string's part before
    /// "\n", the window icon, the accelerator table and the menu come from the same id when they
    /// exist.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    /// Lays the visible bars out along the edges in child order; the pane AFX_IDW_PANE_FIRST takes
    /// the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    /// Shows or hides a bar; the layout follows at once, or at the next idle pass with bDelay.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    /// The bar with this window id among the frame's bars, or null.
    CControlBar* GetControlBar(UINT nID);
    /// The status text of a command: its resource string up to the first "\n".
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    /// Shows a text in the message pane of the status bar.
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    /// The status bar (AFX_IDW_STATUS_BAR), or null.
    CWnd* GetMessageBar();
    /// The accelerator table the frame translates keys with.
    virtual HACCEL GetDefaultAccelerator();
    /// This frame; an MDI frame gives its active child.
    virtual CFrameWnd* GetActiveFrame();
    void ActivateFrame(int nCmdShow = -1);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }

    BOOL IsFrameWnd() const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoMenuEnable = TRUE; ///< grey menu items that have no handler on the route
    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;

protected:
    /// Creates what fills the client area; a plain frame has nothing to create.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInRecalcLayout = FALSE;
    BOOL m_bLayoutPending = FALSE; ///< a delayed ShowControlBar waits for the idle pass
    UINT m_nIDLastMessage = 0;     ///< the command whose status text the message pane shows
};

namespace platform::mfc {

/// A string resource of the program, whole (all its parts); empty when it is missing.
std::string load_resource_string(UINT id);

} // namespace platform::mfc
