#pragma once

// The editor's find dialog over the process-wide search values: the search text, the replace
// switch with its replacement, and "Alle ersetzen" beside OK, which reads "Suchen" on the first
// dialog of a run or without the switch, and "Ersetzen" otherwise.

#include "app/documents/text_search.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CTextSuchenDlg : public CNewDialog {
public:
    explicit CTextSuchenDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_TEXT_SUCHEN };

    /// Set when the dialog ended through "Alle ersetzen".
    BOOL m_replaceAll = FALSE;
    /// The first dialog of a search run.
    BOOL m_first = TRUE;

    /// OK's caption and the controls' states from the values.
    void UpdateControls();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeSearchText();
    afx_msg void OnClickReplace();
    afx_msg void OnReplaceAll();
    DECLARE_MESSAGE_MAP()

private:
    /// The controls hold the values.
    BOOL m_bLoaded = FALSE;
};

/// Runs CTextSuchenDlg for the search run.
class CTextSuchenDlgRunner : public ITextSearchDialogRunner {
public:
    explicit CTextSuchenDlgRunner(CWnd* pParent) : m_pParent(pParent) {}
    INT_PTR Run(BOOL bFirst, BOOL* pReplaceAll) override;

private:
    CWnd* m_pParent;
};
