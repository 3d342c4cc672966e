#pragma once

// CStatusBar: the panes along the bottom of a frame. The ID_SEPARATOR pane stretches and shows
// the frame's message text; every other pane is as wide as its string and shows it while its
// update handler keeps it enabled.

#include <vector>

#include "platform/mfc/cmd_ui.h"
#include "platform/mfc/control_bar.h"
#include "platform/win32/controls/status_bar.h"

// Pane styles
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = SBT_NOBORDERS;
inline constexpr UINT SBPS_POPOUT = SBT_POPOUT;
inline constexpr UINT SBPS_OWNERDRAW = SBT_OWNERDRAW;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

/// A status bar over the "msctls_statusbar32" control.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    using CControlBar::Create;
    using CControlBar::CreateEx;
    /// dwStyle holds the window and CBRS_* styles.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
        UINT nID = AFX_IDW_STATUS_BAR);
    /// dwCtrlStyle: the control's own styles (SBARS_*).
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
        UINT nID = AFX_IDW_STATUS_BAR);
    /// One pane per id; a pane's text is the id's resource string ("UF", "NUM" and "RF" for the
    /// key indicators when the program has none). FALSE when a string is missing (the pane
    /// stays, empty) or the array is null.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    int GetCount() const override { return int(m_panes.size()); }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    /// Hands the part rectangles and texts to the control.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0; ///< the text's width with its inset; stretching panes get the rest
        CString text;
    };
    /// The width a text needs in the bar's font.
    int PaneWidthOf(LPCSTR text) const;

    std::vector<Pane> m_panes;
};

/// The update object of a status pane: a disabled pane shows no text, a checked one pops out.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCSTR lpszText) override;
};
