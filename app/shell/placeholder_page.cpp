#include "app/shell/placeholder_page.h"

#include "framework/controls/my_tab_ctrl.h"
#include "resources/resource.h"

namespace {

/// The caption-bar items of the placeholder: "Zurück" in the left group, "Info" with its
/// drop-down arrow in the right one.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

} // namespace

CPlaceholderPage::CPlaceholderPage(int nPageId) : CMainChildDlg2(IDD_PLACEHOLDER_PAGE), m_nPageId(nPageId)
{
    AddCommands(g_aCommands);
}

BOOL CPlaceholderPage::OnInitDialog()
{
    const BOOL bResult = CMainChildDlg2::OnInitDialog();
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = m_nPageId;
        pTabs->Invalidate();
    }
    return bResult;
}
