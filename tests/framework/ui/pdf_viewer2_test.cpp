#include "framework/ui/pdf_viewer2.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/controls/theme_tables.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/ui/pdf_strip_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace pdf_viewer2_test {
namespace {

constexpr UINT kViewerId = 100;
constexpr int kViewerWidth = 260;
constexpr int kViewerHeight = 300;
/// Narrower than the client area, so white shows beside the pages.
constexpr int kMaxPageWidth = 200;
constexpr COLORREF kFrame = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kWheelNotch = 120;

std::string WriteStrip(const test_support::TempDir& dir, const std::string& name, int nPages)
{
    const std::string path = dir.file(name);
    EXPECT_TRUE(WritePdfStripFixture(path, nPages));
    return path;
}

bool IsNear(COLORREF crActual, COLORREF crExpected)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
    return near(GetRValue(crActual), GetRValue(crExpected)) && near(GetGValue(crActual), GetGValue(crExpected)) &&
           near(GetBValue(crActual), GetBValue(crExpected));
}

bool IsDark(COLORREF cr)
{
    return GetRValue(cr) < 0x80 && GetGValue(cr) < 0x80 && GetBValue(cr) < 0x80;
}

/// Counts its draws, to see when a scroll repaints.
class CountingViewer : public CPdfViewer2 {
public:
    int m_nDraws = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nDraws;
        CPdfViewer2::DrawItem(lpDrawItemStruct);
    }
};

