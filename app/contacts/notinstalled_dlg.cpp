#include "app/contacts/notinstalled_dlg.h"

#include "framework/base/edition_branding.h"
#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/controls/new_check_box.h"

IMPLEMENT_DYNAMIC(CNotinstalledDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CNotinstalledDlg, CNewDialog)
    ON_BN_CLICKED(IDC_NOTICE_LINK, &CNotinstalledDlg::OnLink)
END_MESSAGE_MAP()

CNotinstalledDlg::CNotinstalledDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

void CNotinstalledDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_NewCheck(pDX, IDC_NOTICE_DONT_SHOW, m_bDontShowAgain);
}

BOOL CNotinstalledDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (m_listed) {
        CString strListed;
        FormatResourceString(strListed, IDS_CONTACT_NOTICE_LISTED, *m_listed);
        SetDlgItemText(IDC_NOTICE_TEXT, strListed);
        return TRUE;
    }
    // The text names the oldest invoicing version that keeps contacts as 4; the program reads
    // them from version 5 on, whatever language the text was translated into.
    CString strText;
    GetDlgItemText(IDC_NOTICE_TEXT, strText);
    strText.Replace('4', '5');
    SetDlgItemText(IDC_NOTICE_TEXT, strText);
    return TRUE;
}

void CNotinstalledDlg::OnCancel()
{
    // "Schliessen" is the dialog's only way out; the box counts however it is closed.
    UpdateData(TRUE);
    CNewDialog::OnCancel();
}

void CNotinstalledDlg::OnLink()
{
    ShellOpen(GetHomepageUrl());
}
