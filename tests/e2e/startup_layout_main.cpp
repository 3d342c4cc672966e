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
#include "platform/host/headless/headless_fallback.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/support/headless/headless_render.h"

namespace {

void PrintRect(const std::string& strName, const CRect& rc)
{
    std::printf("%s %ld %ld %ld %ld\n", strName.c_str(), long(rc.left), long(rc.top), long(rc.right), long(rc.bottom));
}

/// The colour the frame shows at a point of its client area, with the point.
void PrintProbe(CWnd* pFrame, const char* pszName, CPoint point)
{
    const COLORREF cr = ProbePixel(pFrame->m_hWnd, point.x, point.y);
    std::printf("probe %s %ld %ld %d %d %d\n", pszName, long(point.x), long(point.y), GetRValue(cr), GetGValue(cr),
                GetBValue(cr));
}

/// A rectangle of a window's client area in the client coordinates of the frame.
CRect InFrame(CWnd* pFrame, CWnd* pWnd, CRect rc)
{
    pWnd->ClientToScreen(&rc);
    pFrame->ScreenToClient(&rc);
    return rc;
}

class CLayoutApp : public CscrivloApp {
public:
    CLayoutApp(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight) {}

    BOOL InitInstance() override
    {
        m_bOnDesktop = TRUE;
        if (!CscrivloApp::InitInstance())
            return FALSE;
        auto* pFrame = static_cast<CMainFrame*>(m_pMainWnd);
        CRect rcWindow;
        CRect rcClient;
        pFrame->GetWindowRect(&rcWindow);
        pFrame->GetClientRect(&rcClient);
        pFrame->SetWindowPos(nullptr, 0, 0, m_nWidth + rcWindow.Width() - rcClient.Width(),
                             m_nHeight + rcWindow.Height() - rcClient.Height(), SWP_NOZORDER | SWP_NOMOVE);
        OnIdle(0);
        // The tab header places its tabs when it draws.
        pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::user::paint_and_present();
        m_bReported = Report(pFrame);
        pFrame->DestroyWindow();
        return FALSE;
    }

    bool Reported() const { return m_bReported; }

private:
    static bool Report(CMainFrame* pFrame)
    {
        CMainChildFrame* pChildFrame = pFrame->GetChildFrame();
        CMainChildDlg* pPage = pChildFrame != nullptr ? pChildFrame->GetPage() : nullptr;
        auto* pTabs = pPage != nullptr ? dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
        CMetroBarCtrl* pItems = pChildFrame != nullptr ? pChildFrame->m_pMetroItems : nullptr;
        if (pTabs == nullptr || pItems == nullptr)
            return false;
        for (int i = 0; i < pTabs->m_nTabCount; ++i)
            PrintRect("tab " + std::to_string(i), InFrame(pFrame, pTabs, pTabs->m_rcTabs[size_t(i)]));
        for (int i = 0; i < pItems->GetItemCount(); ++i) {
            const MetroItem& item = pItems->GetItemAt(i);
            if (item.bCommand && item.bVisible)
                PrintRect("item " + std::to_string(item.nCommand), InFrame(pFrame, pItems, item.rcItem));
        }
        const CRect rcBack = InFrame(pFrame, pItems, pItems->GetItem(ID_PAGE_BACK).rcItem);
        const CRect rcInfo = InFrame(pFrame, pItems, pItems->GetItem(ID_PAGE_INFO).rcItem);
        const CPoint ptBar((rcBack.right + rcInfo.left) / 2, rcBack.CenterPoint().y);
        PrintProbe(pFrame, "captionbar", ptBar);
        CRect rcSideBar;
        pFrame->m_wndSideBar.GetClientRect(&rcSideBar);
        PrintRect("sidebar", InFrame(pFrame, &pFrame->m_wndSideBar, rcSideBar));
        const COLORREF crLine = ThemeColors[THEME_COLOR_FRAME_LINE];
        std::printf("colour %d %d %d %d\n", int(THEME_COLOR_FRAME_LINE), GetRValue(crLine), GetGValue(crLine), GetBValue(crLine));
        std::fflush(stdout);
        return true;
    }

    int m_nWidth;
    int m_nHeight;
    bool m_bReported = false;
};

} // namespace

int main(int argc, char** argv)
{
    const int nWidth = argc == 3 ? atoi(argv[1]) : 0;
    const int nHeight = argc == 3 ? atoi(argv[2]) : 0;
    if (nWidth <= 0 || nHeight <= 0) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    platform::host::use_headless_fallback();
    CLayoutApp app(nWidth, nHeight);
    char szProgram[] = "scrivlo";
    char* apszArgs[] = {szProgram, nullptr};
    AfxWinMain(1, apszArgs);
    return app.Reported() ? 0 : 1;
}