TEST(PdfViewer2LayoutTest, FitsPagesToTheClientAndClampsTheScrollPosition)
{
    struct Case {
        const char* name;
        int nPages;
        CSize sizePage;
        int nMaxWidth;
        CSize sizeClient;
        int nScrollPos;
        CPdfViewer2::Layout expected;
    };
    // An A4 page 300 pixels wide is 842 / (595 / 300) = 424.5 pixels high.
    const Case cases[] = {
        {"client narrower than the maximum", 12, {595, 842}, 800, {300, 200}, 0, {300, 424, 12 * 424 - 200, 0}},
        {"client wider than the maximum", 12, {595, 842}, 800, {1000, 500}, 70, {800, 1132, 12 * 1132 - 500, 70}},
        {"maximum as wide as the client", 12, {595, 842}, 300, {300, 200}, 0, {300, 424, 12 * 424 - 200, 0}},
        {"maximum width 0", 12, {595, 842}, 0, {1000, 500}, 0, {1000, 1415, 12 * 1415 - 500, 0}},
        {"negative maximum width", 2, {595, 842}, -5, {250, 100}, 0, {250, 353, 2 * 353 - 100, 0}},
        {"file shorter than the client", 1, {595, 842}, 800, {300, 500}, 100, {300, 424, 0, 0}},
        {"file exactly as high as the client", 1, {595, 842}, 800, {300, 424}, 5, {300, 424, 0, 0}},
        {"position beyond a lowered range", 12, {595, 842}, 800, {300, 200}, 9000, {300, 424, 4888, 4888}},
        {"negative position", 12, {595, 842}, 800, {300, 200}, -3, {300, 424, 4888, 0}},
        {"landscape pages", 3, {842, 595}, 800, {421, 100}, 0, {421, 297, 3 * 297 - 100, 0}},
        {"no file", 0, {0, 0}, 800, {300, 200}, 50, {300, 0, 0, 0}},
        {"pages of no width", 3, {0, 842}, 800, {300, 200}, 0, {300, 0, 0, 0}},
        {"pages of no height", 3, {595, 0}, 800, {300, 200}, 0, {300, 0, 0, 0}},
        {"client of no width", 3, {595, 842}, 800, {0, 200}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPdfViewer2::Layout layout =
            CPdfViewer2::ComputeLayout(c.nPages, c.sizePage, c.nMaxWidth, c.sizeClient, c.nScrollPos);
        EXPECT_EQ(layout.nPageWidthPixels, c.expected.nPageWidthPixels);
        EXPECT_EQ(layout.nPagePitch, c.expected.nPagePitch);
        EXPECT_EQ(layout.nScrollRange, c.expected.nScrollRange);
        EXPECT_EQ(layout.nScrollPos, c.expected.nScrollPos);
    }
}

TEST(PdfViewer2LayoutTest, StartsWithTheThemeFrameColourAndTheDefaults)
{
    const COLORREF crSaved = ThemeColors[THEME_COLOR_DIALOG_LINE];
    ThemeColors[THEME_COLOR_DIALOG_LINE] = RGB(1, 2, 3);
    CPdfViewer2 viewer;
    ThemeColors[THEME_COLOR_DIALOG_LINE] = crSaved;
    EXPECT_EQ(viewer.m_crFrame, RGB(1, 2, 3));
    EXPECT_EQ(viewer.m_nMaxPageWidth, 800);
    EXPECT_FALSE(viewer.m_bSeparatorMode);
    EXPECT_EQ(viewer.m_nScrollPos, 0);
    EXPECT_EQ(viewer.GetPageCount(), 0);
}

class PdfViewer2Test : public ControlSpyTest {
protected:
    static void SetUpTestSuite()
    {
        s_pFiles = new test_support::TempDir;
        s_strTwelvePages = WriteStrip(*s_pFiles, "twelve.pdf", 12);
    }
    static void TearDownTestSuite()
    {
        delete s_pFiles;
        s_pFiles = nullptr;
    }

    void SetUp() override
    {
        ControlSpyTest::SetUp();
        AddItem(kViewerId, "", {0, 0, kViewerWidth, kViewerHeight}, BS_OWNERDRAW | WS_VSCROLL);
        ASSERT_TRUE(viewer.SubclassDlgItem(kViewerId, &parent));
        viewer.m_nMaxPageWidth = kMaxPageWidth;
        viewer.m_crFrame = kFrame;
    }
    void TearDown() override
    {
        viewer.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    void Paint()
    {
        viewer.Invalidate();
        viewer.UpdateWindow();
        Pump();
        platform::user::paint_and_present();
    }
    /// Loads the twelve pages and lays them out.
    void ShowTwelvePages()
    {
        ASSERT_TRUE(viewer.SetFile(s_strTwelvePages.c_str()));
        Paint();
        ASSERT_EQ(viewer.GetPageCount(), 12);
        ASSERT_GT(viewer.GetPagePitch(), 0);
    }
    CRect Client()
    {
        CRect rc;
        viewer.GetClientRect(&rc);
        return rc;
    }
    /// The left edge of the pages in the client area.
    int PageLeft() { return (Client().Width() - viewer.GetPageWidthPixels()) / 2; }
    /// Where page nPage (from 0) starts in the client area at the current scroll position.
    int SlotTop(int nPage) { return nPage * viewer.GetPagePitch() - viewer.m_nScrollPos; }
    /// A point inside page nPage's coloured box, nDown pixels below the slot's top.
    COLORREF ProbePage(int nPage, int nDown)
    {
        return Probe(PageLeft() + viewer.GetPageWidthPixels() / 2, SlotTop(nPage) + nDown);
    }
    void Scroll(UINT nCode, UINT nPos = 0) { viewer.SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, nPos)); }
    void Wheel(int nDelta) { viewer.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, nDelta), 0); }

    static test_support::TempDir* s_pFiles;
    static std::string s_strTwelvePages;
    CountingViewer viewer;
};

test_support::TempDir* PdfViewer2Test::s_pFiles = nullptr;
std::string PdfViewer2Test::s_strTwelvePages;

TEST_F(PdfViewer2Test, LaysOutFromTheFirstPageAndTheClientArea)
{
    ShowTwelvePages();
    const CPdfViewer2::Layout expected =
        CPdfViewer2::ComputeLayout(12, {PDF_STRIP_PAGE_WIDTH, PDF_STRIP_PAGE_HEIGHT}, kMaxPageWidth, Client().Size(), 0);
    EXPECT_EQ(viewer.GetPageWidthPixels(), kMaxPageWidth);
    EXPECT_EQ(viewer.GetPagePitch(), expected.nPagePitch);
    EXPECT_EQ(viewer.GetScrollRange(), expected.nScrollRange);
    EXPECT_EQ(viewer.GetScrollLimit(SB_VERT), expected.nScrollRange);
}

