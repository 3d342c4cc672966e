/*
 * Builds the options page as a list filled from string resources, each entry posting a command
 * that the message map routes to a handler here. OnInitDialog marks the options tab as current and
 * fills the list; each handler then runs one dialog or action modally from this page. Only the
 * settings sheet shares one ProgramOptions value among its three pages and stores it after OK. The
 * contact and archive dialogs store their values in their own OnOK.
 */
#include "app/options/option_dlg.h"

#include "app/options/backup_restore.h"
#include "app/options/option_drucken_page.h"
#include "app/options/option_kistrel_dlg.h"
#include "app/options/option_kontakt_dlg.h"
#include "app/options/option_mail_page.h"
#include "app/options/option_rand_page.h"
#include "app/options/program_options.h"
#include "app/pages/page_ids.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/ui/choose_program_language.h"
#include "framework/ui/new_property_sheet.h"
#include "resources/resource.h"

namespace {

/// Cells of the page's own icons (IDB_OPTION_PAGE_ICONS).
constexpr int OPTION_ICON_BACKUP = 0;
constexpr int OPTION_ICON_RESTORE = 1;
constexpr int OPTION_ICON_SETTINGS = 2;
constexpr int OPTION_ICON_CONTACTS = 5;
constexpr int OPTION_ICON_LANGUAGE = 6;
constexpr int OPTION_ICON_ARCHIVE = 8;

/// The caption-bar items: "Zurück"; "Neu", "Öffnen" and "Speichern"; "Ausgabe" and "Info" in the
/// right group.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_FILE_NEW_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_FILE_OPEN_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_PAGE_SAVE, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_OUTPUT_MENU, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

/// One entry of the option list: its string "title|text|link", its icon in the page's icons and
/// the command its link posts.
struct OptionEntry {
    UINT nString;
    int nImage;
    UINT nCommand;
};
// The order here is the order of the list. Each nCommand must match an ON_COMMAND entry below to
// reach a handler on this page.
constexpr OptionEntry g_aEntries[] = {
    {IDS_OPTIONEN_SETTINGS, OPTION_ICON_SETTINGS, ID_OPTIONEN_SETTINGS},
    {IDS_OPTIONEN_CONTACTS, OPTION_ICON_CONTACTS, ID_OPTIONEN_CONTACTS},
    {IDS_OPTIONEN_BACKUP, OPTION_ICON_BACKUP, ID_OPTIONEN_BACKUP},
    {IDS_OPTIONEN_RESTORE, OPTION_ICON_RESTORE, ID_OPTIONEN_RESTORE},
    {IDS_OPTIONEN_LANGUAGE, OPTION_ICON_LANGUAGE, ID_OPTIONEN_LANGUAGE},
    {IDS_OPTIONEN_ARCHIVE, OPTION_ICON_ARCHIVE, ID_OPTIONEN_ARCHIVE},
};

} // namespace

BEGIN_MESSAGE_MAP(COptionDlg, CMainChildDlg2)
    ON_COMMAND(ID_OPTIONEN_SETTINGS, &COptionDlg::OnSettings)
    ON_COMMAND(ID_OPTIONEN_CONTACTS, &COptionDlg::OnContacts)
    ON_COMMAND(ID_OPTIONEN_BACKUP, &COptionDlg::OnBackup)
    ON_COMMAND(ID_OPTIONEN_RESTORE, &COptionDlg::OnRestore)
    ON_COMMAND(ID_OPTIONEN_LANGUAGE, &COptionDlg::OnLanguage)
    ON_COMMAND(ID_OPTIONEN_ARCHIVE, &COptionDlg::OnKistrelOptions)
    ON_PAGE_OUTPUT_RELAYS(COptionDlg)
END_MESSAGE_MAP()

COptionDlg::COptionDlg() : CMainChildDlg2(IDD_OPTIONEN)
{
    AddCommands(g_aCommands);
}

COptionDlg::~COptionDlg() = default;

BOOL COptionDlg::OnInitDialog()
{
    CMainChildDlg2::OnInitDialog();
    SetCommandImage(ID_OUTPUT_MENU, IDR_OUTPUT_MENU);
    // The dynamic_cast skips this step when IDC_PAGE_TABS is missing or is not a CMyTabCtrl. The
    // redraw shows SHELL_PAGE_OPTIONS as the current tab.
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = SHELL_PAGE_OPTIONS;
        pTabs->Invalidate();
    }
    // The list's look is set before SubclassWithScrollBar attaches it to IDC_OPTIONEN_LIST, and
    // the entries are added only after that.
    m_Options.m_nImageStrip = IDB_OPTION_PAGE_ICONS;
    m_Options.m_bOwnFonts = TRUE;
    m_Options.m_bCompact = TRUE;
    m_Options.SubclassWithScrollBar(IDC_OPTIONEN_LIST, this);
    for (const OptionEntry& entry : g_aEntries)
        m_Options.AddItemFromResource(entry.nString, entry.nImage, entry.nCommand);
    return TRUE;
}

void COptionDlg::OnSettings()
{
    ProgramOptions options = LoadProgramOptions();
    // All three pages hold references to the same options and live on the stack until DoModal
    // returns. Only IDOK stores them, so Cancel discards every page's edits.
    CNewPropertySheet sheet(IDS_OPTION_SHEET, this);
    COptionDruckenPage druckenPage(options);
    COptionRandPage randPage(options);
    COptionMailPage mailPage(options);
    sheet.AddPage(&druckenPage);
    sheet.AddPage(&randPage);
    sheet.AddPage(&mailPage);
    if (sheet.DoModal() == IDOK)
        StoreProgramOptions(options);
}

void COptionDlg::OnContacts()
{
    // The dialog stores its choice itself in its OnOK.
    COptionKontaktDlg dlg(this);
    dlg.DoModal();
}

void COptionDlg::OnBackup()
{
    BackupData(this);
}

void COptionDlg::OnRestore()
{
    RestoreData(this);
}

void COptionDlg::OnLanguage()
{
    ChooseProgramLanguage(this);
}

void COptionDlg::OnKistrelOptions()
{
    COptionKistrelDlg dlg(this);
    dlg.DoModal();
}
