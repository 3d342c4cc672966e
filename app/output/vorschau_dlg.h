#pragma once

// The catalogue's preview of a stored letter: its pages on its stationery, page by page, with
// zoom, without making it the current document. The letter is loaded into a document of the
// dialog's own, so the current document, its merge lines included, stays untouched; the contact
// placeholders show as written. "Dokument öffnen" ends the dialog with IDOK, and the caller
// opens the letter.

#include "platform/mfc/mfc.h"

#include "app/documents/text_document.h"
#include "app/output/preview_ctrl.h"
#include "framework/ui/new_dialog.h"
#include "resources/resource.h"

/// The preview's zoom, kept from one use of the dialog to the next.
extern BOOL g_VorschauZoom;

/// Run modally with m_dwRecordId set; IDOK asks the caller to open that record.
class CVorschauDlg : public CNewDialog {
    DECLARE_DYNAMIC(CVorschauDlg)

public:
    explicit CVorschauDlg(CWnd* pParent);
    enum { IDD = IDD_VORSCHAU };

    /// "<h1>Seite n von m" in the page label.
    void UpdatePageLabel();

    CPreviewCtrl m_Preview;
    /// The shown record: an empty letter when it or its body cannot be loaded.
    CTextDocument m_document;
    /// The shown page, from 0.
    int m_nPage = 0;
    int m_nPageCount = 0;
    /// The record to show, set before DoModal; 0 shows an empty letter.
    DWORD m_dwRecordId = 0;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnZoom();
    afx_msg void OnPageArrows();
    DECLARE_MESSAGE_MAP()

private:
    /// The record and its body into m_document; an empty letter when either fails.
    void LoadRecord();
};
