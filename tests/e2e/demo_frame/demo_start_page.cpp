/*
 * Builds the demo's start page. The constructor copies k_items into the three parallel command
 * groups (command, style, 0) and names the left bar's group menu, and OnInitDialog attaches the
 * view drop-down menu after the base setup. The handlers switch the frame to the second page, run
 * the settings sheet or the import modally, and log the view command and its menu entries.
 */
#include "tests/e2e/demo_frame/demo_start_page.h"

#include <string>

#include "framework/ui/new_frame.h"
#include "resources/resource.h"
#include "tests/e2e/demo_frame/demo_frame_ids.h"
#include "tests/e2e/demo_frame/demo_import.h"
#include "tests/e2e/demo_frame/demo_log.h"
#include "tests/e2e/demo_frame/demo_settings_sheet.h"

namespace {

// One bar entry: its command, with 0 as a separator, and its page-item style flags.
struct BarItem {
    UINT nCommand;
    UINT nStyle;
};

// Command 0 is the separator before the right group.
constexpr BarItem k_items[] = {
    {ID_DEMO_SECOND_PAGE, 0},
    {ID_PAGE_BACK, 0},
    {ID_DEMO_SETTINGS, 0},
    {ID_DEMO_IMPORT, 0},
    {ID_DEMO_VIEW, PAGE_ITEM_DROP_ARROW},
    {0, 0},
    {ID_FRAME_ABOUT, PAGE_ITEM_ALIGN_RIGHT},
};

} // namespace

BEGIN_MESSAGE_MAP(CDemoStartPage, CMainChildDlg)
    ON_COMMAND(ID_DEMO_SECOND_PAGE, &CDemoStartPage::OnSecondPage)
    ON_COMMAND(ID_DEMO_SETTINGS, &CDemoStartPage::OnSettings)
    ON_COMMAND(ID_DEMO_IMPORT, &CDemoStartPage::OnImport)
    ON_COMMAND(ID_DEMO_VIEW, &CDemoStartPage::OnView)
    ON_COMMAND_RANGE(ID_DEMO_VIEW_LIST, ID_DEMO_VIEW_TILES, &CDemoStartPage::OnViewEntry)
END_MESSAGE_MAP()

CDemoStartPage::CDemoStartPage() : CMainChildDlg(IDD_DEMO_START_PAGE)
{
    m_MenuId = PAGE_NO_MENU;
    m_LeftBarId = IDR_DEMO_GROUPS;
    for (const BarItem& item : k_items) {
        m_CmdGroup1.Add(item.nCommand);
        m_CmdGroup2.Add(item.nStyle);
        m_CmdGroup3.Add(0);
    }
}

BOOL CDemoStartPage::OnInitDialog()
{
    const BOOL bResult = CMainChildDlg::OnInitDialog();
    SetDropDownMenu(ID_DEMO_VIEW, IDR_DEMO_VIEW_MENU);
    return bResult;
}

// If the top-level frame is not a CNewFrame, the cast yields null and the command does nothing.
void CDemoStartPage::OnSecondPage()
{
    // The frame replaces this page; nothing here may touch it afterwards.
    if (auto* pFrame = dynamic_cast<CNewFrame*>(GetTopLevelFrame()))
        pFrame->ShowPage(DEMO_PAGE_SECOND);
}

void CDemoStartPage::OnSettings()
{
    RunDemoSettings(this);
}

void CDemoStartPage::OnImport()
{
    RunDemoImport(this);
}

void CDemoStartPage::OnView()
{
    // The item's own click opens its drop-down; a command of its own only says so.
    DemoLog("view");
}

// The range handler receives the chosen entry's id; ID_DEMO_VIEW_TILES logs "view entry 41222".
void CDemoStartPage::OnViewEntry(UINT nId)
{
    DemoLog("view entry " + std::to_string(nId));
}
