/*
 * Tests CPdfFile, where each object holds one document in the shared QuickPdfApi instance. Open
 * stores the file name and a document number. PageSize reports only page 1, truncated to whole
 * points and turned as displayed. ReadOutline fills a StringIdList with titles and target pages,
 * and RenderPage draws from the device origin at a given dpi. Results are compared with qpdf,
 * pdfinfo and a Python walk over qpdf's JSON. The tests show that reopening removes the old
 * document from the library, that a failed open leaves document 0 and an empty name, and that two
 * objects keep their documents apart.
 */
#include "framework/base/pdf_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/quick_pdf_api.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace pdf_file_test {
namespace {

using quick_pdf_test::FixtureOutline;
using quick_pdf_test::FixturePage;

// Colours are written as 0xRRGGBB for the fixture writer, and the render test expects them back as
// RGB() values.
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kGreen = 0x00FF00;
constexpr unsigned kBlue = 0x0000FF;

/// Three pages of mixed sizes in flat colours with a nested outline: an umlaut and a Greek title,
/// an item to a named destination on page 3 and one to a web address.
std::string WriteMixedFile(const test_support::TempDir& dir)
{
    const std::string path = dir.file("gemischt.pdf");
    // The first number of each outline entry is its depth, so the two entries at depth 1 nest
    // under the first title.
    quick_pdf_test::write_fixture(path, {{300.7, 200.4, kRed}, {595.3, 841.9, kGreen}, {200, 300, kBlue}},
                                  {{0, "\xC3\x9C" "bersicht", "page=1"},
                                   {1, "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "page=2"},
                                   {1, "Ziel", "dest='target'"},
                                   {0, "Netz", "uri='https://example.org/'"}},
                                  3);
    return path;
}

/// The outline by qpdf and Python, flattened depth-first as "title|page" lines, the titles in
/// Windows-1252 with "?" for what it lacks, as the program shows them.
std::string QpdfOutline(const std::string& path)
{
    // qpdf --json=2, limited to the outlines key, prints the outline tree that the Python script
    // reads from standard input.
    const test_support::ToolResult json = test_support::run_tool({"qpdf", "--json=2", "--json-key=outlines", path});
    EXPECT_EQ(json.exit_status, 0) << json.err;
    // The script prints each item before its kids. destpageposfrom1 is missing or null for the
    // web-address item, which therefore prints page 0. errors='replace' turns characters that
    // cp1252 lacks into ?.
    const test_support::ToolResult flat = test_support::run_tool(
        {"python3", "-c",
         "import json, sys\n"
         "def walk(items):\n"
         "    for item in items:\n"
         "        line = '%s|%d\\n' % (item['title'], item.get('destpageposfrom1') or 0)\n"
         "        sys.stdout.buffer.write(line.encode('cp1252', errors='replace'))\n"
         "        walk(item['kids'])\n"
         "walk(json.load(sys.stdin)['outlines'])\n"},
        json.out);
    EXPECT_EQ(flat.exit_status, 0) << flat.err;
    return flat.out;
}

// Writes a StringIdList as title|id lines in the same form as QpdfOutline, pairing m_Strings and
// m_Ids by index.
std::string Lines(const StringIdList& list)
{
    std::string lines;
    for (int i = 0; i < list.GetCount(); ++i)
        lines += std::string(list.m_Strings.GetAt(i).GetString()) + "|" + std::to_string(list.m_Ids.GetAt(i)) + "\n";
    return lines;
}

TEST(PdfFileTest, ReadsTheFirstPagesSizeAndTheOutlineInTheAnsiCodePage)
{
    const test_support::TempDir dir;
    const std::string path = WriteMixedFile(dir);
    CPdfFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_STREQ(file.m_strFileName, path.c_str());
    EXPECT_EQ(file.PageCount(), 3);
    // Always page 1, truncated.
    EXPECT_EQ(file.PageSize(), CSize(300, 200));

    StringIdList outline;
    // A stale entry added first must be gone after reading, as the count of 4 shows.
    outline.Add("alt", 7);
    ASSERT_EQ(file.ReadOutline(outline), 4);
    EXPECT_EQ(outline.m_Ids.GetCount(), 4);
    EXPECT_EQ(Lines(outline), QpdfOutline(path));
    // The Greek title has no character in Windows-1252, so it reads as question marks, and the web
    // item reads as page 0.
    EXPECT_EQ(Lines(outline), "\xDC" "bersicht|1\n??????|2\nZiel|3\nNetz|0\n");

    // A file without an outline empties the lists.
    const std::string plain = dir.file("ohne.pdf");
    quick_pdf_test::write_fixture(plain, {{100, 100, kRed}});
    // The same object is reopened with a file that has no outline.
    ASSERT_TRUE(file.Open(plain.c_str()));
    EXPECT_EQ(file.ReadOutline(outline), 0);
    EXPECT_EQ(outline.m_Strings.GetCount(), 0);
    EXPECT_EQ(outline.m_Ids.GetCount(), 0);
}

TEST(PdfFileTest, ARotatedFirstPageReportsItsSizeAsDisplayed)
{
    const test_support::TempDir dir;
    const std::string upright = dir.file("hoch.pdf");
    quick_pdf_test::write_fixture(upright, {{200, 500, kRed}, {300, 400, kBlue}});
    const std::string turned = dir.file("quer.pdf");
    // qpdf --rotate=+90:1 turns only page 1, and pdfinfo confirms the rotation before the size is
    // read.
    ASSERT_EQ(test_support::run_tool({"qpdf", "--rotate=+90:1", upright, turned}).exit_status, 0);
    const test_support::ToolResult info = test_support::run_tool({"pdfinfo", turned});
    ASSERT_NE(info.out.find("Page rot:        90"), std::string::npos) << info.out;
    CPdfFile file;
    ASSERT_TRUE(file.Open(turned.c_str()));
    // A 200 by 500 page turned by 90 degrees shows as 500 by 200, so width and height swap.
    EXPECT_EQ(file.PageSize(), CSize(500, 200));
}

TEST(PdfFileTest, OpeningAgainRemovesTheFirstDocumentAndAFailedOpenLeavesNothing)
{
    const test_support::TempDir dir;
    const std::string first = dir.file("eins.pdf");
    quick_pdf_test::write_fixture(first, {{100, 100, kRed}});
    const std::string second = dir.file("zwei.pdf");
    quick_pdf_test::write_fixture(second, {{200, 100, kBlue}, {200, 100, kBlue}});
    const std::string encrypted = dir.file("geschuetzt.pdf");
    // Encrypts the first file with a user password, an owner password and 256-bit keys, and Open
    // is expected to fail on the result below.
    ASSERT_EQ(test_support::run_tool({"qpdf", "--encrypt", "geheim", "besitzer", "256", "--", first, encrypted}).exit_status, 0);
    const std::string whole = test_support::read_file(second);
    // Keeping only the first half of a valid file drops its end, where PDF keeps the
    // cross-reference data and trailer.
    const std::string truncated = dir.write("abgeschnitten.pdf", whole.substr(0, whole.size() / 2));
    const std::string text = dir.write("text.pdf", "Dies ist kein PDF.\n");

    // The library singleton is queried directly: DPLSelectDocument returning 0 shows that a number
    // no longer names a loaded document.
    QuickPdfApi& api = QuickPdfApi::Instance();
    CPdfFile file;
    ASSERT_TRUE(file.Open(first.c_str()));
    const int nFirst = file.m_nDocument;
    ASSERT_TRUE(file.Open(second.c_str()));
    // Opening again gives a new document number, and the check below shows the old one was
    // removed.
    EXPECT_NE(file.m_nDocument, nFirst);
    EXPECT_EQ(api.DPLSelectDocument(api.m_nInstance, nFirst), 0) << "the first document is gone";
    EXPECT_EQ(file.PageSize(), CSize(200, 100));

    for (const std::string& path : {encrypted, truncated, text, dir.file("fehlt.pdf")}) {
        SCOPED_TRACE(path);
        // Each case starts with the two-page file loaded, so the failed open must remove that file
        // as well.
        ASSERT_TRUE(file.Open(second.c_str()));
        const int nLoaded = file.m_nDocument;
        EXPECT_FALSE(file.Open(path.c_str()));
        EXPECT_EQ(file.m_nDocument, 0);
        EXPECT_TRUE(file.m_strFileName.IsEmpty());
        EXPECT_EQ(api.DPLSelectDocument(api.m_nInstance, nLoaded), 0) << "the loaded one was removed first";
        // Every query on the emptied object then returns zero, an empty result or FALSE.
        EXPECT_EQ(file.PageSize(), CSize(0, 0));
        EXPECT_EQ(file.PageCount(), 0);
        StringIdList outline;
        EXPECT_EQ(file.ReadOutline(outline), 0);
        MemoryCanvas canvas(10, 10);
        CDC dc;
        dc.Attach(canvas.dc());
        EXPECT_FALSE(file.RenderPage(&dc, 1, 72));
        dc.Detach();
    }
}

TEST(PdfFileTest, TwoFilesOpenAtOnceEachAnswerForItself)
{
    const test_support::TempDir dir;
    const std::string small = dir.file("klein.pdf");
    quick_pdf_test::write_fixture(small, {{100, 150, kRed}});
    const std::string large = dir.file("gross.pdf");
    quick_pdf_test::write_fixture(large, {{400, 300, kBlue}, {400, 300, kBlue}});
    // Both objects use the one library instance, yet each call answers for its own document, and
    // closing one leaves the other usable.
    CPdfFile first;
    CPdfFile second;
    ASSERT_TRUE(first.Open(small.c_str()));
    ASSERT_TRUE(second.Open(large.c_str()));
    EXPECT_EQ(first.PageSize(), CSize(100, 150));
    EXPECT_EQ(first.PageCount(), 1);
    EXPECT_EQ(second.PageCount(), 2);
    first.Close();
    EXPECT_EQ(first.m_nDocument, 0);
    EXPECT_TRUE(first.m_strFileName.IsEmpty());
    EXPECT_EQ(second.PageSize(), CSize(400, 300));
}

TEST(PdfFileTest, RendersAPageAtTheOriginWithinTheClip)
{
    const test_support::TempDir dir;
    const std::string path = WriteMixedFile(dir);
    CPdfFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    struct Row {
        const char* name;
        int page;
        int dpi;
        BOOL drawn;
        RECT clip; ///< empty for none
        COLORREF inside;
        POINT probe; ///< a device pixel that the page covers, unless clipped
    };
    // Page 1 at 72 dpi is 300 by 200 pixels, so the probe at 298,198 is just inside. Page 3 is 200
    // by 300 points, which at 150 dpi is 416 by 625 pixels and so covers 410,620. Only the clipped
    // row keeps red off pixel 60,60.
    const Row rows[] = {
        {"page 1 at 72 dpi", 1, 72, TRUE, {}, RGB(255, 0, 0), {298, 198}},
        {"page 3 at 150 dpi", 3, 150, TRUE, {}, RGB(0, 0, 255), {410, 620}},
        {"clipped", 1, 72, TRUE, {0, 0, 50, 50}, RGB(255, 0, 0), {40, 40}},
        {"page 0", 0, 72, FALSE, {}, RGB(255, 255, 255), {10, 10}},
        {"page past the end", 4, 72, FALSE, {}, RGB(255, 255, 255), {10, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryCanvas canvas(700, 700);
        CDC dc;
        dc.Attach(canvas.dc());
        // A clip rectangle whose right edge is 0 stands for no clip.
        if (row.clip.right > 0)
            dc.IntersectClipRect(&row.clip);
        EXPECT_EQ(file.RenderPage(&dc, row.page, row.dpi), row.drawn);
        // GetPixel reads only inside the clip.
        dc.SelectClipRgn(nullptr);
        dc.Detach();
        EXPECT_EQ(GetPixel(canvas.dc(), row.probe.x, row.probe.y), row.inside);
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), row.inside) << "the page starts at the origin";
        // Integer division, as in 200*150/72 = 416 for page 3; the pixel 3 columns past that edge
        // must stay white.
        const int pageWidth = row.page == 3 ? 200 * row.dpi / 72 : 300 * row.dpi / 72;
        EXPECT_EQ(GetPixel(canvas.dc(), pageWidth + 3, 1), RGB(255, 255, 255)) << "and is as wide as the dpi make it";
        if (row.clip.right > 0) {
            EXPECT_EQ(GetPixel(canvas.dc(), 60, 60), RGB(255, 255, 255)) << "nothing past the clip";
        }
    }
}

} // namespace

} // namespace pdf_file_test
} // namespace
