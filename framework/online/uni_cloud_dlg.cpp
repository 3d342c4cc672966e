#include "framework/online/uni_cloud_dlg.h"

#include "framework/base/edition_branding.h"
#include "framework/base/system_helpers.h"
#include "framework/controls/new_check_box.h"
#include "framework/online/cloud_drive_client.h"
#include "framework/online/data_store.h"
#include "framework/online/open_drive_web_page.h"
#include "framework/ui/brand_dlg_item_text.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// The drive's page about itself, below the maker's site.
constexpr char kDrivePage[] = "/clouddrive.php";
/// Login answers that mean the account itself is wrong.
constexpr int kStatusUnauthorized = 401;
constexpr int kStatusNotFound = 404;

/// The items offered only while the drive is switched on.
const UINT kAccountItems[] = {IDC_CLOUD_USER, IDC_CLOUD_PASSWORD, IDC_CLOUD_TEST};
/// The items that name the maker's drive, which a partner edition names after the partner.
const UINT kBrandedItems[] = {IDC_CLOUD_ENABLED, IDC_CLOUD_INFO_TEXT, IDC_CLOUD_HEADING};

} // namespace

BOOL SplitPastedAccount(CString& strUser, CString& strPassword)
{
    const int nColon = strUser.Find(':');
    if (nColon < 1)
        return FALSE;
    strPassword = strUser.Mid(nColon + 1);
    strUser = strUser.Left(nColon);
    return TRUE;
}

BOOL TrimAccount(CString& strUser, CString& strPassword)
{
    if (strUser.Find(' ') < 0 && strPassword.Find(' ') < 0)
        return FALSE;
    strUser.Trim(' ');
    strPassword.Trim(' ');
    return TRUE;
}

BOOL TestCloudAccount(const CString& strUser, const CString& strPassword, BOOL bEnabled, UINT* pnMissingId)
{
    *pnMissingId = 0;
    if (!bEnabled)
        return TRUE;
    if (strUser.IsEmpty() || strPassword.IsEmpty()) {
        *pnMissingId = strUser.IsEmpty() ? IDC_CLOUD_USER : IDC_CLOUD_PASSWORD;
        UniMessageBox(LoadBrandedString(IDS_CLOUD_ACCOUNT_MISSING), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Without an online record type the account belongs to the SQL service, whose login this
    // program does not build; the dialog is opened only after the types are registered.
    if (GetDataStore()->GetCount() == 0) {
        UniMessageBoxId(IDS_CLOUD_ACCOUNT_WRONG, MB_ICONEXCLAMATION);
        return FALSE;
    }
    CloudDriveClient client;
    if (client.SetAccountAndLogin(strUser, strPassword))
        return TRUE;
    if (client.m_nLastStatus == kStatusUnauthorized || client.m_nLastStatus == kStatusNotFound)
        UniMessageBoxId(IDS_CLOUD_ACCOUNT_WRONG, MB_ICONEXCLAMATION);
    else
        UniMessageBox(client.m_strErrorText, MB_ICONEXCLAMATION);
    return FALSE;
}

IMPLEMENT_DYNAMIC(CUniCloudDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CUniCloudDlg, CNewDialog)
    ON_BN_CLICKED(IDC_CLOUD_ENABLED, &CUniCloudDlg::OnEnable)
    ON_EN_CHANGE(IDC_CLOUD_USER, &CUniCloudDlg::OnUserChange)
    ON_BN_CLICKED(IDC_CLOUD_TEST, &CUniCloudDlg::OnTest)
    ON_BN_CLICKED(IDC_CLOUD_MORE_LINK, &CUniCloudDlg::OnWebPage)
    ON_BN_CLICKED(IDC_CLOUD_ORDER_LINK, &CUniCloudDlg::OnWebPage)
END_MESSAGE_MAP()

CUniCloudDlg::CUniCloudDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

void CUniCloudDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CLOUD_USER, m_strUser);
    DDX_Text(pDX, IDC_CLOUD_PASSWORD, m_strPassword);
    DDX_NewCheck(pDX, IDC_CLOUD_ENABLED, m_bEnabled);
}

BOOL CUniCloudDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CString strCaption;
    GetWindowText(strCaption);
    SetWindowText(BrandText(strCaption));
    for (const UINT nID : kBrandedItems)
        BrandDlgItemText(nID, this);
    EnableAccount();
    return TRUE;
}

void CUniCloudDlg::EnableAccount()
{
    for (const UINT nID : kAccountItems) {
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->EnableWindow(m_bEnabled != 0);
    }
}

void CUniCloudDlg::OnEnable()
{
    if (UpdateData(TRUE))
        EnableAccount();
}

void CUniCloudDlg::OnUserChange()
{
    // Only the name is read: the change comes also while the fields are first put into the
    // controls, before the password's control holds its text.
    GetDlgItemText(IDC_CLOUD_USER, m_strUser);
    if (!SplitPastedAccount(m_strUser, m_strPassword))
        return;
    SetDlgItemText(IDC_CLOUD_USER, m_strUser);
    SetDlgItemText(IDC_CLOUD_PASSWORD, m_strPassword);
}

BOOL CUniCloudDlg::TestAccount()
{
    if (TrimAccount(m_strUser, m_strPassword))
        UpdateData(FALSE);
    UINT nMissingId = 0;
    const BOOL bPassed = TestCloudAccount(m_strUser, m_strPassword, m_bEnabled, &nMissingId);
    if (CWnd* pMissing = nMissingId != 0 ? GetDlgItem(static_cast<int>(nMissingId)) : nullptr)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pMissing->m_hWnd), TRUE);
    return bPassed;
}

void CUniCloudDlg::OnTest()
{
    if (UpdateData(TRUE) && TestAccount())
        UniMessageBox(LoadBrandedString(IDS_CLOUD_TEST_PASSED), MB_ICONINFORMATION);
}

void CUniCloudDlg::OnWebPage()
{
    ShellOpen(IsPartnerEdition() ? DriveSiteAddress() : DriveSiteAddress() + kDrivePage);
}

void CUniCloudDlg::OnOK()
{
    if (UpdateData(TRUE) && TestAccount())
        EndDialog(IDOK);
}
