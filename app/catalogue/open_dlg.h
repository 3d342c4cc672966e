#pragma once

// Lets the user pick a stored letter: a rubric filter, the letters of that rubric with their
// creation dates, and a live preview of the selected one on its stationery. The preview works on
// a document of the dialog's own, so the current letter is never touched. The filter is kept for
// the process, so the next open dialog starts where the last one was left. The start-up's open
// dialog also offers "Neues Dokument".

#include "app/documents/text_document.h"
#include "app/output/preview_ctrl.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CNewListCtrl2;

/// The rubric the open dialog lists: a slot 0..199, or RubricSlotExtra (200, the start) for every
/// letter. Process-wide, read and written by every open dialog.
extern int g_OpenRubricFilter;

/// Run modally; on IDOK m_chosenId is the chosen record, or 0 after "Neues Dokument".
class COpenDlg : public CNewDialog {
    DECLARE_DYNAMIC(COpenDlg)

public:
    explicit COpenDlg(CWnd* pParent);
    enum { IDD = IDD_OPEN_DOCUMENT };

    /// The document list, as the dialog's conversion made it; null before set-up.
    CNewListCtrl2* GetList();

    CPreviewCtrl m_preview;
    /// The letter the preview shows: the first selected row's, else empty (record id 0).
    CTextDocument m_document;
    DWORD m_chosenId = 0;
    /// Shows "Neues Dokument".
    BOOL m_offerNew = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFilterChanged();
    afx_msg LRESULT OnListSelectionChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNewDocument();
    DECLARE_MESSAGE_MAP()

private:
    /// The rubrics as loaded now, "Alle Rubriken" first, the filter's item selected.
    void FillFilter();
    /// Every stored letter of the filter's rubric, by title.
    void FillList();
    void AddRow(const CTextData& record);
    /// OK while a row is selected.
    void UpdateOkButton();
    /// Loads the first selected row's letter into m_document, or empties it when there is none or
    /// its record or body cannot be had; the title under the preview shows only with a letter.
    void UpdatePreview();
    /// The first selected row's record id; 0 without a selection.
    DWORD SelectedId();
};
