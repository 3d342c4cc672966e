/*
 * The demo's second page: its bar holds Back and Grid. Grid toggles m_bGrid and logs the new
 * state, and the update handler shows that state as the item's check.
 */
#include "tests/e2e/demo_frame/demo_second_page.h"

#include <string>

#include "resources/resource.h"
#include "tests/e2e/demo_frame/demo_frame_ids.h"
#include "tests/e2e/demo_frame/demo_log.h"

BEGIN_MESSAGE_MAP(CDemoSecondPage, CMainChildDlg)
    ON_COMMAND(ID_DEMO_GRID, &CDemoSecondPage::OnGrid)
    ON_UPDATE_COMMAND_UI(ID_DEMO_GRID, &CDemoSecondPage::OnUpdateGrid)
END_MESSAGE_MAP()

CDemoSecondPage::CDemoSecondPage() : CMainChildDlg(IDD_DEMO_SECOND_PAGE)
{
    m_MenuId = PAGE_NO_MENU;
    // Groups 2 and 3 get a 0 for each command, so the three parallel arrays keep the same length.
    for (UINT nCommand : {UINT(ID_PAGE_BACK), UINT(ID_DEMO_GRID)}) {
        m_CmdGroup1.Add(nCommand);
        m_CmdGroup2.Add(0);
        m_CmdGroup3.Add(0);
    }
}

void CDemoSecondPage::OnGrid()
{
    m_bGrid = !m_bGrid;
    DemoLog("grid " + std::to_string(m_bGrid ? 1 : 0));
}

void CDemoSecondPage::OnUpdateGrid(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bGrid ? 1 : 0);
}
