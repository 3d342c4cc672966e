/*
 * Lays documents out into pages with PageFormatter and checks where text lands and where pages
 * start. Several tests print through PdfPages, a 72-dpi PDF context where one logical unit is one
 * point, so a twip value divided by 20 is a word's expected coordinate as pdftotext reads it back.
 * Others call format_range directly on a DC and compare the index it returns, where the next page
 * starts, with positions computed from the document. pdfinfo and qpdf also check the written
 * files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/page_formatter.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "tests/platform/win32/richedit/pdf_pages.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/artifact_path.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace page_layout_test {
namespace {

using platform::richedit::PageFormatter;
using platform::richedit::RichTextDocument;
using richedit_test::PdfWord;

// A4 in twips, and a band between 2.54 cm margins at the top and bottom.
constexpr LONG k_paper_width = 11905;
constexpr LONG k_paper_height = 16837;
// The band runs from 1440 to 15397 twips, 13957 twips high.
constexpr LONG k_band_top = 1440;
constexpr LONG k_band_bottom = k_paper_height - 1440;
// The whole width of the paper, between those margins.
const richedit_test::PageSetup k_a4 { k_paper_width, k_paper_height, 0, 0, k_band_top, k_paper_height - k_band_bottom };

// Reads the RTF with default reader options and makes it the whole content of a fresh document.
RichTextDocument document_from(const std::string& rtf)
{
    RichTextDocument document;
    document.replace_all(platform::richedit::read_rtf(rtf, {}));
    return document;
}

// The band spans the paper's full width between top and bottom. chrg runs from first to the end
// (-1), and the same DC both measures and draws.
FORMATRANGE band(HDC hdc, LONG first, LONG top = k_band_top, LONG bottom = k_band_bottom)
{
    FORMATRANGE range {};
    range.hdc = hdc;
    range.hdcTarget = hdc;
    range.rc = { 0, top, k_paper_width, bottom };
    range.rcPage = { 0, 0, k_paper_width, k_paper_height };
    range.chrg = { first, -1 };
    return range;
}

} // namespace

TEST(PageLayoutTest, IndentsAlignmentAndTabsLandWherePrintedTextIsMeasured)
{
    const RichTextDocument document = document_from(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "\\pard\\li1134\\f0\\fs24 Indented words\\par"
        "\\pard\\qr\\ri566 Rightmost\\par"
        "\\pard\\qc Centred\\par"
        "\\pard\\tx2835 Left\\tab Tabbed\\par"
        "\\pard Before\\page After\\par}");
    const richedit_test::PdfPages pdf(document, k_a4);

    // In points: the indent is 1134 / 20 = 56.7, the right edge (11905 - 566) / 20 = 566.95, the
    // centre 11905 / 40 = 297.6 (half the paper), and the tab stop 2835 / 20 = 141.75.
    EXPECT_NEAR(pdf.word("Indented").x_min, 56.7, 0.5);
    EXPECT_NEAR(pdf.word("Rightmost").x_max, 566.95, 0.5);
    const PdfWord centred = pdf.word("Centred");
    EXPECT_NEAR((centred.x_min + centred.x_max) / 2, k_paper_width / 40.0, 0.5);
    EXPECT_NEAR(pdf.word("Tabbed").x_min, 141.75, 0.5);
    // No text may stand above the band's top, 72 pt.
    EXPECT_GE(pdf.word("Indented").y_min, k_band_top / 20.0);
    EXPECT_EQ(pdf.word("Before").page, 1);
    EXPECT_EQ(pdf.word("After").page, 2);

    // pdfinfo must name the paper A4 and count two pages, the second made by \page; qpdf --check
    // must also accept the file.
    const auto info = test_support::run_tool({ "pdfinfo", pdf.path() });
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Pages:           2"), std::string::npos) << info.out;
    EXPECT_EQ(test_support::run_tool({ "qpdf", "--check", pdf.path() }).exit_status, 0);
}

TEST(PageLayoutTest, LongTextFillsPagesWithinTheBandAndDrawsEachLineOnce)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
    // Each paragraph holds one "Absatz", so counting that word counts the paragraphs drawn.
    for (int i = 0; i < 120; ++i)
        rtf += "Absatz " + std::to_string(i) + " mit etwas Text, der sich \\'fcber die Zeile hinaus zieht und umbricht.\\par ";
    rtf += "}";
    const RichTextDocument document = document_from(rtf);
    const richedit_test::PdfPages pdf(document, k_a4);

    // 120 paragraphs fill more than two pages, and pdfinfo's page count must equal the number of
    // starts page_starts returned.
    ASSERT_GT(pdf.starts.size(), 2u);
    const auto info = test_support::run_tool({ "pdfinfo", pdf.path() });
    EXPECT_NE(info.out.find("Pages:           " + std::to_string(pdf.starts.size())), std::string::npos) << info.out;
    int lines = 0;
    for (const PdfWord& word : pdf.words()) {
        // Every word lies between 72 pt and 769.85 pt (15397 / 20), with 0.01 pt of slack.
        EXPECT_LE(word.y_max, k_band_bottom / 20.0 + 0.01) << word.text;
        EXPECT_GE(word.y_min, k_band_top / 20.0 - 0.01) << word.text;
        lines += word.text == "Absatz" ? 1 : 0;
    }
    EXPECT_EQ(lines, 120);

    // Each line is shown once: as many text-show operators as lines (every paragraph fits one).
    test_support::TempDir folder;
    const std::string expanded = folder.file("expanded.pdf");
    // QDF mode with object streams off writes content streams uncompressed, one operator per line,
    // so Tj and TJ can be counted as plain text.
    ASSERT_EQ(test_support::run_tool({ "qpdf", "--qdf", "--object-streams=disable", pdf.path(), expanded }).exit_status, 0);
    const std::string content = test_support::read_file(expanded);
    std::size_t shows = 0;
    for (const char* show : { "\nTj\n", "\nTJ\n" })
        for (std::size_t at = 0; (at = content.find(show, at)) != std::string::npos; ++at)
            ++shows;
    EXPECT_EQ(shows, 120u);
}

TEST(PageLayoutTest, TableCellsStandInTheirColumnsByTheirAlignment)
{
    // One row for each alignment of the first cell and of the later ones: every cell's word lies in
    // its column, against the column's left edge, right edge or middle by its own alignment, and
    // the first cell is always against its left edge. The first and last cells have a second line
    // (by \line and by \par), which stands in the column as the first does; the middle cell has
    // none, so the last cell's second line passes the middle cell's stop with nothing on it.
    // Padding in twips takes the place of the gap between a cell's edge and its text, and its top
    // and bottom part keeps the rows apart.
    struct CellAlignment {
        const char* word;
        char side; ///< l, c or r
    };
    // Whatever alignment word the first cell carries, its expected side is left.
    const CellAlignment firsts[] = { { "", 'l' }, { "\\ql", 'l' }, { "\\qc", 'l' }, { "\\qr", 'l' } };
    const CellAlignment laters[] = { { "\\ql", 'l' }, { "\\qc", 'c' }, { "\\qr", 'r' } };
    struct Padding {
        const char* name;
        const char* row_words;
        const char* cell_words;
        LONG left, right; ///< between a cell's edges and its text
        LONG rows_apart;  ///< more than without padding
    };
    // The f words set unit 3, twips. Left 170 and right 230 replace the 108 gap, and top 100 plus
    // bottom 140 add 240 twips between rows.
    const char* const padded = "\\clpadfl3\\clpadl170\\clpadfr3\\clpadr230\\clpadft3\\clpadt100\\clpadfb3\\clpadb140";
    // A cell's padding wins over its row's 500. In the last case, the units 0 and 19 are not
    // taken, so the gap falls back to \trgaph's 108 and rows keep their unpadded distance.
    const Padding paddings[] = {
        { "no padding", "", "", 108, 108, 0 },
        { "cell padding in twips", "", padded, 170, 230, 240 },
        { "row padding in twips", "\\trpaddfl3\\trpaddl170\\trpaddfr3\\trpaddr230\\trpaddft3\\trpaddt100\\trpaddfb3\\trpaddb140", "",
          170, 230, 240 },
        { "a cell's padding before the row's", "\\trpaddfl3\\trpaddl500\\trpaddfr3\\trpaddr500", padded, 170, 230, 240 },
        { "padding in other units", "\\trpaddfl0\\trpaddl500", "\\clpadfl0\\clpadl170\\clpadfr19\\clpadr230", 108, 108, 0 },
    };
    // With \trleft-108, the first column runs from -108 to 2500, so unpadded text starts at 0. The
    // second column's unpadded text lies between (2500 + 108) / 20 = 130.4 and (5500 - 108) / 20 =
    // 269.6 points.
    const LONG edges[] = { -108, 2500, 5500, 9000 };
    double unpadded_pitch = 0;
    for (const Padding& padding : paddings) {
        SCOPED_TRACE(padding.name);
        std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
        std::vector<char> sides;
        for (const CellAlignment& first : firsts) {
            for (const CellAlignment& later : laters) {
                // Read before this row's three sides are added, so the rows are r0 to r11 for the
                // four by three combinations.
                const std::string row = "r" + std::to_string(sides.size() / 3);
                rtf += "\\trowd\\trgaph108\\trleft-108" + std::string(padding.row_words);
                for (std::size_t cell = 1; cell < std::size(edges); ++cell)
                    rtf += padding.cell_words + ("\\cellx" + std::to_string(edges[cell]));
                // The first cell's second line comes from \line and the last cell's from \par; the
                // middle cell has one line.
                rtf += "\\pard\\intbl" + std::string(first.word) + " " + row + "c0\\line " + row + "c0b\\cell";
                rtf += "\\pard\\intbl" + std::string(later.word) + " " + row + "c1\\cell";
                rtf += "\\pard\\intbl" + std::string(later.word) + " " + row + "c2\\par\\pard\\intbl" + later.word + " " + row
                       + "c2b\\cell\\row ";
                sides.insert(sides.end(), { first.side, later.side, later.side });
            }
        }
        const RichTextDocument document = document_from(rtf + "}");
        // Each padding case writes its own artefact, numbered by its place in paddings.
        const richedit_test::PdfPages pdf(document, k_a4, "table_cells_" + std::to_string(&padding - paddings) + ".pdf");
        for (std::size_t cell = 0; cell < sides.size(); ++cell) {
            // Cell n's word is r(n / 3)c(n % 3), the order in which the rows were written.
            const std::string text = "r" + std::to_string(cell / 3) + "c" + std::to_string(cell % 3);
            std::vector<std::string> lines{text};
            if (cell % 3 != 1)
                lines.push_back(text + "b");
            const double left = (edges[cell % 3] + padding.left) / 20.0;
            const double right = (edges[cell % 3 + 1] - padding.right) / 20.0;
            for (const std::string& line : lines) {
                SCOPED_TRACE(line);
                const PdfWord word = pdf.word(line);
                EXPECT_GE(word.x_min, left - 0.5);
                EXPECT_LE(word.x_max, right + 0.5);
                if (sides[cell] == 'l')
                    EXPECT_NEAR(word.x_min, left, 1.0);
                else if (sides[cell] == 'r')
                    EXPECT_NEAR(word.x_max, right, 1.0);
                else
                    EXPECT_NEAR((word.x_min + word.x_max) / 2, (left + right) / 2, 1.0);
            }
            if (lines.size() > 1) {
                // A second line must start below the first, within 1 pt.
                EXPECT_GT(pdf.word(lines[1]).y_min, pdf.word(text).y_max - 1.0) << text;
            }
        }
        // The first case sets the unpadded pitch; padded cases must be 240 / 20 = 12 pt further
        // apart.
        const double pitch = pdf.word("r1c0").y_min - pdf.word("r0c0").y_min;
        if (padding.rows_apart == 0 && unpadded_pitch == 0)
            unpadded_pitch = pitch;
        EXPECT_NEAR(pitch, unpadded_pitch + padding.rows_apart / 20.0, 0.1);
    }
}

TEST(PageLayoutTest, FormatRangeAnswersWherePagesStart)
{
    // Every call here passes false, which measures without drawing, so a memory DC serves.
    HDC hdc = CreateCompatibleDC(nullptr);
    struct Case {
        const char* name;
        std::string rtf;
        LONG top, bottom;
        LONG expected; // -1: the document's length
    };
    const std::string picture_group = "{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal1440\\pichgoal20000 "
                                      "28000000010000000100000001001800000000000400000000000000000000000000000000000000ffffff00}";
    // "Eins\page" gives 5: the four letters and one more character. An empty or upside-down band
    // still takes one line, "Eins" and its mark. The picture asks for 20000 twips, more than the
    // band's 13957, yet is placed alone with its mark, so the next page starts at 2.
    const std::vector<Case> cases {
        { "empty document", "{\\rtf1 }", k_band_top, k_band_bottom, 0 },
        { "text that fits", "{\\rtf1 Hallo\\par Welt}", k_band_top, k_band_bottom, -1 },
        { "page break", "{\\rtf1 Eins\\page Zwei}", k_band_top, k_band_bottom, 5 },
        { "empty band still places a line", "{\\rtf1 Eins\\par Zwei}", 2000, 2000, 5 },
        { "negative band still places a line", "{\\rtf1 Eins\\par Zwei}", 3000, 1000, 5 },
        { "picture taller than the band alone", "{\\rtf1 " + picture_group + "\\par Zwei}", k_band_top, k_band_bottom, 2 },
    };
    for (const Case& row : cases) {
        const RichTextDocument document = document_from(row.rtf);
        PageFormatter formatter;
        const LONG answer = formatter.format_range(document, band(hdc, 0, row.top, row.bottom), false);
        EXPECT_EQ(answer, row.expected < 0 ? document.length() : row.expected) << row.name;
    }
    DeleteDC(hdc);
}

TEST(PageLayoutTest, AContinuedParagraphKeepsItsLineBreaks)
{
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += "Wort" + std::to_string(i) + " ";
    // One paragraph of 400 words at 12 pt.
    const RichTextDocument document = document_from("{\\rtf1\\fs24 " + words + "}");
    HDC hdc = CreateCompatibleDC(nullptr);

    // A band of a few lines cuts the paragraph; the whole paragraph laid out at once breaks its
    // lines at the same places the pages start.
    PageFormatter pages;
    std::vector<LONG> starts { 0 };
    // A band 1200 twips high holds a few lines, so the paragraph is cut many times.
    while (starts.back() < document.length())
        starts.push_back(pages.format_range(document, band(hdc, starts.back(), 0, 1200), false));
    PageFormatter lines;
    std::vector<LONG> line_starts { 0 };
    // A 1-twip band still places one line per call, so line_starts collects every line start of
    // the paragraph laid out without cuts.
    while (line_starts.back() < document.length())
        line_starts.push_back(lines.format_range(document, band(hdc, line_starts.back(), 0, 1), false));
    // Each page start must be a line start: resuming mid-paragraph must not break lines elsewhere.
    for (const LONG start : starts)
        EXPECT_NE(std::find(line_starts.begin(), line_starts.end(), start), line_starts.end()) << start;
    EXPECT_GT(starts.size(), 3u);

    // An index inside a line starts a new line there.
    PageFormatter inside;
    // Index 3 lies inside "Wort0". Laying out from there breaks lines afresh, and the next start
    // found is not a line start of the full layout.
    const LONG from_inside = inside.format_range(document, band(hdc, 3, 0, 1), false);
    EXPECT_GT(from_inside, 3);
    EXPECT_EQ(std::find(line_starts.begin(), line_starts.end(), from_inside), line_starts.end());
    DeleteDC(hdc);
}

TEST(PageLayoutTest, PagesDoNotDependOnTheDevice)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}";
    // Indents of 0 to 1999 twips (i * 37 % 2000), alternating fonts and sizes of 9 to 13 pt give
    // many different line breaks.
    for (int i = 0; i < 60; ++i)
        rtf += "\\pard\\li" + std::to_string(i * 37 % 2000) + "\\f" + std::to_string(i % 2) + "\\fs" + std::to_string(18 + i % 9)
               + " Zeile " + std::to_string(i) + " mit Inhalt, der mehrfach umbricht, damit Seiten entstehen.\\par ";
    rtf += "}";
    const RichTextDocument document = document_from(rtf);

    std::vector<std::vector<LONG>> per_device;
    // A 10 by 10 surface is enough, since only page starts are compared.
    for (const int dpi : { 72, 96, 600 }) {
        platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10));
        cairo_t* cr = cairo_create(surface.get());
        platform::gdi::DeviceCaps caps;
        caps.logpixels_x = caps.logpixels_y = dpi;
        HDC hdc = platform::gdi::create_cairo_dc(cr, { 10, 10 }, caps, dpi == 600);
        cairo_destroy(cr);
        per_device.push_back(richedit_test::page_starts(document, hdc, k_a4));
        DeleteDC(hdc);
    }
    EXPECT_GT(per_device[0].size(), 1u);
    // The page starts must be identical at all three resolutions.
    EXPECT_EQ(per_device[0], per_device[1]);
    EXPECT_EQ(per_device[0], per_device[2]);
}

TEST(PageLayoutTest, MeasuringDrawsNothingAndTheScaledPreviewStaysInItsRectangle)
{
    // Text at 48 pt (\fs96), large enough to leave ink in a small preview.
    const RichTextDocument document = document_from("{\\rtf1\\fs96 Vorschau Vorschau Vorschau Vorschau Vorschau\\par}");
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(300, 360, 1, 32, nullptr);
    SelectObject(hdc, bitmap);
    const RECT all { 0, 0, 300, 360 };
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // A page preview: A4 at the DC's resolution fitted into 210 x 297 pixels at (40, 30).
    SetMapMode(hdc, MM_ANISOTROPIC);
    // 793 by 1122 is A4 at 96 pixels per inch, mapped onto the device rectangle 40..250 by
    // 30..327.
    SetWindowExtEx(hdc, 793, 1122, nullptr);
    SetViewportExtEx(hdc, 210, 297, nullptr);
    SetViewportOrgEx(hdc, 40, 30, nullptr);
    // GetPixel takes logical coordinates under the current mapping.
    auto ink = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += GetPixel(hdc, x, y) != RGB(255, 255, 255) ? 1 : 0;
        return count;
    };
    // Counts in device pixels under MM_TEXT at origin 0, then RestoreDC brings the preview mapping
    // back.
    auto device_ink = [&](int left, int top, int right, int bottom) {
        const int saved = SaveDC(hdc);
        SetMapMode(hdc, MM_TEXT);
        SetViewportOrgEx(hdc, 0, 0, nullptr);
        const int count = ink(left, top, right, bottom);
        RestoreDC(hdc, saved);
        return count;
    };

    PageFormatter formatter;
    // The band is the full paper height, so measuring returns the whole length, and the bitmap
    // must stay white.
    EXPECT_EQ(formatter.format_range(document, band(hdc, 0, 0, k_paper_height), false), document.length());
    EXPECT_EQ(device_ink(0, 0, 300, 360), 0);
    // display_band draws the band just measured. Ink must appear inside the preview rectangle and
    // none in the four strips around it.
    ASSERT_TRUE(formatter.display_band());
    EXPECT_GT(device_ink(40, 30, 250, 327), 0);
    EXPECT_EQ(device_ink(0, 0, 300, 30) + device_ink(0, 327, 300, 360) + device_ink(0, 0, 40, 360)
                  + device_ink(250, 0, 300, 360),
              0);
    DeleteDC(hdc);
    DeleteObject(bitmap);
}

TEST(PageLayoutTest, TheLongDocumentKeepsItsPageStarts)
{
    // The page starts of a long document from another program, cut on its own paper and margins,
    // are pinned: making the cutting faster must not move a single page. A change of the rules
    // for where pages start updates the file from the artefact this test writes.
    const std::string rtf = richedit_test::read_fixture("lo_long_handbuch.rtf");
    const RichTextDocument document = document_from(rtf);
    HDC hdc = CreateCompatibleDC(nullptr);
    // Paper and margins come from the file's own page words.
    const std::vector<LONG> starts = richedit_test::page_starts(document, hdc, richedit_test::page_setup_of(rtf));
    DeleteDC(hdc);

    std::istringstream pinned_text(test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/fixtures/long_document_page_starts.txt"));
    std::vector<LONG> pinned;
    for (LONG start = 0; pinned_text >> start;)
        pinned.push_back(start);
    // On any difference, the found starts are written to the artefact, one per line, ready to
    // replace the fixture.
    if (starts != pinned) {
        std::ofstream found(test_support::artifact_path("long_document_page_starts.txt"));
        for (const LONG start : starts)
            found << start << "\n";
    }
    // The count is checked first, so the loop below never reads past either list; failing pages
    // are reported 1-based.
    ASSERT_EQ(starts.size(), pinned.size());
    for (std::size_t page = 0; page < starts.size(); ++page)
        EXPECT_EQ(starts[page], pinned[page]) << "page " << page + 1;
}

TEST(PageLayoutTest, HeadersAndFootersKeepTheirRoomButAreNotShown)
{
    // Every line is exactly 300 twips; the band between 1440-twip margins holds 46 body lines. A
    // header that ends below the top margin starts the body below it, one that fits leaves the
    // margin; a footer likewise.
    const std::string line = "\\pard\\sl-300\\slmult0 h\\par ";
    auto lines = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line;
        return text;
    };
    struct Case {
        const char* name;
        std::string page_words;
        int first_page_lines;
    };
    // \sl-300 with \slmult0 makes each line exactly 300 twips. The band is 16837 - 2 * 1440 =
    // 13957 twips, 46 lines. With \headery720, a four-line header ends at 720 + 1200 = 1920, so
    // the body gets (15397 - 1920) / 300 = 44 lines; two lines end at 1320, inside the margin. A
    // five-line footer starts at 16837 - 720 - 1500 = 14617, leaving 43, and with the header 42.
    // The nested case expects what the outer header alone gives.
    const Case cases[] = {
        {"none", "", 46},
        {"a header within the margin", "\\headery720{\\header " + lines(2) + "}", 46},
        {"a header past the margin", "\\headery720{\\header " + lines(4) + "}", 44},
        {"a header at the default distance", "{\\header " + lines(4) + "}", 44},
        {"a first page's header", "\\headery720{\\headerf " + lines(4) + "}", 44},
        {"the tallest of two headers", "\\headery720{\\headerl " + lines(1) + "}{\\headerr " + lines(4) + "}", 44},
        {"a footer past the margin", "\\footery720{\\footer " + lines(5) + "}", 43},
        {"a header and a footer", "\\headery720\\footery720{\\header " + lines(4) + "}{\\footer " + lines(5) + "}", 42},
        {"a header inside a header counts once", "\\headery720{\\header " + lines(4) + "{\\header " + lines(9) + "}}", 44},
    };
    HDC hdc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + c.page_words;
        for (int i = 0; i < 100; ++i)
            rtf += "\\pard\\sl-300\\slmult0 b" + std::to_string(i) + "\\par ";
        const RichTextDocument document = document_from(rtf + "}");
        // Header text stays out of the body: the document starts with the first body paragraph.
        ASSERT_EQ(document.text().substr(0, 3), U"b0\r");
        PageFormatter formatter;
        const LONG next = formatter.format_range(document, band(hdc, 0), false);
        // Each body paragraph is one line, so the next page starts at paragraph first_page_lines.
        EXPECT_EQ(next, document.paragraph_start(std::size_t(c.first_page_lines)));
    }
    DeleteDC(hdc);
}

TEST(PageLayoutTest, PageBreaksBeforeAndKeepsDecideWherePagesStart)
{
    // Every line is exactly 300 twips and the band holds ten. A paragraph is "f" (a filler line),
    // "K" (keep with next), "P" (page break before), "p" (a line ended by a manual page break),
    // "B" (a body of three lines), "L"
    // (keep together, twelve lines), "T" (keep together, five lines) or "b" (plain, twelve lines).
    // A page start is written as paragraph and line.
    struct Case {
        const char* name;
        const char* paragraphs;
        std::vector<std::pair<int, int>> starts;
    };
    const Case cases[] = {
        {"break before the first paragraph adds no page", "Pff", {{0, 0}}},
        {"break before a paragraph in the middle", "ffPf", {{0, 0}, {2, 0}}},
        {"break before the paragraph after a manual break adds no page", "fpPf", {{0, 0}, {2, 0}}},
        {"break before the paragraph after a full page", "ffffffffffPf", {{0, 0}, {10, 0}}},
        {"without keeps a paragraph is cut after its first line", "fffffffffB", {{0, 0}, {9, 1}}},
        {"a heading moves with the next line", "fffffffffKB", {{0, 0}, {9, 0}}},
        {"a chain of two moves", "ffffffffKKB", {{0, 0}, {8, 0}}},
        {"a chain of five moves", "ffffffKKKKKB", {{0, 0}, {6, 0}}},
        {"a chain of five that fits stays", "ffffKKKKKB", {{0, 0}, {9, 1}}},
        {"a chain longer than a page is cut as if not kept", "fffKKKKKKKKKKKKB", {{0, 0}, {10, 0}}},
        {"a kept paragraph moves whole", "fffffffT", {{0, 0}, {7, 0}}},
        {"a kept paragraph longer than a page is cut", "fffL", {{0, 0}, {3, 7}}},
        {"a plain paragraph is cut", "fffffffb", {{0, 0}, {7, 3}}},
    };
    HDC hdc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
        for (const char* kind = c.paragraphs; *kind; ++kind) {
            // B has 3 lines, T 5, L and b 12, and all others 1.
            const int lines = *kind == 'B' ? 3 : *kind == 'T' ? 5 : *kind == 'L' || *kind == 'b' ? 12 : 1;
            rtf += "\\pard\\sl-300\\slmult0";
            rtf += *kind == 'K' ? "\\keepn" : *kind == 'P' ? "\\pagebb" : *kind == 'L' || *kind == 'T' ? "\\keep" : "";
            // "p" ends its x with \page.
            rtf += *kind == 'p' ? " x\\page" : " x";
            // Each further line adds \line and an x, so every line is two characters: the x and
            // its break.
            for (int line = 1; line < lines; ++line)
                rtf += "\\line x";
            rtf += "\\par ";
        }
        const RichTextDocument document = document_from(rtf + "}");
        std::vector<LONG> expected;
        // So line n of a paragraph starts 2 * n characters after the paragraph's start.
        for (const auto& [paragraph, line] : c.starts)
            expected.push_back(document.paragraph_start(std::size_t(paragraph)) + 2 * line);

        PageFormatter formatter;
        std::vector<LONG> starts { 0 };
        while (true) {
            const LONG next = formatter.format_range(document, band(hdc, starts.back(), 0, 3000), false);
            // Each call must advance; otherwise the loop would never end.
            ASSERT_GT(next, starts.back());
            if (next >= document.length())
                break;
            starts.push_back(next);
        }
        EXPECT_EQ(starts, expected);
    }
    DeleteDC(hdc);
}

} // namespace page_layout_test
} // namespace
