#pragma once

// The single MDI child window of the main frame. It fills the frame's client area and hosts one
// page at a time: showing a page replaces the old one together with its menu and its bar
// commands (the classic tool bar in the rebar, or the items of the Metro bar), switches the left
// bar to the page's command groups, sizes the page to the client area and titles the child window. Commands go to the page first, then, for the
// framework's range, to the application object, then along the frame route. The child frame also
// draws the owner-drawn items of page menus and of the menus it tracks for the tool bar and the
// lists (the frame's menu host).

#include "framework/controls/frame_menu_host.h"
#include "platform/mfc/mfc.h"

class CMainChildDlg;
class CMetroBarCtrl;
class CMyToolbar;
class CNewDialogBar;

class CMainChildFrame : public CMDIChildWnd, public CFrameMenuHost {
    DECLARE_DYNCREATE(CMainChildFrame)

public:
    CMainChildFrame();
    ~CMainChildFrame() override;

    /// Creates the child window, maximized inside pFrame's client, and the menu image lists.
    BOOL CreateInFrame(CMDIFrameWnd* pFrame);

    /// Shows pPage (created here from its template) in place of the current page and titles the
    /// child window with pszTitle. On FALSE the window could not be created: the old page, its
    /// menu and bars stay, and pPage still belongs to the caller. A null page closes the current
    /// one. A page may call this from one of its own handlers; the old page is gone afterwards.
    BOOL ShowPage(CMainChildDlg* pPage, const char* pszTitle);
    /// Destroys the current page and its tool bar; TRUE.
    BOOL ClosePage();
    /// The idle pass: the command states of the page and of the left bar's command groups.
    void OnIdleUpdate();
    CMainChildDlg* GetPage() const { return m_pPage; }

    /// Makes the menu tree owner-drawn with command images and translated texts.
    void PrepareMenu(CMenu* pMenu, BYTE bTopLevel) override;
    /// A drop-down of the bar was pressed: the classic tool bar's menu (FALSE without a tool bar)
    /// or the Metro bar's item menu (TRUE).
    BOOL OnToolBarDropDown(UINT nCommandId);
    /// Owner drawing of page-menu items.
    void DrawMenuItem(CMenu* pMenu, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void MeasureMenuItem(CMenu* pMenu, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    /// The item's text by command.
    CString GetMenuItemText(CMenu* pMenu, UINT nId);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    /// The current page; owned.
    CMainChildDlg* m_pPage = nullptr;
    /// The current page's menu; no handle when it has none.
    CMenu m_Menu;
    /// The classic tool bar of the current page, owned; null in the Metro look.
    CMyToolbar* m_pToolBar = nullptr;
    /// The main frame's bars, set by the main frame; not owned. The rebar exists in the classic
    /// look, the Metro bar and its item bar in the Metro look when the frame has them.
    CReBar* m_pReBar = nullptr;
    CControlBar* m_pMetroBar = nullptr;
    CMetroBarCtrl* m_pMetroItems = nullptr;
    /// The main frame's left bar, null when it has none; not owned.
    CNewDialogBar* m_pLeftBar = nullptr;
    /// 16 x 16 command images and the check mark (image 0) of menu items.
    CImageList m_MenuImages;
    CImageList m_CheckImages;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnUpdateGroup(CCmdUI* pCmdUI);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void BuildImageLists();
    /// Moves the page to fill the client area.
    void FitPage();
    /// Takes the tool bar's band out of the rebar and deletes the tool bar.
    void RemoveToolBar();
    void ShowMenuOf(CMainChildDlg* pPage);
    void ShowBarCommandsOf(CMainChildDlg* pPage);
    CFrameWnd* MainFrame();
};
