#pragma once

// Page 3 of the main window: the contacts of the current source, filtered by groups and country
// or limited to the contacts a sibling program handed over. The check boxes mark contacts for a
// serial letter; the marks live in MarkedContactIds and, between runs, in "listen.txt". Printing
// the current letter for the contacts goes to the main window, which asks the page for its
// selection and marks through IContactListSource.

#include <vector>

#include "platform/mfc/mfc.h"

#include "app/contacts/contact_list_rules.h"
#include "app/contacts/contact_list_source.h"
#include "app/contacts/contact_row_texts.h"
#include "app/pages/main_child_dlg2.h"

class CNewListCtrl2;

class CListeDlg : public CMainChildDlg2, public IContactListSource {
public:
    CListeDlg();
    ~CListeDlg() override;

    /// Empties the list and fills it anew from the source, then the count line.
    void FillList();
    /// The ids of the checked rows in row order.
    void GetCheckedIds(CDWordArray& ids);
    /// The checked rows as they stand on the screen, for the merge lines of a serial letter.
    std::vector<ContactListRow> GetCheckedRows() override;
    DWORD GetFirstSelectedId() override;
    CNewListCtrl2* GetList();

    /// The filter as the page holds it: taken from the settings at construction and after the
    /// filter dialog.
    ContactListFilter m_filter;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnMarkAll();
    afx_msg void OnUnmarkAll();
    afx_msg void OnChooseContact();
    afx_msg void OnUpdateChooseContact(CCmdUI* pCmdUI);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteAllRows(NMHDR* pNMHDR, LRESULT* pResult);
    /// Answers the list's question for a cell's text from m_RowTexts.
    afx_msg void OnGetRowText(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNotice();
    afx_msg void OnCustomize();
    afx_msg void OnPrintList();
    afx_msg void OnPrintLetter();
    afx_msg void OnSerialPrint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetMarks(BOOL bState);
    void UpdateCountLine();
    /// Copies the check boxes into MarkedContactIds.
    void StoreMarks();

    /// The texts of the rows the last fill listed, which the list reads.
    CContactRowTexts m_RowTexts;
};
