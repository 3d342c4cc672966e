/*
 * Helpers shared by the layout tools: printing rectangles in the main window's client coordinates,
 * probing pixels of a rendered picture, and finding scripted click points. CLayoutApp runs the
 * normal start-up, resizes the main frame so its client area has the asked size, calls the
 * subclass's Report, then destroys the window. Report implementations call PaintAll, or
 * RenderParked (which parks the pointer before painting), before they read positions.
 */
#include "tests/e2e/layout_app.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "framework/controls/my_tab_ctrl.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/support/headless/headless_render.h"

namespace layout {

namespace {

/// Preview pixels this dark in every channel count as ink.
constexpr int kInkLimit = 60;

} // namespace

void PrintRect(const std::string& strName, const CRect& rc)
{
    std::printf("%s %ld %ld %ld %ld\n", strName.c_str(), long(rc.left), long(rc.top), long(rc.right), long(rc.bottom));
}

void PrintTabsAndItems(CWnd* pFrame, CMyTabCtrl* pTabs, CMetroBarCtrl* pItems)
{
    // The tab rectangles are only set once the header has drawn, so PaintAll must run before this.
    for (int i = 0; i < pTabs->m_nTabCount; ++i)
        PrintRect("tab " + std::to_string(i), InWindow(pFrame, pTabs, pTabs->m_rcTabs[size_t(i)]));
    for (int i = 0; i < pItems->GetItemCount(); ++i) {
        const MetroItem& item = pItems->GetItemAt(i);
        if (item.bCommand && item.bVisible)
        PrintRect("item " + std::to_string(item.nCommand), InWindow(pFrame, pItems, item.rcItem));
    }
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

COLORREF PixelOf(const CImage& image, int x, int y)
{
    // y times the pitch finds the row, and GetBPP()/8 bytes per pixel finds the column: 4 bytes at
    // 32 bits, 3 bytes at 24 bits.
    const auto* pRow = static_cast<const unsigned char*>(image.GetBits()) + ptrdiff_t(y) * image.GetPitch();
    const unsigned char* pPixel = pRow + ptrdiff_t(x) * (image.GetBPP() / 8);
    // The picture stores blue, green, red in that order, so the bytes are reversed into RGB.
    return RGB(pPixel[2], pPixel[1], pPixel[0]);
}

BOOL IsInk(COLORREF cr)
{
    // For example, (50, 40, 59) is ink, but (50, 40, 60) is not, because every channel must be
    // below 60.
    return GetRValue(cr) < kInkLimit && GetGValue(cr) < kInkLimit && GetBValue(cr) < kInkLimit;
}

int PrintFirst(const CImage& image, CRect rc, int nFromRow, const char* pszName, BOOL (*pfnTest)(COLORREF))
{
    // Clipping rc to the picture keeps PixelOf from reading outside the bits.
    rc.IntersectRect(rc, CRect(0, 0, image.GetWidth(), image.GetHeight()));
    // Starting at nFromRow lets a later call carry on below the run that an earlier call returned.
    for (int y = std::max(int(rc.top), nFromRow); y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF cr = PixelOf(image, x, y);
            if (pfnTest(cr)) {
                std::printf("probe %s %d %d %d %d %d\n", pszName, x, y, GetRValue(cr), GetGValue(cr), GetBValue(cr));
                // This walks down the found column; if rows 10 to 12 pass, the result is 13.
                while (y < rc.bottom && pfnTest(PixelOf(image, x, y)))
                    ++y;
                return y;
            }
        }
    }
    return rc.bottom;
}

void RunScript()
{
    bool bDone = false;
    // The callback is queued behind the scripted actions, so the nested loop ends only after they
    // have all run.
    platform::user::script::then([&bDone] { bDone = true; });
    platform::user::run_nested_loop([&bDone] { return bDone; }, "layout script");
}

BOOL FindCheckPoint(CNewListCtrl3* pList, int nRow, CPoint& point)
{
    namespace script = platform::user::script;
    CRect rcRow;
    pList->GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    const BOOL bBefore = pList->GetCheck(nRow);
    for (int x = rcRow.left; x < rcRow.left + pList->m_nCheckSize; ++x) {
        const CPoint candidate(x + pList->m_nCheckSize / 2, rcRow.CenterPoint().y);
        script::click(pList->m_hWnd, candidate);
        // The pointer moves a row height away, so the next try's click does not pair with this one
        // into a double click.
        script::move_mouse(pList->m_hWnd, CPoint(candidate.x, candidate.y + rcRow.Height()));
        RunScript();
        const BOOL bTicked = pList->GetCheck(nRow) != bBefore;
        // The row's mark is restored whether or not the click ticked it.
        pList->SetCheck(nRow, bBefore);
        if (bTicked) {
            point = candidate;
            return TRUE;
        }
    }
    std::fprintf(stderr, "no point ticks row %d\n", nRow);
    return FALSE;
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
    // The frame's non-client size is added. A window 820 wide with an 800-wide client, asked for
    // 1024, becomes 1044 wide.
    pFrame->SetWindowPos(nullptr, 0, 0, m_nWidth + rcWindow.Width() - rcClient.Width(),
                         m_nHeight + rcWindow.Height() - rcClient.Height(), SWP_NOZORDER | SWP_NOMOVE);
    m_bReported = Report(pFrame);
    std::fflush(stdout);
    // Returning FALSE after destroying the window ends the program before any message loop starts.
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

void CLayoutApp::Park(CMainFrame* pFrame)
{
    platform::user::script::move_mouse(pFrame->m_hWnd, CPoint(m_nWidth - 1, m_nHeight - 1));
    RunScript();
}

bool CLayoutApp::RenderParked(CMainFrame* pFrame, const std::string& path)
{
    // The pointer is parked first, so no hover highlight shows in the picture.
    Park(pFrame);
    PaintAll(pFrame);
    return RenderToPng(pFrame->m_hWnd, path.c_str()) != FALSE;
}

int RunLayoutApp(CLayoutApp& app)
{
    char szProgram[] = "scrivlo";
    char* apszArgs[] = {szProgram, nullptr};
    AfxWinMain(1, apszArgs);
    // Reported is read after AfxWinMain returns, once InitInstance has run.
    return app.Reported() ? 0 : 1;
}

} // namespace layout
