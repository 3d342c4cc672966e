#pragma once

// The main window's preview page: the current letter merged with the current contact, on its
// stationery, one page or two side by side, with page arrows, zoom and the stationery link. Page,
// mode and zoom outlive the page, which the frame makes anew at each visit. The output commands
// go to the main window, which prints, exports and mails the current letter.

#include "platform/mfc/mfc.h"

#include "app/output/preview_ctrl.h"
#include "app/pages/main_child_dlg2.h"

/// The shown (left) page, from 0.
extern int g_PreviewPage;
/// Two pages side by side, else the left preview alone, widened.
extern BOOL g_PreviewTwoPages;
extern BOOL g_PreviewZoom;

class CPreviewDlg : public CMainChildDlg2 {
public:
    CPreviewDlg();
    ~CPreviewDlg() override;

    /// Puts the pages into the previews and places the previews for the mode. The letter merges
    /// the document's merge lines, which the main window keeps at the current contact's line.
    void UpdateLayout();
    /// Counts the pages anew and lays them out, label and arrows included, after what the letter
    /// merges changed; the shown page stays while the letter still has it.
    void Repaginate();
    /// "Seite n von m" in the page label.
    void UpdatePageLabel();

    CPreviewCtrl m_LeftPreview;
    CPreviewCtrl m_RightPreview;
    int m_nPageCount = 0;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnOnePage();
    afx_msg void OnUpdateOnePage(CCmdUI* pCmdUI);
    afx_msg void OnTwoPages();
    afx_msg void OnUpdateTwoPages(CCmdUI* pCmdUI);
    afx_msg void OnZoom();
    afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);
    afx_msg void OnPageArrow();
    afx_msg void OnPaperLink();
    DECLARE_MESSAGE_MAP()

private:
    /// The arrows of the page label react only when there is another page to go to.
    void EnableArrows();
};
