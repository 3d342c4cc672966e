#pragma once

// The base of the program's main window: an MDI frame that shows one page at a time in its single
// child frame, owns the bars around it (status bar, rebar in the classic look, Metro bar and cloud
// bar in the Metro look), keeps the history behind "Zurück" and answers the framework's commands.
// Other threads reach the user interface through WM_FRAME_REQUEST to this frame, which owns the
// request's value from then on.
//
// An application derives its frame from this class. Its message map comes first; it may replace
// ShowPage without calling the base (it then keeps its own history and must delete a page object
// that CMainChildFrame::ShowPage refused), clear m_bLeftBar in its constructor and add bars of its
// own after the base's OnCreate.
//
// The bars, by look: the status bar always (hidden in the Metro look), the rebar in the classic
// look, the left bar while m_bLeftBar, the Metro bar and the cloud bar in the Metro look while
// m_bMetroBars.

#include <memory>

#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar.h"
#include "framework/ui/new_dialog_bar.h"
#include "framework/ui/print_page_factory.h"
#include "platform/mfc/mfc.h"

/// Page ids that the base page factory knows itself.
inline constexpr int PAGE_ID_OPTIONS = 100;
inline constexpr int PAGE_ID_PRINT = 101;

class CNewFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CNewFrame)

public:
    /// Installs the framework's dialogs behind the lower layers' choosers and the framework's
    /// print page behind page 101.
    CNewFrame();
    ~CNewFrame() override;

    /// Shows a page: the current id goes to the history unless bNoHistory or the id is current
    /// already (it stays there even when the page then fails). FALSE, with the current page kept
    /// and the new page object deleted, when no page could be made or shown.
    virtual BOOL ShowPage(int nPageId, BOOL bNoHistory = FALSE);
    /// A new page object for an id the base does not know; the base has none.
    virtual CMainChildDlg* CreatePage(int nPageId);
    /// Hands an application message to the current page; FALSE without one.
    virtual BOOL DispatchAppMessage(WPARAM wParam, LPARAM lParam);

    /// Registers the print page's factory for every frame; null removes it.
    static void SetPrintPageFactory(PrintPageFactory pfnFactory);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    /// The status text of a command in the UI language when a translation is loaded.
    void GetMessageString(UINT nID, CString& rMessage) const override;

    CMainChildFrame* GetChildFrame() const { return m_pChildFrame; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    /// The online services' cloud bar, or null.
    CDialogBar* GetCloudBar() const { return m_pCloudBar.get(); }

    /// Whether the cloud bar is shown once it is created.
    BOOL m_bShowCloudBar = FALSE;
    /// Whether the Metro look has its Metro bar and cloud bar.
    BOOL m_bMetroBars = TRUE;
    /// Bar style of the Metro bar.
    DWORD m_dwMetroBarStyle = CBRS_ALIGN_TOP;
    CMetroBar m_wndMetroBar;
    CStatusBar m_wndStatusBar;
    CReBar m_wndReBar;
    /// The framework's left bar with the page's command groups, while m_bLeftBar.
    CNewDialogBar m_wndLeftBar;

protected:
    CMainChildFrame* m_pChildFrame = nullptr;
    int m_nCurrentPage = 0;
    /// Whether to create the framework's left bar; a frame with a side bar of its own clears it.
    BOOL m_bLeftBar = TRUE;
    /// The page ids shown before, the newest last.
    CDWordArray m_PageHistory;
    std::unique_ptr<CDialogBar> m_pCloudBar;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnChooseLanguage();
    afx_msg void OnChangeLanguage();
    afx_msg LRESULT OnOstreviMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFrameExit();
    afx_msg void OnHomepage();
    afx_msg void OnManual();
    afx_msg void OnBack();
    afx_msg void OnUpdateBack(CCmdUI* pCmdUI);
    afx_msg void OnAppAbout();
    afx_msg void OnFrameAbout();
    afx_msg void OnToggleToolBar();
    afx_msg void OnUpdateToggleToolBar(CCmdUI* pCmdUI);
    afx_msg void OnToggleStatusBar();
    afx_msg void OnUpdateToggleStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOnline(CCmdUI* pCmdUI);
    afx_msg void OnRestart();
    afx_msg LRESULT OnFrameRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// Fills the notified rectangle of the classic bars in the theme's bar colour.
    void PaintBarBackground(const NMCUSTOMDRAW& draw);
    /// Runs the view command's update for the bar it stands for.
    void UpdateBarCommand(CCmdUI* pCmdUI, UINT nBarId);
    void SetFrameTitle();

    /// The look chosen when the window was created.
    BOOL m_bMetro = FALSE;
};
