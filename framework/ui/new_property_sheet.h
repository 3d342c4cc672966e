#pragma once

// The framework's property sheet. It forces the framework font into its own template and every
// page template before the windows exist, turns its buttons into framework buttons, hides the
// standard tab control and shows a framework tab strip instead, names the active page in a
// header, and moves its buttons into a band at the bottom.
//
// Two layouts: by default a tab strip across the top with the header above it; with stacked tabs
// (EnableStackedTabs(TRUE) after construction, for derived sheets) a strip of rows on the left,
// one image per row from m_PageImages, under a coloured band with the header. A derived sheet may
// also set m_WantHelp for a direct-help pane on the right, whose text follows the active page
// (m_HelpTexts).
//
// Sizes are in the units of the sheet font: X(n) = n x character width / 4, Y(n) = n x text
// height / 8, rounded.

#include "framework/base/my_dword_array.h"
#include "framework/base/my_string_array.h"
#include "framework/base/x_font.h"
#include "framework/controls/left_tab_ctrl.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_help_ctrl.h"
#include "framework/ui/html_text_ctrl.h"
#include "platform/mfc/mfc.h"

/// The framework's property sheet; see the top of this file.
class CNewPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CNewPropertySheet)

public:
    /// A sheet titled by string nCaptionId, without Apply, with the top strip.
    CNewPropertySheet(UINT nCaptionId, CWnd* pParent = nullptr);
    CNewPropertySheet(const CNewPropertySheet&) = delete;
    CNewPropertySheet& operator=(const CNewPropertySheet&) = delete;

    /// Paints the background into pDC around the active page; an empty rcClip means the whole
    /// client area, otherwise drawing is clipped to rcClip.
    virtual void DrawBackground(CDC* pDC, CRect rcClip);
    /// The active page's CBgPropertyPage::ForwardAppMessage; FALSE when the active page is no
    /// framework page.
    virtual BOOL ForwardAppMessage(WPARAM wParam, LPARAM lParam);

    BOOL OnInitDialog() override;

    /// The left-strip layout is on (stacked tabs).
    BOOL IsLeftStrip() const { return m_bStacked; }
    /// The help text for the active page: the one for its number, else the one for every page.
    CString GetActiveHelpText() const;

    /// The left tab strip (stacked tabs only).
    CLeftTabCtrl m_LeftTabs;
    /// One image index per page for the left strip; a page without one shows no image.
    CUIntArray m_PageImages;
    CHtmlTextCtrl m_Header;
    /// The top tab strip (the default layout).
    CMyTabCtrl m_TopTabs;
    CNewHelpCtrl m_HelpPane;
    COLORREF m_BandColor;
    COLORREF m_BandTextColor;
    COLORREF m_BodyColor;
    COLORREF m_FrameColor;
    COLORREF m_BodyTextColor;
    CXFont m_Font;
    /// The coloured band above the left strip; empty in the top-strip layout.
    CRect m_BandRect;
    /// The bottom band that holds the buttons, in client coordinates.
    CRect m_ButtonBandRect;
    /// Average character width and text height of the sheet font, in pixels.
    int m_CharWidth = 0;
    int m_TextHeight = 0;
    /// Shows the direct-help pane; set before DoModal.
    BOOL m_WantHelp = FALSE;
    int m_HelpPaneWidth = 0;
    int m_SheetWidth = 0;
    /// Help texts and, for each, the page it belongs to: page index + 1, or 0 for every page.
    CMyStringArray m_HelpTexts;
    CMyDWordArray m_HelpPages;
    /// The translated tab texts in page order; a title set before DoModal is kept.
    CMyStringArray m_PageTitles;

protected:
    /// The base's page array, with every page template rewritten to the framework font.
    BOOL BuildPropPageArray() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTabSelected();
    afx_msg void OnHelpPaneClicked();

    DECLARE_MESSAGE_MAP()

private:
    /// Gives the sheet template the framework font in place, before the window is made.
    static int SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam);

    int X(int n) const;
    int Y(int n) const;
    /// Reads, translates and stores the tab texts; returns them joined with "|".
    CString CollectTabTexts(BOOL bTranslate);
    /// Sizes the sheet, moves the tab control and the active page, places the buttons.
    void LayOutSheet(CWnd* pTabCtrl);
    void CreateLeftStrip(const CString& strTabs);
    void CreateTopStrip(const CString& strTabs);
    void CreateHelpPane(const CRect& rcPane);
    void ApplyHelpPaneState();
    /// The header and help pane for the active page.
    void ShowActivePageTexts();
    /// The strip's current tab is the active page.
    void SelectActiveTab();
};
