#include "tests/e2e/layout_app.h"

#include <cstdio>

#include "tests/support/headless/headless_render.h"

namespace layout {

void PrintRect(const std::string& strName, const CRect& rc)
{
    std::printf("%s %ld %ld %ld %ld\n", strName.c_str(), long(rc.left), long(rc.top), long(rc.right), long(rc.bottom));
}

CRect InWindow(CWnd* pTarget, CWnd* pWnd, CRect rc)
{
    pWnd->ClientToScreen(&rc);
    pTarget->ScreenToClient(&rc);
    return rc;
}

CPoint InWindow(CWnd* pTarget, CWnd* pWnd, CPoint point)
{
    pWnd->ClientToScreen(&point);
    pTarget->ScreenToClient(&point);
    return point;
}

BOOL CLayoutApp::InitInstance()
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
    m_bReported = Report(pFrame);
    std::fflush(stdout);
    pFrame->DestroyWindow();
    return FALSE;
}

void CLayoutApp::PaintAll(CMainFrame* pFrame)
{
    OnIdle(0);
    // The tab header places its tabs when it draws.
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::user::paint_and_present();
}

int RunLayoutApp(CLayoutApp& app)
{
    char szProgram[] = "scrivlo";
    char* apszArgs[] = {szProgram, nullptr};
    AfxWinMain(1, apszArgs);
    return app.Reported() ? 0 : 1;
}

} // namespace layout
