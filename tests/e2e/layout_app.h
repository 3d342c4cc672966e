#pragma once

// What the layout tools share. A layout tool runs the program's own start-up on the headless
// host, in the folder it is started in, with the main window's client area made as large as the
// desktop run's, and prints where the desktop test has to click and what it has to see. The
// window is the same one the desktop shows, so its layout is the same, and the driver never
// guesses a pixel.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shell/main_frame.h"
#include "framework/controls/new_list_ctrl3.h"
#include "app/shell/scrivlo_app.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/mfc/mfc.h"

class CMetroBarCtrl;
class CMyTabCtrl;

namespace layout {

/// One output line: the name, then left, top, right and bottom.
void PrintRect(const std::string& strName, const CRect& rc);
/// The lines "tab N ..." of every tab of the page header and "item ID ..." of every shown command
/// item of the caption bar, in client coordinates of pFrame.
void PrintTabsAndItems(CWnd* pFrame, CMyTabCtrl* pTabs, CMetroBarCtrl* pItems);
/// A rectangle of a window's client area in the client coordinates of another window.
CRect InWindow(CWnd* pTarget, CWnd* pWnd, CRect rc);
/// A point of a window's client area in the client coordinates of another window.
CPoint InWindow(CWnd* pTarget, CWnd* pWnd, CPoint point);
/// The colour of a point of a 24- or 32-bit picture.
COLORREF PixelOf(const CImage& image, int x, int y);
/// Whether a preview pixel is dark enough to be a letter's ink.
BOOL IsInk(COLORREF cr);
/// The first point of rc in the picture, row by row from nFromRow on, whose colour passes the
/// test, printed as "probe NAME X Y R G B"; the result is the first row below that colour's run in
/// its column, rc.bottom when no point passes.
int PrintFirst(const CImage& image, CRect rc, int nFromRow, const char* pszName, BOOL (*pfnTest)(COLORREF));
/// Runs the scripted actions so far.
void RunScript();
/// The point a click ticks a row's check square at. The list draws the square at the row's left
/// edge; the first point there that a scripted click ticks the row at is taken, and the row's
/// mark is put back. Each try goes to another row's height away from the last, so that no two
/// clicks pair into a double click.
BOOL FindCheckPoint(CNewListCtrl3* pList, int nRow, CPoint& point);

class CLayoutApp : public CscrivloApp {
public:
    CLayoutApp(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight) {}

    /// The program's start-up at the asked size, then Report; the window goes before the
    /// message loop would start.
    BOOL InitInstance() override;
    bool Reported() const { return m_bReported; }

protected:
    /// Prints what the test needs; FALSE when a window it needs is missing.
    virtual bool Report(CMainFrame* pFrame) = 0;
    /// Runs the idle update and paints the whole window, as the desktop does before it is seen.
    void PaintAll(CMainFrame* pFrame);
    /// The pointer rests in the main window's bottom-right corner, where the drivers park it.
    void Park(CMainFrame* pFrame);
    /// The main window's picture with the pointer parked and everything painted, as a PNG file.
    bool RenderParked(CMainFrame* pFrame, const std::string& path);

    const int m_nWidth;
    const int m_nHeight;

private:
    bool m_bReported = false;
};

/// Runs the application object as the program's entry does; 0 when it reported, else 1.
int RunLayoutApp(CLayoutApp& app);

/// The entry of a tool called "WIDTH HEIGHT", or "seed" to write its test's base folder with
/// pfnSeed: 2 with a usage line for anything else.
template <class TLayout>
int LayoutMain(int argc, char** argv, int (*pfnSeed)() = nullptr)
{
    platform::host::use_headless_fallback();
    if (pfnSeed != nullptr && argc == 2 && std::strcmp(argv[1], "seed") == 0) {
        CWinApp app("Textverarbeitung");
        return pfnSeed();
    }
    const int nWidth = argc == 3 ? atoi(argv[1]) : 0;
    const int nHeight = argc == 3 ? atoi(argv[2]) : 0;
    if (nWidth <= 0 || nHeight <= 0) {
        std::fprintf(stderr, "usage: %s %sWIDTH HEIGHT\n", argv[0], pfnSeed != nullptr ? "seed | " : "");
        return 2;
    }
    TLayout app(nWidth, nHeight);
    return RunLayoutApp(app);
}

} // namespace layout
