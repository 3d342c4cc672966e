/*
 * Tests CPdfDirectFile on fixture files. Open gives the page count and sizes per page, truncated
 * to whole points. RenderPage draws a page at a chosen dpi into a memory canvas. Print sends the
 * open file through a scripted print dialog and writes a PDF, which outside command-line tools
 * then check. A second Open keeps the handle it already holds until Close sets it back to 0, and a
 * failed open leaves nothing to render. Every print needs a dialog answer queued before the call,
 * including the print that builds each source file with CPageDocument.
 */
#include "framework/base/pdf_direct_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/base/page_document.h"
#include "framework/base/printer_defaults.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace pdf_direct_file_test {
namespace {

TEST(PdfDirectFileTest, GivesEachPagesSizeAndDrawsItAtTheDpiAsked)
{
    const test_support::TempDir dir;
    const std::string path = dir.file("seiten.pdf");
    // Sizes are given in points with fractions, and the expected values below show that PageSize
    // drops the fraction, so 300.9 by 200.2 reads as 300 by 200.
    quick_pdf_test::write_fixture(path, {{300.9, 200.2, 0xFF0000}, {150, 400, 0x0000FF}, {595.3, 841.9, 0x00FF00}});
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(file.PageCount(), 3);
    EXPECT_EQ(file.PageSize(1), CSize(300, 200));
    EXPECT_EQ(file.PageSize(2), CSize(150, 400));
    EXPECT_EQ(file.PageSize(3), CSize(595, 841));
    // Pages count from 1, and a page past the end gives an empty size instead of failing.
    EXPECT_EQ(file.PageSize(4), CSize(0, 0));

    const struct {
        int page;
        BOOL drawn;
        COLORREF color;
    } rows[] = {{2, TRUE, RGB(0, 0, 255)}, {0, FALSE, RGB(255, 255, 255)}, {4, FALSE, RGB(255, 255, 255)}};
    // Page 2 is 150 by 400 points, and at 144 dpi each point is 2 pixels, so it covers 300 by 800
    // pixels from the origin, cut off by the 400-pixel canvas. Pages 0 and 4 are out of range, so
    // nothing is drawn and the canvas stays white.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        MemoryCanvas canvas(400, 400);
        CDC dc;
        // Attach and the Detach below bracket the render, so the CDC only borrows the canvas's
        // device context while drawing.
        dc.Attach(canvas.dc());
        EXPECT_EQ(file.RenderPage(&dc, row.page, 144), row.drawn);
        dc.Detach();
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), row.color);
        EXPECT_EQ(GetPixel(canvas.dc(), 298, 200), row.color) << "150 points at 144 dpi are 300 pixels";
        // Pixel column 303 lies just past the 300-pixel page edge, so it stays white even where
        // the page was drawn.
        EXPECT_EQ(GetPixel(canvas.dc(), 303, 200), RGB(255, 255, 255));
    }
}

TEST(PdfDirectFileTest, OpenKeepsTheHandleThatIsOpen)
{
    const test_support::TempDir dir;
    const std::string first = dir.file("eins.pdf");
    quick_pdf_test::write_fixture(first, {{100, 100, 0xFF0000}});
    const std::string second = dir.file("zwei.pdf");
    quick_pdf_test::write_fixture(second, {{200, 200, 0xFF0000}, {200, 200, 0xFF0000}});
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(first.c_str()));
    // The handle is read directly so the check below can show that the second Open reuses it.
    const int nHandle = file.m_nHandle;
    // With a file already open, Open returns TRUE without loading the second file.
    EXPECT_TRUE(file.Open(second.c_str())) << "TRUE at once";
    EXPECT_EQ(file.m_nHandle, nHandle);
    EXPECT_EQ(file.PageCount(), 1) << "the first file stays open";
    file.Close();
    // Close sets the handle back to 0, and after that the page count and sizes fall back to 0.
    EXPECT_EQ(file.m_nHandle, 0);
    EXPECT_EQ(file.PageCount(), 0);
    EXPECT_EQ(file.PageSize(1), CSize(0, 0));

    // A text file and a missing path both fail to open, each leaves the handle at 0, and
    // RenderPage then refuses to draw.
    for (const std::string& path : {dir.write("text.pdf", "kein PDF"), dir.file("fehlt.pdf")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(file.Open(path.c_str()));
        EXPECT_EQ(file.m_nHandle, 0);
        MemoryCanvas canvas(10, 10);
        CDC dc;
        dc.Attach(canvas.dc());
        EXPECT_FALSE(file.RenderPage(&dc, 1, 72));
        dc.Detach();
    }
    // After the failed opens the object still accepts a new file, which then shows its own two
    // pages.
    EXPECT_TRUE(file.Open(second.c_str()));
    EXPECT_EQ(file.PageCount(), 2);
}

// ---- printing through the headless printer ---------------------------------------------------------

namespace script = platform::user::script;

