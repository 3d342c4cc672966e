#pragma once

// CToolBar and CReBar: control bars over the "ToolbarWindow32" and "ReBarWindow32" controls. The
// frame's layout gives them their share of its client area; while the program is idle the tool
// bar's buttons follow their commands' update handlers.

#include "platform/mfc/cmd_ui.h"
#include "platform/mfc/control_bar.h"
#include "platform/mfc/rebar_ctrl.h"
#include "platform/mfc/tool_bar_ctrl.h"

/// A tool bar as a control bar.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    using CControlBar::Create;
    using CControlBar::CreateEx;
    /// dwStyle holds the window and CBRS_* styles.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    /// dwCtrlStyle: the control's own styles (TBSTYLE_*); rcBorders: the bar's inner borders.
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                          UINT nID = AFX_IDW_TOOLBAR);

    /// The control behind the bar: the same window.
    CToolBarCtrl& GetToolBarCtrl() const;

    /// Button and image sizes of every button.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    /// A fixed thickness; 0 returns to the button height.
    void SetHeight(int cyHeight);
    /// One button per id, ID_SEPARATOR giving a separator; images are numbered in order. A null
    /// array makes that many empty buttons. FALSE when the control refuses them.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    CString GetButtonText(int nIndex) const;
    BOOL SetButtonText(int nIndex, LPCSTR lpszText);

    int GetCount() const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    /// Tool tips show only while the bar style has CBRS_TOOLTIPS: without it the tip's text
    /// request gets an empty text instead of going on to the owner.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    /// Shares the bar's window handle without being its object, so that the control's members
    /// act on the bar; it never owns the window.
    mutable CToolBarCtrl m_wndControl;
    int m_cyHeight = 0;
};

/// The update object of a tool-bar button: the button's enabled and checked states.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCSTR lpszText) override;
};

/// A rebar as a control bar: bands holding other bars.
class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar();
    ~CReBar() override;

    using CControlBar::Create;
    /// dwCtrlStyle: the control's own styles (RBS_*); dwStyle the window and CBRS_* styles.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        UINT nID = AFX_IDW_REBAR);

    CReBarCtrl& GetReBarCtrl() const;

    /// Adds pBar as a new band as large as the bar's own window (a tool bar: its buttons).
    BOOL AddBar(CWnd* pBar, LPCSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    /// Updates the commands of the bars in its bands.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    /// A change of the rows' height is a change of the frame's layout.
    afx_msg void OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    mutable CReBarCtrl m_wndControl;
};
