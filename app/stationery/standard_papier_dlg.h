#pragma once

// Asks for the company data and the logo that the standard letterhead is made of
// (papier_standard.h). The fields are plain texts, kept as typed; the generator removes the data
// item's separator from them.

#include "app/stationery/papier_standard.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Run modally; the caller presets the fields (SetFields) and reads them after IDOK (GetFields).
class CStandardPapierDlg : public CNewDialog {
    DECLARE_DYNAMIC(CStandardPapierDlg)

public:
    explicit CStandardPapierDlg(CWnd* pParent);
    enum { IDD = IDD_STANDARD_PAPIER };

    /// The fields as the data item numbers them.
    StandardPapierFields GetFields() const;
    void SetFields(const StandardPapierFields& fields);

    /// The logo's file path.
    CString m_logo;
    CString m_company;
    CString m_owner;
    CString m_street;
    /// Postcode and town.
    CString m_town;
    CString m_telephone;
    CString m_fax;
    CString m_vatId;
    CString m_email;
    CString m_internet;
    /// The bank's name.
    CString m_bank;
    CString m_bankCode;
    CString m_account;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    /// Lets the user choose the logo's JPEG file and shows its path; the other fields keep what
    /// was typed.
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
