// CTextDocument's rendering: margins per page, stationery per page, page counts and printing
// through the headless printer, whose PDF files poppler's tools and qpdf read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/text_document.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "tests/app/documents/render_fixture.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace text_document_render_test {
namespace {

using render_test::Letter;
using render_test::Lines;
using render_test::SetBody;

/// Preview bitmaps have two pixels per millimetre.
constexpr int kPxPerMm = 2;
// A preview of A4 is therefore 420 x 594 pixels.
constexpr int kWidth = 210 * kPxPerMm;
constexpr int kHeight = 297 * kPxPerMm;

// With -layout pdftotext keeps the text's columns. A page above 0 limits the output to that page
// through -f and -l, and 0 reads every page.
std::string PdfText(const std::string& pdf, int nPage = 0)
{
    std::vector<std::string> argv {"pdftotext", "-layout"};
    if (nPage > 0)
        argv.insert(argv.end(), {"-f", std::to_string(nPage), "-l", std::to_string(nPage)});
    argv.insert(argv.end(), {pdf, "-"});
    const test_support::ToolResult result = test_support::run_tool(argv);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

// Reads the number after "Pages:" in pdfinfo's output (stoi skips the spaces), or -1 when pdfinfo
// writes no such line.
int PdfPages(const std::string& pdf)
{
    const test_support::ToolResult result = test_support::run_tool({"pdfinfo", pdf});
    const size_t at = result.out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(result.out.substr(at + 6));
}

class TextDocumentRenderTest : public render_test::RenderTestBase {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        CStammdaten().SetDefRand(RECT {20, 20, 20, 20});
    }
    void TearDown() override
    {
        // AddText writes into the process's stationery records, so slots 0 to 7 are emptied, and
        // the next test does not inherit letterhead items.
        for (int nSlot = 0; nSlot < 8; ++nSlot)
            GetPapier(nSlot)->ClearItems();
        std::filesystem::remove(static_cast<const char*>(DataFolderFile("data.ini")));
        RenderTestBase::TearDown();
    }

    /// Renders page nPage scaled into a white preview bitmap; returns the page count.
    int Render(CTextDocument& document, int nPage)
    {
        // The DC and the bitmap are deleted and made again on each call, so one test can render
        // many times. The white fill means that only what RenderPages draws counts as ink. The
        // grey 190 page frame is not dark by InkBetween's rule.
        CClientDC screen(Owner());
        m_memory.DeleteDC();
        m_bitmap.DeleteObject();
        m_memory.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
        m_memory.SelectObject(&m_bitmap);
        m_memory.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        return document.RenderPages(&m_memory, nPage, nPage, TRUE, RGB(190, 190, 190), 0, 0, kWidth, kHeight);
    }

    /// Whether a pixel between two heights in millimetres is dark, inside the page frame.
    bool InkBetween(int nTopMm, int nBottomMm)
    {
        // Rows run from nTopMm*2 to nBottomMm*2 and keep 2 px away from every edge. A pixel is
        // dark when R+G+B is below 384. The frame grey sums to 570, so it never counts, while
        // black sums to 0.
        for (int y = std::max(2, nTopMm * kPxPerMm); y < std::min(kHeight - 2, nBottomMm * kPxPerMm); ++y) {
            for (int x = 2; x < kWidth - 2; ++x) {
                const COLORREF c = m_memory.GetPixel(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
                    return true;
            }
        }
        return false;
    }

    /// The first height in millimetres with ink, 297 for none.
    int FirstInkMm()
    {
        // Tests one millimetre band at a time, so the result is accurate to 1 mm.
        for (int nMm = 1; nMm < 297; ++nMm) {
            if (InkBetween(nMm, nMm + 1))
                return nMm;
        }
        return 297;
    }

    static void AddText(int nSlot, const char* pszText, int nYMm, int nPageRule)
    {
        PapierItem item(PAPIER_ITEM_TEXT);
        item.text = pszText;
        item.x = 20;
        item.y = nYMm;
        item.size = 12;
        item.page = nPageRule;
        GetPapier(nSlot)->AddItem(item);
    }

    CDC m_memory;
    CBitmap m_bitmap;
};

// The page index is 0-based. Slot 3 shows its first-page top (60 mm) on page 0 and its
// following-page top (100 mm) after that. A slot above the last acts as slot 0, which here also
// starts 100 mm down on page 2. The first ink must lie within 6 mm below the expected top.
TEST_F(TextDocumentRenderTest, EachPageTakesItsOwnTopMargin)
{
    struct Case {
        const char* name;
        int slot;
        int page;
        int topMm;
    };
    const Case cases[] = {
        {"no stationery: the default margins", -1, 0, 20},
        {"no stationery, page 2", -1, 1, 20},
        {"first page of slot 3", 3, 0, 60},
        {"following page of slot 3", 3, 1, 100},
        {"a slot above the last counts as slot 0", 12, 1, 100},
    };
    CTextDocument document;
    SetBody(document, Letter(Lines(150)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.m_data.m_papier = c.slot;
        // Three pages at the 20 mm default. The deeper stationery margins leave less room on each
        // page, so the same 150 lines take four.
        EXPECT_EQ(Render(document, c.page), c.slot < 0 ? 3 : 4);
        const int nFirstInk = FirstInkMm();
        EXPECT_GE(nFirstInk, c.topMm);
        EXPECT_LE(nFirstInk, c.topMm + 6);
    }
}

// Slot 5 puts "Erste" 10 mm down on the first page and "Folge" 30 mm down on the following pages.
// A page index past the letter's end (4 of a two-page letter) still draws the following-page
// letterhead, but no letter text. The bands 9–17 and 29–37 hold each 12-pt item.
TEST_F(TextDocumentRenderTest, StationeryItemsFollowTheirPageRules)
{
    AddText(5, "Erste", 10, PAPIER_PAGE_FIRST);
    AddText(5, "Folge", 30, PAPIER_PAGE_FOLLOWING);
    CTextDocument document;
    document.m_data.m_papier = 5;
    SetBody(document, Letter("eins\\page zwei\\par "));
    struct Case {
        const char* name;
        int page;
        bool first, following, letter;
    };
    const Case cases[] = {
        {"page 1", 0, true, false, true},
        {"page 2", 1, false, true, true},
        {"page 5 of 2: the letterhead alone", 4, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(document, c.page), 2);
        EXPECT_EQ(InkBetween(9, 17), c.first);
        EXPECT_EQ(InkBetween(29, 37), c.following);
        EXPECT_EQ(InkBetween(60, 297), c.letter);
    }

    // An empty letter is one page with the letterhead.
    SetBody(document, "");
    // The empty body still counts as one page, and rendering it draws the first-page letterhead.
    EXPECT_EQ(document.CountPages(), 1);
    EXPECT_EQ(Render(document, 0), 1);
    EXPECT_TRUE(InkBetween(9, 17));
}

// 150 lines fill three pages at 20 mm margins. Top and bottom margins of 150 mm each (300 mm on a
// 297 mm page) leave no band, yet the text still pages. It starts at 150 mm or below, and no ink
// falls below 174 mm. Without a main window the count is 0.
TEST_F(TextDocumentRenderTest, CountsPagesWithTheBandKeptOpen)
{
    CTextDocument document;
    document.m_data.m_papier = -1;
    SetBody(document, Letter(Lines(150)));
    EXPECT_EQ(document.CountPages(), 3);

    // Margins that leave no band: the text still pages, 20 mm a page.
    CStammdaten().SetDefRand(RECT {20, 150, 20, 150});
    SetBody(document, Letter(Lines(12)));
    const int nPages = document.CountPages();
    EXPECT_GE(nPages, 2);
    EXPECT_LE(nPages, 6);
    Render(document, 0);
    EXPECT_GE(FirstInkMm(), 150);
    EXPECT_FALSE(InkBetween(174, 297));

    m_app.m_pMainWnd = nullptr;
    EXPECT_EQ(document.CountPages(), 0);
}

// Each merge line gives its own letter, with "[Firma]" replaced by the line's name. The chosen
// ranges apply to every letter, and the PDF holds the letters one after the other, each with its
// chosen pages in order.
TEST_F(TextDocumentRenderTest, PrintsEveryMergeLineWithTheChosenPages)
{
    CTextDocument document;
    document.m_data.m_papier = -1;
    SetBody(document, Letter("Seite eins [Firma]\\page Seite zwei [Firma]\\page Seite drei [Firma]\\par "));
    for (const char* pszLine : {"1;Anna", "2;Berta", "3;Clara"})
        document.m_mergeLines.Add(pszLine);
    test_support::TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ranges;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"page 2 of each letter", {{2, 2}}, {"Seite zwei Anna", "Seite zwei Berta", "Seite zwei Clara"}},
        {"pages 1 and 3 of each letter", {{1, 1}, {3, 3}},
         {"Seite eins Anna", "Seite drei Anna", "Seite eins Berta", "Seite drei Berta", "Seite eins Clara",
          "Seite drei Clara"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir.file(std::string(c.name) + ".pdf");
        platform::user::script::answer_print_dialog({pdf, c.ranges, false, 0});
        ASSERT_TRUE(document.Print(Owner()));
        ASSERT_EQ(PdfPages(pdf), int(c.pages.size()));
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_NE(PdfText(pdf, int(i + 1)).find(c.pages[i]), std::string::npos) << c.pages[i];
    }
    const platform::host::PrintDialogRecord shown = platform::user::script::print_dialogs().back();
    // The dialog offers pages 1 to 3, the single letter's page count, not the total of all merged
    // letters.
    EXPECT_EQ(shown.request.min_page, 1);
    EXPECT_EQ(shown.request.max_page, 3);

    platform::user::script::cancel_print_dialog();
    EXPECT_FALSE(document.Print(Owner()));

    // Without a main window nothing can be laid out: the job is cancelled, not sent half done.
    const std::string failed = dir.file("failed.pdf");
    platform::user::script::answer_print_dialog({failed, {}, false, 0});
    // With no main window the job is cancelled: Print returns FALSE and no file is written.
    m_app.m_pMainWnd = nullptr;
    EXPECT_FALSE(document.Print(Owner()));
    EXPECT_FALSE(std::filesystem::exists(failed));
}

TEST_F(TextDocumentRenderTest, PrintedLinesAreDrawnOnce)
{
    CTextDocument document;
    document.m_data.m_papier = -1;
    SetBody(document, Letter(Lines(5)));
    test_support::TempDir dir;
    const std::string pdf = dir.file("lines.pdf");
    platform::user::script::answer_print_dialog({pdf, {}, false, 0});
    ASSERT_TRUE(document.Print(Owner()));
    const std::string qdf = dir.file("lines.qdf");
    // --qdf with object streams disabled writes the content streams uncompressed, so the text-show
    // operators can be counted as plain text.
    ASSERT_EQ(test_support::run_tool({"qpdf", "--qdf", "--object-streams=disable", pdf, qdf}).exit_status, 0);
    const std::string content = test_support::read_file(qdf);
    int nShows = 0;
    for (size_t at = 0; (at = content.find("Tj\n", at)) != std::string::npos; ++at)
        ++nShows;
    for (size_t at = 0; (at = content.find("TJ\n", at)) != std::string::npos; ++at)
        ++nShows;
    // One Tj or TJ per line of the five-line letter, so no line is shown twice.
    EXPECT_EQ(nShows, 5);
}

} // namespace

} // namespace text_document_render_test
} // namespace
