#include "app/options/option_kistrel_dlg.h"

#include "app/options/shell_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/edition_branding.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/file_paths.h"
#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/controls/new_check_box.h"

namespace {

/// The maker's page about the document archive, below its web address.
constexpr char kArchiveInfoPage[] = "/dokumentenarchiv.php";

} // namespace

IMPLEMENT_DYNAMIC(COptionKistrelDlg, CNewDialog)

BEGIN_MESSAGE_MAP(COptionKistrelDlg, CNewDialog)
    ON_BN_CLICKED(IDC_OPTION_KISTREL_MANUAL, &COptionKistrelDlg::OnManual)
    ON_BN_CLICKED(IDC_OPTION_KISTREL_BROWSE, &COptionKistrelDlg::OnBrowse)
    ON_BN_CLICKED(IDC_OPTION_KISTREL_INFO, &COptionKistrelDlg::OnInfo)
END_MESSAGE_MAP()

COptionKistrelDlg::COptionKistrelDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
    CStammdaten settings;
    m_nNextNumber = settings.GetNextNumber();
    m_strAuthor = settings.GetAussteller();
    m_bManual = settings.GetKistrelManuell();
    m_strFolder = m_bManual != 0 ? settings.GetKistrelPath() : GetKistrelProgramFolder("", FALSE);
}

void COptionKistrelDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_NewCheck(pDX, IDC_OPTION_KISTREL_MANUAL, m_bManual);
    DDX_Text(pDX, IDC_OPTION_KISTREL_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_OPTION_KISTREL_NUMBER, m_nNextNumber);
    DDX_Text(pDX, IDC_OPTION_KISTREL_AUTHOR, m_strAuthor);
}

BOOL COptionKistrelDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    EnableFolder();
    return TRUE;
}

void COptionKistrelDlg::EnableFolder()
{
    for (const int nId : {IDC_OPTION_KISTREL_FOLDER, IDC_OPTION_KISTREL_BROWSE}) {
        if (CWnd* pItem = GetDlgItem(nId))
            pItem->EnableWindow(m_bManual != 0);
    }
}

void COptionKistrelDlg::OnManual()
{
    // Only the switch is read back: the other fields keep what the user is typing.
    CDataExchange exchange(this, TRUE);
    DDX_NewCheck(&exchange, IDC_OPTION_KISTREL_MANUAL, m_bManual);
    EnableFolder();
}

void COptionKistrelDlg::OnBrowse()
{
    if (!UpdateData(TRUE))
        return;
    CString strFilter;
    strFilter.Format("%s (kistrel*)|kistrel*||", static_cast<const char*>(ResourceString(IDS_KISTREL_ARCHIVE)));
    // No proposed name: a name with wildcards would become a filter of its own, and
    // "kistrel*.*" lists none of the programs, which have no extension here.
    CString strPath;
    CString strFileName;
    if (!SelectOpenFile(strFilter, m_strFolder, strPath, strFileName))
        return;
    m_strFolder = GetFolderPart(strPath);
    UpdateData(FALSE);
}

void COptionKistrelDlg::OnInfo()
{
    ShellOpen(GetHomepageUrl() + kArchiveInfoPage);
}

void COptionKistrelDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CStammdaten settings;
    settings.SetInt("NextNumber", m_nNextNumber);
    settings.SetString("Aussteller", m_strAuthor);
    settings.SetKistrelManuell(m_bManual);
    // A folder typed while the switch is off is not kept: the one stored stays for later.
    if (m_bManual != 0)
        settings.SetKistrelPath(m_strFolder);
    GetKistrelProgramFolder("", TRUE);
    EndDialog(IDOK);
}
