/*
 * Edits a ContactSourceChoice loaded in the constructor and hands it to StoreContactSourceChoice
 * on OK. The list index is the source number, and m_nShown picks which source's manual switch and
 * folder the data exchange binds. Every source change therefore first reads the controls into the
 * old source, then moves m_nShown and writes the new source's values. UpdateEnables follows each
 * change, so the folder controls are live only for a source from 1 up with its switch set.
 */
#include "app/options/option_kontakt_dlg.h"

#include "framework/base/file_dialogs.h"
#include "framework/base/file_paths.h"
#include "framework/base/ui_language.h"
#include "framework/controls/new_check_box.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// The program file that "Auswahl..." looks for, by source.
constexpr const char* g_apszProgramFiles[ContactSourceCount] = {
    "*.exe",        "domiv2.exe",   "belvano3.exe", "belvano4.exe", "domiv3.exe",    "gremvo.exe",    "belvano5.exe",
    "belvano6.exe", "belvano7.exe", "belvano8.exe", "belvano9.exe", "belvano10.exe", "belvano11.exe",
};

CString SourceName(int nSource)
{
    return ResourceString(GetContactSource(nSource).nNameId);
}

bool HasOwnFolder(int nSource)
{
    // Source 0, not connected, has no folder; every source from 1 to the last has one.
    return nSource >= 1 && nSource < ContactSourceCount;
}

} // namespace

BEGIN_MESSAGE_MAP(COptionKontaktDlg, CNewDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_KONTAKT_SOURCES, &COptionKontaktDlg::OnSourceChanged)
    ON_BN_CLICKED(IDC_KONTAKT_MANUAL, &COptionKontaktDlg::OnManualSwitch)
    ON_BN_CLICKED(IDC_KONTAKT_CHOOSE, &COptionKontaktDlg::OnChooseFolder)
END_MESSAGE_MAP()

COptionKontaktDlg::COptionKontaktDlg(CWnd* pParent) : CNewDialog(IDD, pParent), m_choice(LoadContactSourceChoice())
{
    m_nShown = m_choice.m_nSource;
}

BOOL COptionKontaktDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CWnd* pSources = GetDlgItem(IDC_KONTAKT_SOURCES)) {
        // Strings are added in source order, so index n is source n as long as the list box does
        // not sort.
        for (int nSource = 0; nSource < ContactSourceCount; ++nSource)
            pSources->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SourceName(nSource).GetString()));
        pSources->SendMessage(LB_SETCURSEL, WPARAM(m_choice.m_nSource), 0);
    }
    UpdateEnables();
    return TRUE;
}

void COptionKontaktDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_NewCheck(pDX, IDC_KONTAKT_MANUAL, m_choice.m_anManual[m_nShown]);
    DDX_Text(pDX, IDC_KONTAKT_FOLDER, m_choice.m_astrFolder[m_nShown]);
    DDX_NewCheck(pDX, IDC_KONTAKT_REMEMBER, m_choice.m_nRemember);
}

void COptionKontaktDlg::UpdateEnables()
{
    const bool bOwnFolder = HasOwnFolder(m_nShown);
    // A source without its own folder never enables the folder controls, whatever its switch
    // holds.
    const bool bManual = bOwnFolder && m_choice.m_anManual[m_nShown] != 0;
    if (CWnd* pSwitch = GetDlgItem(IDC_KONTAKT_MANUAL))
        pSwitch->EnableWindow(bOwnFolder);
    for (int nID : {IDC_KONTAKT_FOLDER, IDC_KONTAKT_CHOOSE}) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bManual);
    }
}

void COptionKontaktDlg::OnSourceChanged()
{
    // Reads the controls into the source still held in m_nShown, before the new selection moves
    // it.
    UpdateData(TRUE);
    CWnd* pSources = GetDlgItem(IDC_KONTAKT_SOURCES);
    const int nChosen = pSources != nullptr ? int(pSources->SendMessage(LB_GETCURSEL, 0, 0)) : LB_ERR;
    // LB_ERR, when nothing is selected, or an index outside the sources leaves the choice as it
    // was.
    if (nChosen < 0 || nChosen >= ContactSourceCount)
        return;
    m_choice.m_nSource = nChosen;
    m_nShown = nChosen;
    UpdateData(FALSE);
    if (HasOwnFolder(nChosen) && !IsContactSourceInstalled(nChosen)) {
        CString strNotice;
        FormatResourceString(strNotice, IDS_SOURCE_NOT_INSTALLED, SourceName(nChosen).GetString());
        UniMessageBox(strNotice, MB_ICONINFORMATION);
    }
    UpdateEnables();
}

void COptionKontaktDlg::OnManualSwitch()
{
    UpdateData(TRUE);
    UpdateEnables();
}

void COptionKontaktDlg::OnChooseFolder()
{
    UpdateData(TRUE);
    CString strFilter;
    // For source 2, for example, the filter shows its name and matches only belvano3.exe.
    strFilter.Format("%s|%s||", SourceName(m_nShown).GetString(), g_apszProgramFiles[m_nShown]);
    CString strPath;
    CString strFileName;
    if (!SelectOpenFile(strFilter, m_choice.m_astrFolder[m_nShown], strPath, strFileName))
        return;
    // Picking a program also sets the manual switch, so the folder is used after OK.
    m_choice.m_astrFolder[m_nShown] = GetFolderPart(strPath);
    m_choice.m_anManual[m_nShown] = 1;
    UpdateData(FALSE);
    UpdateEnables();
}

void COptionKontaktDlg::OnOK()
{
    // Failed validation keeps the dialog open and stores nothing.
    if (!UpdateData(TRUE))
        return;
    // The main window shows the new source's (empty) current contact; a page never reaches up.
    if (StoreContactSourceChoice(m_choice)) {
        // The post happens only when the source changed; the other stored values need no refresh
        // of the main window.
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(WM_COMMAND, ID_CURRENT_CONTACT_CHANGED, 0);
    }
    EndDialog(IDOK);
}
