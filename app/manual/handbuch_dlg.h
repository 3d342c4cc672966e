#pragma once

// Page 6 of the main window: the program's manual, a PDF file shipped beside the program, shown as
// one strip of pages with its chapters listed beside it. A double click on a chapter scrolls its
// first page to the top; the page's own "Ausgabe" drop-down prints the manual, not the letter.
//
// Where the user was in the manual outlives the page for the rest of the run (g_nHandbuchScrollPos),
// so that coming back to the manual finds the same place; a new run starts at the top.

#include "app/pages/main_child_dlg2.h"
#include "framework/ui/pdf_viewer2.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CNewListCtrl2;

/// The manual strip's scroll position, in pixels, as the manual page last left it; 0 at the start.
extern int g_nHandbuchScrollPos;

class CHandbuchDlg : public CMainChildDlg2 {
public:
    CHandbuchDlg();
    ~CHandbuchDlg() override;

    enum { IDD = IDD_HANDBUCH };

    /// The chapter list: one row per outline entry of the manual, its page as the row's data.
    CNewListCtrl2* GetChapterList();
    /// Shows a manual file from its top and lists its chapters; a file that does not open leaves
    /// the strip white and the list empty. FALSE when it did not open.
    BOOL OpenManual(const CString& strPath);

    CPdfViewer2 m_Viewer;

protected:
    BOOL OnInitDialog() override;

    /// Scrolls the first selected chapter's page to the top of the strip, as far as the strip
    /// scrolls; an entry that goes to no page leaves the strip where it is.
    afx_msg void OnChapterDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    /// Prints the manual through the print dialog.
    afx_msg void OnPrint();
    /// Printing here prints the manual, enabled while it is loaded, whatever the letter's state.
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);
    /// Remembers the strip's position for the next visit.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// Sets the chapter list's columns once.
    void SetUpChapterList();
    /// Fills the chapter list anew from the loaded manual's outline.
    void FillChapters();
};