TEST_F(PdfViewer2Test, DrawsEachVisiblePageInItsSlotWithItsLabel)
{
    ShowTwelvePages();
    const int nPitch = viewer.GetPagePitch();
    ASSERT_TRUE(viewer.ScrollTo(nPitch / 2)); // page 0's lower half and page 1's top
    EXPECT_TRUE(IsNear(ProbePage(0, nPitch * 3 / 4), PdfStripPageColor(0)));
    EXPECT_TRUE(IsNear(ProbePage(1, nPitch / 4), PdfStripPageColor(1)));
    EXPECT_EQ(Probe(PageLeft() / 2, 50), kWhite); // beside the pages
    EXPECT_EQ(Probe(PageLeft() + viewer.GetPageWidthPixels() + 5, 50), kWhite);
    RenderToPng(parent.m_hWnd, test_support::artifact_path("pdf-viewer2.png").c_str());

    // The label "Seite 2" stands in the slot's top right corner, right-aligned 10 pixels from the
    // page's right edge, and nowhere left of it.
    const auto canvas = DrawnCanvas(viewer, 0);
    const int nTop = SlotTop(1);
    const int nRight = PageLeft() + viewer.GetPageWidthPixels() - 10;
    int nDark = 0;
    int nRightmost = 0;
    for (int y = nTop + 10; y < nTop + 30; ++y) {
        for (int x = PageLeft(); x < PageLeft() + viewer.GetPageWidthPixels(); ++x) {
            if (IsDark(GetPixel(canvas->dc(), x, y))) {
                ++nDark;
                nRightmost = std::max(nRightmost, x);
            }
        }
    }
    EXPECT_GT(nDark, 20);
    EXPECT_LT(nRightmost, nRight);
    EXPECT_GT(nRightmost, nRight - 4);
}

TEST_F(PdfViewer2Test, EndsEachSlotWithAFrameOrASeparatorLine)
{
    struct Case {
        const char* name;
        BOOL bSeparator;
        COLORREF crLeftEdge;
        COLORREF crFrameBottom;
        COLORREF crLastRow;
    };
    const Case cases[] = {
        {"frame", FALSE, kFrame, kFrame, kWhite},
        {"separator", TRUE, kWhite, kWhite, kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.m_bSeparatorMode = c.bSeparator;
        ShowTwelvePages();
        const int nPitch = viewer.GetPagePitch();
        const int x = PageLeft();
        const int xMiddle = x + viewer.GetPageWidthPixels() / 2;
        EXPECT_EQ(Probe(x, nPitch / 2), c.crLeftEdge);
        EXPECT_EQ(Probe(xMiddle, nPitch - 9), c.crFrameBottom);
        EXPECT_EQ(Probe(xMiddle, nPitch - 1), c.crLastRow);
        EXPECT_EQ(Probe(xMiddle, nPitch), kWhite); // the next slot's top
    }
}

TEST_F(PdfViewer2Test, ScrollsByLinePageThumbAndWheelWithinTheRange)
{
    ShowTwelvePages();
    const int nRange = viewer.GetScrollRange();
    ASSERT_LT(nRange, 0x10000);
    struct Case {
        const char* name;
        int nFrom;
        UINT nCode; ///< a WM_VSCROLL code, or WM_MOUSEWHEEL
        int nArgument;
        int nTo;
    };
    const Case cases[] = {
        {"line down", 0, SB_LINEDOWN, 0, 10},
        {"line up", 25, SB_LINEUP, 0, 15},
        {"page down", 0, SB_PAGEDOWN, 0, 30},
        {"page up", 100, SB_PAGEUP, 0, 70},
        {"thumb track", 0, SB_THUMBTRACK, 777, 777},
        {"thumb position", 5, SB_THUMBPOSITION, 1234, 1234},
        {"three notches down", 0, WM_MOUSEWHEEL, -3 * kWheelNotch, 72},
        {"one notch up", 100, WM_MOUSEWHEEL, kWheelNotch, 76},
        {"line up at the top", 0, SB_LINEUP, 0, 0},
        {"page up near the top", 20, SB_PAGEUP, 0, 0},
        {"wheel up at the top", 0, WM_MOUSEWHEEL, kWheelNotch, 0},
        {"line down at the end", nRange, SB_LINEDOWN, 0, nRange},
        {"page down near the end", nRange - 5, SB_PAGEDOWN, 0, nRange},
        {"wheel down at the end", nRange, WM_MOUSEWHEEL, -kWheelNotch, nRange},
        {"thumb beyond the end", 0, SB_THUMBTRACK, static_cast<int>(nRange + 40), nRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.ScrollTo(c.nFrom);
        Paint();
        const int nDraws = viewer.m_nDraws;
        if (c.nCode == WM_MOUSEWHEEL)
            Wheel(c.nArgument);
        else
            Scroll(c.nCode, static_cast<UINT>(c.nArgument));
        Pump();
        EXPECT_EQ(viewer.m_nScrollPos, c.nTo);
        EXPECT_EQ(viewer.GetScrollPos(SB_VERT), c.nTo);
        // A move at the limit changes nothing, not even the picture.
        EXPECT_EQ(viewer.m_nDraws > nDraws, c.nTo != c.nFrom);
    }
    // What shows follows: page 1 starts where the position puts it.
    viewer.ScrollTo(viewer.GetPagePitch() + 100);
    EXPECT_TRUE(IsNear(ProbePage(1, 150), PdfStripPageColor(1)));
    EXPECT_TRUE(IsNear(ProbePage(2, 50), PdfStripPageColor(2)));
}

TEST_F(PdfViewer2Test, DraggingTheThumbReachesPositionsBeyondSixteenBits)
{
    // A long file scrolls further than the 16 bits a thumb message carries.
    const std::string strPath = WriteStrip(*s_pFiles, "long.pdf", 200);
    viewer.m_nMaxPageWidth = 0;
    ASSERT_TRUE(viewer.SetFile(strPath.c_str()));
    Paint();
    ASSERT_GT(viewer.GetScrollRange(), 0xFFFF);
    const int xBar = Client().right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int nArrow = GetSystemMetrics(SM_CYVSCROLL);
    CPoint ptGrab(xBar, nArrow + 2);         // the thumb, at the top of its track
    CPoint ptEnd(xBar, kViewerHeight + 40); // beyond the track: the thumb stops at its end
    viewer.ClientToScreen(&ptGrab);
    viewer.ClientToScreen(&ptEnd);
    auto& host = platform::user::headless_host();
    bool bFinished = false;
    platform::user::script::then([&] { host.press_button({ptGrab.x, ptGrab.y}); });
    platform::user::script::then([&] { host.move_mouse({ptEnd.x, ptEnd.y}); });
    platform::user::script::then([&] { host.release_button({ptEnd.x, ptEnd.y}); });
    platform::user::script::then([&] { bFinished = true; });
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return bFinished; }, "thumb drag"));
    EXPECT_EQ(viewer.m_nScrollPos, viewer.GetScrollRange());
    EXPECT_EQ(viewer.GetScrollPos(SB_VERT), viewer.GetScrollRange());
    // The last page shows at the bottom.
    EXPECT_TRUE(IsNear(Probe(Client().Width() / 2, Client().Height() - viewer.GetPagePitch() / 2), PdfStripPageColor(199)));
}