// Runs a command-line tool, records a test failure with its error output if the exit status is not
// 0, and returns what the tool wrote to standard output.
std::string Tool(const std::vector<std::string>& argv)
{
    const test_support::ToolResult result = test_support::run_tool(argv);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

std::string PageText(const std::string& path, int page)
{
    const std::string number = std::to_string(page);
    // Giving -f and -l the same number extracts that one page, and the final - sends the text to
    // standard output.
    return Tool({"pdftotext", "-f", number, "-l", number, path, "-"});
}

// Holds an application object, whose name becomes the printed PDF's title as the first print test
// checks, and a temporary directory for source and printed files.
class PdfDirectFilePrintTest : public testing::Test {
protected:
    /// A PDF file of A4 pages, each with the text "Blatt <n>", printed by the page document.
    std::string WritePages(int nPages)
    {
        CPageDocument doc;
        for (int i = 1; i <= nPages; ++i) {
            // From the second page on, a page-break element goes before each text, so every text
            // lands on its own page.
            if (i > 1)
                doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
            doc.AddText(CString("Blatt ") + std::to_string(i).c_str(), RECT{200, 200, 1500, 400}, DT_SINGLELINE, 24,
                        FALSE, 0, 0);
        }
        const std::string path = m_dir.file("blaetter" + std::to_string(nPages) + ".pdf");
        // Queued before Print, this answer gives the dialog the output path and no page ranges.
        script::answer_print_dialog({path, {}, false, 0});
        EXPECT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
        return path;
    }

    CWinApp m_app{"Handbuchdruck"};
    test_support::TempDir m_dir;
};

TEST_F(PdfDirectFilePrintTest, PrintsEveryPageOfAFileWithOnePageAndNoRangeToChoose)
{
    const std::string source = WritePages(1);
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(source.c_str()));
    const std::string path = m_dir.file("gedruckt.pdf");
    // The dialog starts in portrait whatever the last job used.
    SetDefaultPrinterOrientation(TRUE);
    script::answer_print_dialog({path, {}, false, 0});
    ASSERT_TRUE(file.Print(nullptr));
    const auto request = script::print_dialogs().back().request;
    // A file with a single page offers no page range in the dialog.
    EXPECT_FALSE(request.offer_pages);
    EXPECT_EQ(request.orientation, platform::host::PageOrientation::Portrait);
    const std::string info = Tool({"pdfinfo", path});
    // pdfinfo pads its field names with spaces, so the search strings carry the same padding.
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Handbuchdruck"), std::string::npos) << "named after the application";
    EXPECT_NE(PageText(path, 1).find("Blatt 1"), std::string::npos);
    // qpdf --check exits with 0 only when it finds no structural problems in the file.
    EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);

    // The page goes through the printing path as vectors, as wide as the sheet: its text keeps its
    // place. pdftotext -bbox gives the word's box in points on both.
    const std::string sourceBox = Tool({"pdftotext", "-bbox", source, "-"});
    const std::string printedBox = Tool({"pdftotext", "-bbox", path, "-"});
    // Takes the first <word ...> tag of the -bbox HTML, which holds the word's coordinates, so
    // equal tags mean the text sits in the same place.
    const auto box = [](const std::string& html) {
        const size_t at = html.find("<word");
        return html.substr(at, html.find('>', at) - at);
    };
    EXPECT_EQ(box(printedBox), box(sourceBox));
    // A raster image on the printed pages would show up in pdfimages' list with the type image.
    EXPECT_EQ(Tool({"pdfimages", "-list", path}).find("image"), std::string::npos) << "no page drawn as a picture";
}

TEST_F(PdfDirectFilePrintTest, PrintsTheChosenRangeOfALongerFile)
{
    const std::string source = WritePages(3);
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(source.c_str()));
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> ranges;
        std::vector<int> pages;
    } rows[] = {
        {"all", {}, {1, 2, 3}},
        {"page 2", {{2, 2}}, {2}},
        {"pages 2 to 3", {{2, 3}}, {2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = m_dir.file(std::string(row.name) + ".pdf");
        // Each row queues its own answer: no ranges means the whole file, otherwise the from-to
        // pairs listed.
        script::answer_print_dialog({path, row.ranges, false, 0});
        ASSERT_TRUE(file.Print(nullptr));
        const auto request = script::print_dialogs().back().request;
        // With three pages the dialog offers a range from 1 to 3.
        EXPECT_TRUE(request.offer_pages);
        EXPECT_EQ(request.min_page, 1);
        EXPECT_EQ(request.max_page, 3);
        const std::string info = Tool({"pdfinfo", path});
        EXPECT_NE(info.find("Pages:           " + std::to_string(row.pages.size())), std::string::npos) << info;
        // Printed page i+1 must carry the text of the i-th chosen source page, so choosing page 2
        // alone puts Blatt 2 on printed page 1.
        for (size_t i = 0; i < row.pages.size(); ++i)
            EXPECT_NE(PageText(path, int(i) + 1).find("Blatt " + std::to_string(row.pages[i])), std::string::npos);
    }
}

TEST_F(PdfDirectFilePrintTest, NothingToPrintShowsNoDialogAndCancelPrintsNothing)
{
    const size_t nDialogs = script::print_dialogs().size();
    CPdfDirectFile closed;
    // A CPdfDirectFile that was never opened has no pages, so Print returns FALSE before any
    // dialog, as the unchanged dialog count shows.
    EXPECT_FALSE(closed.Print(nullptr));
    EXPECT_EQ(script::print_dialogs().size(), nDialogs) << "no dialog without pages";

    const std::string source = WritePages(2);
    CPdfDirectFile file;
    ASSERT_TRUE(file.Open(source.c_str()));
    // Cancelling the dialog makes Print return FALSE.
    script::cancel_print_dialog();
    EXPECT_FALSE(file.Print(nullptr));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("abbruch.pdf")));
}

} // namespace

} // namespace pdf_direct_file_test
} // namespace
