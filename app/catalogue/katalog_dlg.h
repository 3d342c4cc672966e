#pragma once

// Page 2 of the main window: the rubrics of the catalogue with their document counts on the left,
// the documents of the chosen rubric on the right. The page is made anew each time it is shown;
// what outlives it is process-wide: the current rubric (also kept as "LastGroup" between runs) and
// the record id of a copied document. It reaches the frame only through messages: it asks for a
// document to be opened with PAGE_NM_OPEN_DOCUMENT and reports a changed current document with
// ID_CURRENT_DOCUMENT_CHANGED.
//
// Documents are dragged from the document list onto a rubric row. The page holds the capture for
// the drag; losing it (another window takes it, or the system cancels modes) ends the drag without
// a move, so no later release can move a letter nobody dropped.

#include <vector>

#include "app/catalogue/catalogue_operations.h"
#include "app/pages/main_child_dlg2.h"
#include "framework/controls/multi_list_ctrl.h"
#include "framework/controls/new_list_ctrl5.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CTextData;

/// The catalogue's current rubric: 0..199 a rubric slot, 200 all documents, -1 none yet (the
/// page then takes "LastGroup").
extern int g_CatalogueRubric;
/// The record id of the document "Dokument kopieren" remembered; 0 none.
extern DWORD g_CatalogueCopiedId;

class CKatalogDlg : public CMainChildDlg2 {
public:
    CKatalogDlg();
    ~CKatalogDlg() override;

    enum { IDD = IDD_CATALOGUE_PAGE };

    /// Counts the documents by rubric, rebuilds the rubric rows sorted by name under "Alle
    /// Dokumente", selects the current rubric's row and lists its documents. Without a row for
    /// the current rubric nothing is selected and the document list stays as it was.
    void RefreshRubrics();
    /// Lists the documents whose rubric is nRubric, or every document for 200, sorted by title.
    void FillDocuments(int nRubric);

    /// The rubric list: one row per rubric, "Alle Dokumente" first; item data the slot, 200 for
    /// all documents.
    CMultiListCtrl m_RubricList;
    /// The document list: title and date of the last save; item data the record id.
    CNewListCtrl5 m_DocumentList;
    /// The document counts of the rubric slots, the total at index 200, as last counted.
    RubricCounts m_counts {};

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg LRESULT OnListSelChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRubricDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDocumentDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();

    afx_msg void OnNewRubric();
    afx_msg void OnEditRubric();
    afx_msg void OnDeleteRubric();
    afx_msg void OnUpdateRubricCommand(CCmdUI* pCmdUI);
    afx_msg void OnOpenDocument();
    afx_msg void OnPreview();
    afx_msg void OnDeleteDocuments();
    afx_msg void OnChangeTitle();
    afx_msg void OnCopyDocument();
    afx_msg void OnPasteDocument();
    afx_msg void OnUpdateDocumentCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnPrintList();

    // Dragging a document onto a rubric row.
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    /// Sets the text and image of a rubric's row; row -1 appends one. The row's index.
    int SetRubricRow(int nRow, int nSlot);
    /// The rubric slot of the selected rubric row: 0..199, 200 for "Alle Dokumente", -1 without a
    /// selection.
    int SelectedRubric();
    /// The item data of the first selected document row; 0 without a selection.
    DWORD FirstSelectedDocument();
    /// Loads the record of the first selected document row: its id, or 0 without a selection or
    /// when another process deleted the record.
    DWORD LoadFirstSelectedDocument(CTextData& record);
    /// The record ids of every selected document row, in row order.
    CDWordArray& SelectedDocuments(CDWordArray& ids);
    /// Selects and shows the document row of a record; FALSE when it is not listed.
    BOOL SelectDocument(DWORD dwId);
    /// The current document among letters another rubric was stored for takes it too, and the
    /// frame hears of it.
    void FollowCurrentDocument(const std::vector<DWORD>& moved, int nRubric);
    /// Gives several documents the rubric the user chooses; their titles stay.
    void ChangeRubricOfDocuments(const CDWordArray& ids);
    /// Tells the user once, with the first of them, that letters kept their record unchanged;
    /// nothing for none. Called after the rows show the store again.
    static void ReportRefusedSaves(const std::vector<DWORD>& refused);
    /// Ends a drag: the image goes, the drop highlight is taken off, and the capture released.
    void EndDrag();
    /// After documents moved or went: counts again and updates every rubric row's count in
    /// place, keeping the selection, and lists the listed rubric's documents anew; one scan.
    void RecountRubrics();
    /// The documents whose rubric is nRubric (all for 200) with the counts, from one scan.
    static CatalogueScan Scan(int nRubric);
    /// Replaces the document rows by these documents, sorted by title.
    void ListDocuments(int nRubric, const std::vector<CatalogueDocument>& documents);

    /// The rubric whose documents the document list shows; -1 none listed yet.
    int m_nListedRubric = -1;
    CImageList m_DragImage;
    BOOL m_bDragging = FALSE;
    /// The dragged document row, and the rubric row under the cursor (-1 none).
    int m_nDragRow = -1;
    int m_nDropRow = -1;
};
