#pragma once

// The contact search: the user types a text, "Suchen" lists every contact of the current source
// that contains it, and OK takes the chosen row. Enter searches while the text has the focus and
// confirms once the list has it. The last search text is offered again at the next opening.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CNewListCtrl2;

/// The search text of the process, shared by every opening of the search.
CString& ContactSearchText();

/// Run modally; on IDOK m_dwChosenId is the id of the chosen contact.
class CKontaktSuchenDlg : public CNewDialog {
    DECLARE_DYNAMIC(CKontaktSuchenDlg)

public:
    explicit CKontaktSuchenDlg(CWnd* pParent);
    enum { IDD = IDD_SEARCH_CONTACT };

    /// The hit list, as the dialog's conversion made it; null before set-up.
    CNewListCtrl2* GetList();

    /// The contact chosen with OK; 0 before.
    DWORD m_dwChosenId = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnSearch();
    afx_msg void OnSearchTextChanged();
    afx_msg void OnSearchTextFocused();
    afx_msg void OnSearchTextLeft();
    afx_msg LRESULT OnListSelectionChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    /// "Suchen" with a text, OK with a selected row.
    void UpdateButtons();
};
