#pragma once

// The framework's print page (page 101): the process's print job (print_page_jobs.h) page by page,
// upright or landscape, with a zoom of the upright pane. It prints the job, saves it as a PDF file
// or mails that file. Only the frame's own page factory makes it; a program that replaces
// CNewFrame::ShowPage never shows it.

#include "framework/controls/new_dc_preview.h"
#include "framework/ui/main_child_dlg.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CUniDruckenDlg : public CMainChildDlg {
    DECLARE_DYNAMIC(CUniDruckenDlg)

public:
    /// The page menu in the classic look only, and the bar items of the look of the moment.
    CUniDruckenDlg();
    enum { IDD = IDD_PRINT_PAGE };

    /// The PDF's file name: the job's file name or the default name, ending in ".pdf".
    static CString PdfFileName();

    /// The upright job's pane, which zooms, and the landscape job's, on the same place.
    CNewDCPreview m_PortraitPane;
    CNewDCPreview m_LandscapePane;
    /// The shown page of the shown job, from 0.
    int m_nPage = 0;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnPrint();
    afx_msg void OnPdf();
    afx_msg void OnUpdatePdf(CCmdUI* pCmdUI);
    afx_msg void OnPdfMail();
    afx_msg void OnZoom();
    afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);
    afx_msg void OnLandscape();
    afx_msg void OnUpdateLandscape(CCmdUI* pCmdUI);
    afx_msg void OnPageArrows();
    DECLARE_MESSAGE_MAP()

private:
    /// Shows the pane of the current orientation on the current page, and the label for it.
    void ShowPane();
};

/// The page factory of the frame for the print page.
CMainChildDlg* NewUniDruckenDlg();
