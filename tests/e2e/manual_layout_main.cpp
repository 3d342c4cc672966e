// Where the program's main window puts what the manual test clicks, and what the screen shows
// after its chapter jump, for the driver that works the program on the desktop. It runs the
// program's own start-up on the headless host in the folder it is started in, with the main
// window's client area made as large as the desktop run's and the manual beside the tool.
//
//   manual_layout WIDTH HEIGHT
//
// Beside the base folder it writes manual-jump.png: the main window on the manual page after the
// double click on the chosen chapter. Its standard output, one line each, in client coordinates of
// the main window:
//
//   tab N L T R B         tab N of the page header, as the start-up shows it
//   item ID L T R B       the caption bar's item of command ID on the start-up's page
//   output L T R B        the manual page's "Ausgabe" item
//   row N PAGE X Y        the chosen chapter's row N and page: the middle of its title
//   viewer L T R B        the strip of the manual's pages
//   pages N               the manual's page count
#include <cstdio>
#include <string>

#include "app/manual/handbuch_dlg.h"
#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/e2e/layout_app.h"
#include "tests/support/headless/headless_render.h"

namespace {

using layout::InWindow;
using layout::PrintRect;

class CManualLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    /// The last chapter whose first page the strip can bring to the top: a later chapter that a
    /// jump shows at the top, not clamped. -1 when there is none past the first row.
    static int LaterChapter(CHandbuchDlg& page)
    {
        CNewListCtrl2& list = *page.GetChapterList();
        const CPdfViewer2& viewer = page.m_Viewer;
        for (int nRow = list.GetItemCount() - 1; nRow > 0; --nRow) {
            const int nPage = static_cast<int>(list.GetItemData(nRow));
            if (nPage > 1 && (nPage - 1) * viewer.GetPagePitch() <= viewer.GetScrollRange())
                return nRow;
        }
        return -1;
    }

    bool Report(CMainFrame* pFrame) override
    {
        PaintAll(pFrame);
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pStart = pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
        auto* pTabs = pStart != nullptr ? dynamic_cast<CMyTabCtrl*>(pStart->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
        CMetroBarCtrl* pItems = pChildFrame != nullptr ? pChildFrame->m_pMetroItems : nullptr;
        if (pTabs == nullptr || pItems == nullptr)
            return false;
        layout::PrintTabsAndItems(pFrame, pTabs, pItems);

        pFrame->ShowPage(SHELL_PAGE_MANUAL);
        PaintAll(pFrame);
        auto* pPage = dynamic_cast<CHandbuchDlg*>(pChildFrame->GetPage());
        if (pPage == nullptr || pPage->m_Viewer.GetPageCount() == 0) {
            std::fprintf(stderr, "the manual page shows no manual\n");
            return false;
        }
        PrintRect("output", InWindow(pFrame, pItems, pItems->GetItem(ID_OUTPUT_MENU).rcItem));
        const int nRow = LaterChapter(*pPage);
        if (nRow < 0) {
            std::fprintf(stderr, "no later chapter comes to the top\n");
            return false;
        }
        CNewListCtrl2& list = *pPage->GetChapterList();
        CRect rcRow;
        list.GetItemRect(nRow, &rcRow, LVIR_LABEL);
        const CPoint point = InWindow(pFrame, &list, rcRow.CenterPoint());
        std::printf("row %d %d %ld %ld\n", nRow, static_cast<int>(list.GetItemData(nRow)), long(point.x), long(point.y));
        CRect rcViewer;
        pPage->m_Viewer.GetClientRect(&rcViewer);
        PrintRect("viewer", InWindow(pFrame, &pPage->m_Viewer, rcViewer));
        std::printf("pages %d\n", pPage->m_Viewer.GetPageCount());

        platform::user::script::double_click(list.m_hWnd, rcRow.CenterPoint());
        layout::RunScript();
        const bool bRendered = RenderParked(pFrame, "../manual-jump.png");
        std::fflush(stdout);
        return bRendered;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return layout::LayoutMain<CManualLayout>(argc, argv);
}
