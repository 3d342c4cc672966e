// Where the program's main window puts what a user clicks, for the driver that works the program
// on the desktop: the program's own start-up on the headless host, in the folder it is started
// in, with the main window's client area made as large as the desktop run's. The window is the
// same one the desktop shows, so its layout is the same, and the driver never guesses a pixel.
//
//   startup_layout WIDTH HEIGHT
//
// Its standard output, one line each, in client coordinates of the main window:
//
//   tab N L T R B       tab N of the page header
//   item ID L T R B     the caption bar's item of command ID
//   sidebar L T R B     the side bar
//   colour N R G B      theme colour N
//   probe NAME X Y R G B   the colour the window shows at a point: "captionbar" between the
//                       caption bar's items
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell/main_frame.h"
#include "app/shell/scrivlo_app.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/theme_tables.h"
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

/// The colour the frame shows at a point of its client area, with the point.
void PrintProbe(CWnd* pFrame, const char* pszName, CPoint point)
{
    const COLORREF cr = ProbePixel(pFrame->m_hWnd, point.x, point.y);
    std::printf("probe %s %ld %ld %d %d %d\n", pszName, long(point.x), long(point.y), GetRValue(cr), GetGValue(cr),
                GetBValue(cr));
}

class CStartupLayout : public layout::CLayoutApp {
public:
    using CLayoutApp::CLayoutApp;

private:
    bool Report(CMainFrame* pFrame) override
    {
        PaintAll(pFrame);
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pPage = pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
        auto* pTabs = pPage != nullptr ? dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
        CMetroBarCtrl* pItems = pChildFrame != nullptr ? pChildFrame->m_pMetroItems : nullptr;
        if (pTabs == nullptr || pItems == nullptr)
            return false;
        layout::PrintTabsAndItems(pFrame, pTabs, pItems);
        const CRect rcBack = InWindow(pFrame, pItems, pItems->GetItem(ID_PAGE_BACK).rcItem);
        const CRect rcInfo = InWindow(pFrame, pItems, pItems->GetItem(ID_PAGE_INFO).rcItem);
        const CPoint ptBar((rcBack.right + rcInfo.left) / 2, rcBack.CenterPoint().y);
        PrintProbe(pFrame, "captionbar", ptBar);
        CRect rcSideBar;
        pFrame->m_wndSideBar.GetClientRect(&rcSideBar);
        PrintRect("sidebar", InWindow(pFrame, &pFrame->m_wndSideBar, rcSideBar));
        const COLORREF crLine = ThemeColors[THEME_COLOR_FRAME_LINE];
        std::printf("colour %d %d %d %d\n", int(THEME_COLOR_FRAME_LINE), GetRValue(crLine), GetGValue(crLine), GetBValue(crLine));
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return layout::LayoutMain<CStartupLayout>(argc, argv);
}