TEST_F(PdfViewer2Test, AResizeLaysOutAgainAndKeepsThePositionInTheNewRange)
{
    ShowTwelvePages();
    viewer.ScrollTo(viewer.GetScrollRange());
    const int nOldRange = viewer.GetScrollRange();
    // Narrower than the maximum page width: the pages follow the client width and the strip is
    // shorter.
    viewer.SetWindowPos(nullptr, 0, 0, kMaxPageWidth - 50, kViewerHeight, SWP_NOMOVE | SWP_NOZORDER);
    Paint();
    EXPECT_EQ(viewer.GetPageWidthPixels(), Client().Width());
    EXPECT_LT(viewer.GetScrollRange(), nOldRange);
    EXPECT_EQ(viewer.m_nScrollPos, viewer.GetScrollRange());
    EXPECT_EQ(viewer.GetScrollLimit(SB_VERT), viewer.GetScrollRange());
    EXPECT_EQ(viewer.GetScrollPos(SB_VERT), viewer.GetScrollRange());
    // The last page fills the bottom of the client area, in the new size.
    EXPECT_TRUE(IsNear(Probe(Client().Width() / 2, Client().Height() - viewer.GetPagePitch() / 2), PdfStripPageColor(11)));
}

TEST_F(PdfViewer2Test, AFileThatDoesNotLoadLeavesTheStripWhiteAndStill)
{
    for (const std::string& path : {s_pFiles->file("missing.pdf"), s_pFiles->write("text.pdf", "not a PDF\n")}) {
        SCOPED_TRACE(path);
        viewer.m_nScrollPos = 40;
        EXPECT_FALSE(viewer.SetFile(path.c_str()));
        Paint();
        EXPECT_EQ(viewer.GetPageCount(), 0);
        EXPECT_EQ(viewer.GetPagePitch(), 0);
        EXPECT_EQ(viewer.GetScrollRange(), 0);
        for (const POINT pt : {POINT {5, 5}, POINT {Client().Width() / 2, 100}, POINT {Client().Width() - 2, 298}})
            EXPECT_EQ(Probe(pt.x, pt.y), kWhite) << pt.x << "," << pt.y;
        const int nDraws = viewer.m_nDraws;
        Wheel(-kWheelNotch);
        Scroll(SB_PAGEDOWN);
        Pump();
        EXPECT_EQ(viewer.m_nScrollPos, 0);
        EXPECT_EQ(viewer.m_nDraws, nDraws);
        const size_t nDialogs = platform::user::script::print_dialogs().size();
        viewer.PrintFile(); // no dialog, no job
        EXPECT_EQ(platform::user::script::print_dialogs().size(), nDialogs);
    }
}

