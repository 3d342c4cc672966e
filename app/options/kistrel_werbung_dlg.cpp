/*
 * Shows the Kistrel notice; its only handler opens the maker's home page in the shell when the
 * link button is clicked.
 */
#include "app/options/kistrel_werbung_dlg.h"

#include "framework/base/edition_branding.h"
#include "framework/base/system_helpers.h"

IMPLEMENT_DYNAMIC(CKistrelWerbungDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CKistrelWerbungDlg, CNewDialog)
    ON_BN_CLICKED(IDC_KISTREL_WERBUNG_LINK, &CKistrelWerbungDlg::OnLink)
END_MESSAGE_MAP()

CKistrelWerbungDlg::CKistrelWerbungDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

void CKistrelWerbungDlg::OnLink()
{
    ShellOpen(GetHomepageUrl());
}
