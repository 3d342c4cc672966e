#pragma once

// The paragraph dialog: the left and right margins of the selected paragraphs (their indents from
// the page edges, in millimetres), their alignment and up to five tab stops. The caller presets
// the four fields and reads them after OK; tab slots keep the order in which they were entered,
// while the list shows them sorted by position.

#include "app/documents/ruler_ctrl.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CNewListCtrl2;

class CAbsatzDlg : public CNewDialog {
public:
    explicit CAbsatzDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_ABSATZ };

    /// The alignment choices, as the combo box lists them.
    enum Alignment { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

    /// Tab stops (mm); -1 none.
    int m_tabs[CRulerCtrl::kTabCount] = {-1, -1, -1, -1, -1};
    int m_alignment = ALIGN_LEFT;
    int m_leftMm = 10;
    int m_rightMm = 10;

    /// One row per tab slot in use, "50 mm", with the slot as item data, sorted by position.
    void FillTabs();
    /// "Hinzufügen" while a slot is free, "Ändern" and "Löschen" while a row is selected.
    void UpdateButtons();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnKillFocusMargin();
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void OnDoubleClickTabs(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListSelChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// The converted list of the tab stops; null before the dialog is open.
    CNewListCtrl2* TabList();
    /// Adds the slot's row and returns its index.
    int InsertTabRow(int nSlot);
};
