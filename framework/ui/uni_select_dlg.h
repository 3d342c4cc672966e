#pragma once

// The selection dialog: one entry of a drop-down list too long for a menu, chosen in a virtual
// list. An entry with the value -1 is the list's add entry: it gets no row but the button
// "Hinzufügen", which chooses it.

#include <vector>

#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/x_drop_down_array.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// The owner fills the entries, the image strip and the current entry, runs the dialog and reads
/// the current entry on IDOK: an index into m_Items, or -1 for none.
class UniSelectDlg : public CNewDialog {
public:
    explicit UniSelectDlg(CWnd* pParent);
    enum { IDD = IDD_CHOOSE_FROM_LIST };

    XDropDownArray m_Items;
    /// The strip of the entries' images.
    UINT m_nImageStrip = 0;
    /// An index into m_Items; -1 for none.
    int m_nCurrent = -1;
    /// The index of the add entry in m_Items; -1 without one.
    int m_nAddIndex = -1;

    CNewListCtrl6 m_List;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowCurrent();
    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()

private:
    /// The entry index of each stored row of the list, which leaves out the add entry.
    std::vector<int> m_RowEntries;
    /// The entry shown at a display row of the list; -1 outside the rows.
    int EntryOfRow(int nRow) const;
};

/// Lets the user choose one of the entries in UniSelectDlg; the chosen index, or -1 for Cancel.
/// The drop-down control calls it for lists longer than its menu.
int ChooseFromLongList(CWnd* pParent, const XDropDownArray& entries, UINT nImageStrip);
