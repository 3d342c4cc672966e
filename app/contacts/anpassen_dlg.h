#pragma once

// The contact list's filter: the groups of the current source with check boxes, and one country
// among those that occur in its contacts. The caller fills the four fields and reads them after
// OK.

#include "platform/mfc/mfc.h"

#include "app/contacts/kontakt_data.h"
#include "framework/ui/new_dialog.h"

class CNewListCtrl2;

class CAnpassenDlg : public CNewDialog {
    DECLARE_DYNAMIC(CAnpassenDlg)

public:
    explicit CAnpassenDlg(CWnd* pParent = nullptr);

    /// Nonzero = group i selected.
    int m_anGroups[CKontaktData::GroupCount] = {};
    BOOL m_bGroupFilter = FALSE;
    BOOL m_bCountryFilter = FALSE;
    CString m_strCountry;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    /// A click on either filter switch: the list follows the group switch, the combo box the
    /// country switch.
    afx_msg void OnFilterSwitch();
    DECLARE_MESSAGE_MAP()

private:
    CNewListCtrl2* GetGroupList();
    void FillGroups();
    void FillCountries();
    void UpdateEnabling();
};
