#pragma once

// Page 2 of the main window: the rubrics of the catalogue with their document counts on the left,
// the documents of the chosen rubric on the right. The page is made anew each time it is shown;
// what outlives it is process-wide: the current rubric (also kept as "LastGroup" between runs) and
// the record id of a copied document. It reaches the frame only through messages: it asks for a
// document to be opened with PAGE_NM_OPEN_DOCUMENT and reports a changed current document with
// ID_CURRENT_DOCUMENT_CHANGED.

#include "platform/mfc/mfc.h"

#include "app/pages/main_child_dlg2.h"
#include "framework/controls/multi_list_ctrl.h"
#include "framework/controls/new_list_ctrl5.h"
#include "resources/resource.h"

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

    /// The rubric list: one row per rubric, "Alle Dokumente" first; item data the slot, 200 for
    /// all documents.
    CMultiListCtrl m_RubricList;
    /// The document list: title and date of the last save; item data the record id.
    CNewListCtrl5 m_DocumentList;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()
};