TEST_F(PdfViewer2Test, KeepsTheVisiblePagesAndABoundOfOthers)
{
    const std::string strPath = WriteStrip(*s_pFiles, "forty.pdf", 40);
    viewer.m_nMaxPageWidth = 0; // pages as wide as the client are higher than it
    ASSERT_TRUE(viewer.SetFile(strPath.c_str()));
    Paint();
    const int nPitch = viewer.GetPagePitch();
    // At most two slots show at once in a client area lower than a page.
    ASSERT_LT(Client().Height(), nPitch);
    int nMost = 0;
    for (int nPos = 0; nPos <= viewer.GetScrollRange(); nPos += nPitch / 2) {
        viewer.ScrollTo(nPos);
        nMost = std::max(nMost, viewer.GetCachedPageCount());
        ASSERT_LE(viewer.GetCachedPageCount(), 2 + 16) << nPos;
    }
    EXPECT_EQ(nMost, 2 + 16);
    // The first page was dropped on the way down and comes back when it shows again.
    viewer.ScrollTo(0);
    EXPECT_TRUE(IsNear(ProbePage(0, nPitch / 2), PdfStripPageColor(0)));
    EXPECT_LE(viewer.GetCachedPageCount(), 2 + 16);
}

TEST_F(PdfViewer2Test, PrintsEveryPageOfTheFile)
{
    ShowTwelvePages();
    const std::string strJob = s_pFiles->file("job.pdf");
    const size_t nDialogs = platform::user::script::print_dialogs().size();
    platform::user::script::answer_print_dialog({strJob, {}, false, 0});
    viewer.PrintFile();
    ASSERT_EQ(platform::user::script::print_dialogs().size(), nDialogs + 1);
    const test_support::ToolResult info = test_support::run_tool({"pdfinfo", strJob});
    ASSERT_EQ(info.exit_status, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           12\n"), std::string::npos) << info.out;
    const test_support::ToolResult text = test_support::run_tool({"pdftotext", "-f", "3", "-l", "3", strJob, "-"});
    EXPECT_NE(text.out.find("Testseite 3"), std::string::npos) << text.out;
}

// A copy of a small program in a folder of its own, so that its program folder holds exactly what
// the row puts there. It prints whether the library is present, whether a strip on the file shows
// pages, and whether printing it opened the print dialog; with the real library as argument it
// copies it beside itself midway and prints the three again.
TEST(PdfViewer2AbsenceTest, WithoutTheLibraryTheStripStaysWhiteAndDoesNotPrint)
{
    struct Row {
        const char* name;
        const char* beside; ///< the bytes of the libquickpdf.so beside the program; none when null
        bool bRetry;
        const char* printed;
    };
    const Row rows[] = {
        {"no library", nullptr, false, "000\n"},
        {"a text file", "not a library\n", false, "000\n"},
        {"copied in midway", nullptr, true, "000 111\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::TempDir dir;
        const std::string pdf = dir.file("strip.pdf");
        ASSERT_TRUE(WritePdfStripFixture(pdf, 2));
        const std::string program = dir.file("pdf_strip_probe");
        std::filesystem::copy_file(PDF_STRIP_PROBE, program);
        if (row.beside != nullptr)
            dir.write("libquickpdf.so", row.beside);
        std::vector<std::string> argv {program, pdf};
        if (row.bRetry)
            argv.push_back(PDF_STRIP_LIBRARY);
        const test_support::ToolResult result = test_support::run_tool(argv);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, row.printed);
    }
}

} // namespace

} // namespace pdf_viewer2_test
} // namespace
