/*
 * Tests how a page document is written as PDF, both in the writer's own format and through the PDF
 * library. For the own format, the PDF library is made absent for the length of each test. Helpers
 * add elements to a CPageDocument, render it into a CPdfWriter and save the file. External tools
 * (pdftotext, pdffonts, pdfinfo, qpdf, pdfimages, pdftoppm, zbarimg and Python with pypdf) then
 * read the file back, and their text output is parsed here. Expected positions come from element
 * rectangles in tenths of a millimetre, scaled to points. Tests that expect a message box queue
 * its answer before the write that raises it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/base/pdf_writer.h"
#include "tests/framework/base/quick_pdf_absent.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace page_document_pdf_test {
namespace {

/// A4 in points; the page document's tenths of a millimetre become points at this scale.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
// 2100 tenths of a millimetre, the A4 width, map to 595 points. For example, 600 gives 600 * 595 /
// 2100 = 170 and 1200 gives 340.
constexpr double kScale = 595.0 / 2100.0;

/// The device rectangle in points that the writer lays an element out in, top-down.
RECT Points(const RECT& r)
{
    // The casts truncate, so 100 tenths (28.33 points) becomes 28. There is no vertical flip, so
    // the result stays top-down, the same orientation pdftotext and pdftoppm use.
    return RECT{static_cast<int>(r.left * kScale), static_cast<int>(r.top * kScale),
                static_cast<int>(r.right * kScale), static_cast<int>(r.bottom * kScale)};
}

// Appends an element and fills in the fields every test sets. The pointer is returned so callers
// can set kind-specific fields such as an image id, link or pen.
PageElement* AddShape(CPageDocument& doc, int nKind, RECT rect, COLORREF color,
                      int nOutputClass = PAGE_OUTPUT_EVERYWHERE)
{
    PageElement* pElement = doc.AddElement();
    pElement->m_nKind = nKind;
    pElement->m_Rect = rect;
    pElement->m_crColor = color;
    pElement->m_nOutputClass = nOutputClass;
    return pElement;
}

// Elements added after this break go onto the next written page, at least in the writer's own
// format.
void AddBreak(CPageDocument& doc)
{
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
}

/// Writes the document in the writer's own format to a file of the folder and keeps a copy among
/// the artifacts.
std::string WritePdf(CPageDocument& doc, const test_support::TempDir& dir, const std::string& name,
                     BOOL bLandscape = FALSE)
{
    // Checking that library mode is off confirms the test's absence fixture has taken effect
    // before the file is judged.
    CPdfWriter writer;
    doc.RenderToPdfWriter(&writer, bLandscape);
    EXPECT_FALSE(writer.IsLibraryMode());
    // The file is saved twice: once into the temporary folder, which is what the tools read, and
    // once among the artifacts, so it can be inspected after a run.
    const std::string path = dir.file(name);
    EXPECT_TRUE(writer.Save(path.c_str()));
    EXPECT_TRUE(writer.Save(test_support::artifact_path(name).c_str()));
    return path;
}

// Runs a command and returns its standard output. A nonzero exit is a non-fatal failure that
// reports the tool name and its standard error.
std::string Tool(const std::vector<std::string>& argv)
{
    const test_support::ToolResult result = test_support::run_tool(argv);
    EXPECT_EQ(result.exit_status, 0) << argv[0] << ": " << result.err;
    return result.out;
}

// One word's bounding box in points, measured from the page's top-left, together with its text.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

/// The words of a page as pdftotext -bbox places them, in points from the page's top-left.
std::vector<Word> Words(const std::string& path, int nPage)
{
    const std::string page = std::to_string(nPage);
    // -f and -l limit the output to the one page, and "-" sends the bbox HTML to standard output.
    const std::string html = Tool({"pdftotext", "-bbox", "-f", page, "-l", page, path, "-"});
    std::vector<Word> words;
    // Each search restarts one character after the previous match, so every "<word " tag is
    // visited exactly once.
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        Word w{};
        int nText = 0;
        // %n stores the offset just past the closing '>', which is where the word's text begins.
        // %n does not add to sscanf's count, so a well-formed tag yields 4.
        EXPECT_EQ(sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%n", &w.xMin,
                         &w.yMin, &w.xMax, &w.yMax, &nText),
                  4);
        // The text runs from the end of the opening tag up to the next "</word>".
        const size_t begin = at + static_cast<size_t>(nText);
        w.text = html.substr(begin, html.find("</word>", begin) - begin);
        words.push_back(w);
    }
    return words;
}

// The plain text of one page, with layout and no coordinates.
std::string PageText(const std::string& path, int nPage)
{
    const std::string page = std::to_string(nPage);
    return Tool({"pdftotext", "-f", page, "-l", page, path, "-"});
}

/// The writer's own format, as on a machine without the PDF library.
class PageDocumentPdfTest : public ::testing::Test {
    // Constructed before and destroyed after each TEST_F of this fixture, so every such test
    // writes without the PDF library.
    quick_pdf_test::QuickPdfAbsent m_NoLibrary;
};

TEST_F(PageDocumentPdfTest, HelveticaWidthsAreThoseOfTheMetricFiles)
{
    // The Python script collects each "C code ; WX width ;" line of an AFM metric file into a map
    // from code to width. It then prints the widths of codes 32 to 122, separated by spaces, as
    // one line per file: regular first, then bold.
    const test_support::ToolResult result = test_support::run_tool(
        {"/usr/bin/python3", "-c",
         "import re, sys\n"
         "for name in sys.argv[1:]:\n"
         "    w = dict(re.findall(r'^C (\\d+) ; WX (\\d+) ;', open(name).read(), re.M))\n"
         "    print(' '.join(w[str(c)] for c in range(32, 123)))",
         "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm",
         "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.afm"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = test_support::split_lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    for (BOOL bBold : {FALSE, TRUE}) {
        std::string widths;
        for (int ch = 32; ch <= 122; ++ch)
            widths += (ch > 32 ? " " : "") + std::to_string(HelveticaCharWidth(static_cast<unsigned char>(ch), bBold));
        EXPECT_EQ(widths, lines[bBold ? 1 : 0]) << (bBold ? "bold" : "regular");
    }
}

/// The first page's content stream of a document written in plain mode.
std::string FirstPageContent(CPageDocument& doc)
{
    CPdfWriter writer;
    // With ASCII85 switched off, the content stream is written as plain operator text that can be
    // compared directly.
    writer.m_bAscii85 = FALSE;
    doc.RenderToPdfWriter(&writer, FALSE);
    const std::string& output = writer.GetOutput();
    // The stream is searched for starting at object 5. The +8 skips "stream\r\n", and the
    // substring ends just before "endstream".
    const size_t begin = output.find("stream\r\n", output.find("5 0 obj\r\n")) + 8;
    return output.substr(begin, output.find("endstream", begin) - begin);
}

// Each case holds one element, and the whole content stream is compared exactly. For kBox, x runs
// from 170 to 340 and y is 842 - 170 = 672 down to 842 - 340 = 502. A rectangle is written as its
// lower-left corner, width and height: "170 502 170 170 re". The line whose bottom is 3300 (935
// points, below the page) expects y 0 at its end. The outlined rectangle strokes in black and then
// fills one point inside: 171 503 168 168. Fills restore black as the fill colour afterwards.
TEST_F(PageDocumentPdfTest, EachKindBecomesItsOperatorsInPageCoordinates)
{
    // 600 and 1200 tenths of a millimetre are 170 and 340 points; y counts up from 842.
    constexpr RECT kBox{600, 600, 1200, 1200};
    constexpr COLORREF kRed = RGB(255, 0, 0);
    const struct {
        int kind;
        RECT rect;
        const char* content;
    } cases[] = {
        {PAGE_ELEMENT_LINE, kBox, "1.00 0.00 0.00 RG\r\n170 672 m\r\n340 502 l\r\nS\r\n"},
        {PAGE_ELEMENT_LINE, {600, 600, 1200, 3300}, "1.00 0.00 0.00 RG\r\n170 672 m\r\n340 0 l\r\nS\r\n"},
        {PAGE_ELEMENT_FRAME, kBox, "1.00 0.00 0.00 RG\r\n170 502 170 170 re\r\nS\r\n"},
        {PAGE_ELEMENT_ROUND_RECT, kBox, "1.00 0.00 0.00 RG\r\n170 502 170 170 re\r\nS\r\n"},
        {PAGE_ELEMENT_FILLED_RECT, kBox, "1.00 0.00 0.00 rg\r\n170 502 170 170 re\r\nf\r\n0.00 0.00 0.00 rg\r\n"},
        {PAGE_ELEMENT_OUTLINED_RECT, kBox,
         "0.00 0.00 0.00 RG\r\n170 502 170 170 re\r\nS\r\n"
         "1.00 0.00 0.00 rg\r\n171 503 168 168 re\r\nf\r\n0.00 0.00 0.00 rg\r\n"},
        {PAGE_ELEMENT_TEXT, kBox, "1.00 0.00 0.00 rg\r\nBT\r\n/F0 10 Tf\r\n170 665 Td\r\n(a\\(b\\)\\\\) Tj\r\nET\r\n"},
        {PAGE_ELEMENT_PICTURE, kBox, ""},
        {PAGE_ELEMENT_PDF_PAGE, kBox, ""},
        {PAGE_ELEMENT_ELLIPSE, kBox, ""},
        {PAGE_ELEMENT_PIE, kBox, ""},
        {PAGE_ELEMENT_DOT_CODE, kBox, ""},
    };
    // Every case also gets a text, a format, a PDF page and a module. Each kind therefore has
    // whatever data it could draw, and the kinds with an empty expectation show that nothing
    // reaches this stream for them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CPageDocument doc;
        PageElement* pElement = AddShape(doc, c.kind, c.rect, kRed);
        // "a(b)\" must come out as a\(b\)\\, because parentheses and backslashes are escaped
        // inside a PDF string.
        pElement->m_strText = "a(b)\\";
        pElement->m_nFormat = DT_SINGLELINE;
        pElement->m_nPdfPage = 1;
        pElement->m_ModuleList.Add(1);
        EXPECT_EQ(FirstPageContent(doc), c.content);
    }
}

TEST_F(PageDocumentPdfTest, PicturesAreDrawnByTheirDocumentIdsAndLeftOutWhenUnloadable)
{
    test_support::TempDir dir;
    const std::string jpeg = std::string(SCRIVLO_TEST_DIR) + "/fixtures/pdf_writer/rgb.jpg";
    // A file that starts with the PNG signature but holds no image data after it, so loading it
    // fails.
    const std::string broken = dir.write("kaputt.png", "\x89PNG\r\n\x1A\n kein Bild");
    constexpr RECT kBox{600, 600, 1200, 1200};
    const struct {
        const char* what;
        std::string file; ///< empty: the element names an id no picture has
        const char* content;
    } cases[] = {
        {"a JPEG picture", jpeg, "q\r\n170 0 0 170 170 502 cm\r\n/Im0 Do\r\nQ\r\n"},
        {"an unknown id", "", ""},
        {"a picture that cannot be loaded", broken, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPageDocument doc;
        // AddImage returns a nonzero id for each file, which the assertion checks. The
        // missing-picture case uses 12345 instead, an id the fresh document never handed out.
        const int nId = c.file.empty() ? 12345 : doc.AddImage(c.file.c_str());
        ASSERT_NE(nId, 0);
        AddShape(doc, PAGE_ELEMENT_PICTURE, kBox, RGB(0, 0, 0))->m_nImageId = nId;
        // Loading the broken file raises a message box, so the OK answer is queued before the
        // write.
        if (c.file == broken)
            platform::user::script::answer_message_box(IDOK);
        // For the JPEG, the matrix 170 0 0 170 170 502 scales the unit square to the 170-point box
        // at (170, 502). q and Q save and restore the graphics state around the image. The other
        // two cases write nothing.
        EXPECT_EQ(FirstPageContent(doc), c.content);
    }
}

// The check a text case gets, chosen by its alignment or by whether it wraps or is cut.
enum Check { Inside, EndsRight, Centred, Wrapped, Cut };
// The rectangles do not overlap vertically (100-200, 300-380, 450-530, 600-1000, 1100-1180), so
// each word found on the page belongs to exactly one case.
const struct AlignedText {
    const char* text;
    RECT rect;
    UINT format;
    Check check;
} kAlignedTexts[] = {
    {"Links oben", {100, 100, 1000, 200}, DT_SINGLELINE | DT_VCENTER, Inside},
    {"Rechts am Rand", {100, 300, 1500, 380}, DT_SINGLELINE | DT_RIGHT, EndsRight},
    {"In der Mitte", {100, 450, 1500, 530}, DT_SINGLELINE | DT_CENTER, Centred},
    {"Ein langer Absatz, der an den Leerzeichen auf mehrere Zeilen umbrochen wird", {100, 600, 700, 1000},
     DT_WORDBREAK, Wrapped},
    {"Abcdefghijklmnopqrstuvwxyz", {100, 1100, 400, 1180}, DT_SINGLELINE, Cut},
};

/// Texts aligned, wrapped and cut in their rectangles.
void FillAlignedTexts(CPageDocument& doc)
{
    // Without m_bCutTexts, the last text could run past its rectangle. Its rectangle is 300
    // tenths, about 85 points, wide, far less than 26 letters at 10 points.
    doc.m_bCutTexts = TRUE;
    for (const AlignedText& c : kAlignedTexts)
        doc.AddText(c.text, c.rect, c.format, 10, FALSE, 0, 0);
}

TEST_F(PageDocumentPdfTest, TextLinesLieInTheirRectanglesAsAligned)
{
    const auto& cases = kAlignedTexts;
    CPageDocument doc;
    FillAlignedTexts(doc);
    test_support::TempDir dir;
    const std::string path = WritePdf(doc, dir, "page_document_texts.pdf");

    const std::vector<Word> words = Words(path, 1);
    constexpr double kSlack = 1.0;
    // A word belongs to a case when its box lies within the case's rectangle, widened by one point
    // on each side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT box = Points(c.rect);
        std::vector<Word> mine;
        for (const Word& w : words) {
            if (w.yMin >= box.top - kSlack && w.yMax <= box.bottom + kSlack && w.xMin >= box.left - kSlack &&
                w.xMax <= box.right + kSlack)
                mine.push_back(w);
        }
        ASSERT_FALSE(mine.empty());
        std::string joined;
        for (const Word& w : mine)
            joined += (joined.empty() ? "" : " ") + w.text;
        switch (c.check) {
        case Inside:
        case Wrapped:
            // Every word of the text is found inside the rectangle.
            EXPECT_EQ(joined, c.text);
            if (c.check == Wrapped) {
                // The last word's top lies below the first word's bottom, so the paragraph spans
                // at least two lines.
                EXPECT_GT(mine.back().yMin, mine.front().yMax - kSlack);
            }
            break;
        case EndsRight:
            EXPECT_EQ(joined, c.text);
            // A right-aligned line ends at the rectangle's right edge.
            EXPECT_NEAR(mine.back().xMax, box.right, kSlack);
            break;
        case Centred:
            EXPECT_EQ(joined, c.text);
            // Taking the first word's left edge and the last word's right edge gives the line's
            // extent, whose midpoint must be the box's centre.
            EXPECT_NEAR((mine.front().xMin + mine.back().xMax) / 2, (box.left + box.right) / 2.0, kSlack);
            break;
        case Cut:
            // Characters go from the end until the line fits its width.
            ASSERT_EQ(mine.size(), 1u);
            EXPECT_LT(mine[0].text.size(), std::string(c.text).size());
            // rfind with a start of 0 is a starts-with test: the kept word is a leading part of
            // the text.
            EXPECT_EQ(std::string(c.text).rfind(mine[0].text, 0), 0u);
            break;
        }
    }
    // Texts that fit are never cut, and nothing else is on the page.
    EXPECT_EQ(words.size(), 2u + 3u + 3u + 12u + 1u);
}

TEST_F(PageDocumentPdfTest, EveryFaceIsWrittenInTheTwoHelveticaFonts)
{
    CPageDocument doc;
    int nTop = 100;
    // Each face is written twice, regular and bold, giving eight texts 100 tenths apart.
    for (const char* face : {"Times New Roman", "Courier New", "Arial", "Wingdings"}) {
        for (BOOL bBold : {FALSE, TRUE}) {
            doc.m_strFace = face;
            doc.AddText(face, RECT{100, nTop, 1500, nTop + 80}, DT_SINGLELINE, 12, bBold, 0, 0);
            nTop += 100;
        }
    }
    test_support::TempDir dir;
    const std::string path = WritePdf(doc, dir, "page_document_faces.pdf");
    const std::vector<std::string> fonts = test_support::split_lines(Tool({"pdffonts", path}));
    // pdffonts prints two header lines, so four lines mean exactly two fonts in the file.
    ASSERT_EQ(fonts.size(), 2u + 2u);
    EXPECT_EQ(fonts[2].rfind("Helvetica ", 0), 0u) << fonts[2];
    EXPECT_EQ(fonts[3].rfind("Helvetica-Bold ", 0), 0u) << fonts[3];
    const std::string text = PageText(path, 1);
    // The face names were written as the texts themselves, so finding them shows the text survives
    // the change of font.
    for (const char* face : {"Times New Roman", "Courier New", "Wingdings"})
        EXPECT_NE(text.find(face), std::string::npos) << face;
}

// A text of each output class goes on the last page. Only the classes marked written may appear in
// the file.
TEST_F(PageDocumentPdfTest, PagesFollowTheBreaksAndTheOutputClasses)
{
    const struct {
        int output_class;
        bool written;
    } classes[] = {
        {PAGE_OUTPUT_EVERYWHERE, true},
        {PAGE_OUTPUT_PRINTER_ONLY, false},
        {PAGE_OUTPUT_SCREEN_AND_PDF, true},
        {PAGE_OUTPUT_SCREEN_AND_PRINTER, false},
    };
    constexpr int kPages = 30;
    CPageDocument doc;
    // Thirty pages, each holding a bold "Seite n" heading, a filled rectangle, a line and a frame.
    // A break goes before every page except the first.
    for (int nPage = 1; nPage <= kPages; ++nPage) {
        if (nPage > 1)
            AddBreak(doc);
        // AddText takes the output class from the document, so it is reset here after the last
        // pass of the class loop below changes it.
        doc.m_nOutputClass = PAGE_OUTPUT_EVERYWHERE;
        doc.AddText("Seite " + CString(std::to_string(nPage).c_str()), RECT{100, 100, 1500, 200}, DT_SINGLELINE, 12,
                    TRUE, 0, 0);
        AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {100, 300, 1000, 500}, RGB(0, 0, 200));
        AddShape(doc, PAGE_ELEMENT_LINE, {100, 600, 1000, 600}, RGB(200, 0, 0));
        AddShape(doc, PAGE_ELEMENT_FRAME, {100, 700, 1000, 900}, RGB(0, 200, 0));
    }
    // The class texts are added after the thirtieth page, so they land on page 30, 100 tenths
    // apart, starting at 1000.
    int nTop = 1000;
    for (const auto& c : classes) {
        doc.m_nOutputClass = c.output_class;
        doc.AddText("Klasse" + CString(std::to_string(c.output_class).c_str()), RECT{100, nTop, 1500, nTop + 80},
                    DT_SINGLELINE, 10, FALSE, 0, 0);
        nTop += 100;
    }
    // Pages of an attached PDF file are merged as one file, so their breaks give no pages here.
    for (int nPdfPage : {1, 2, 3}) {
        AddBreak(doc);
        // Each PDF page element covers the whole A4 page: 2100 x 2970 tenths.
        PageElement* pPdf = AddShape(doc, PAGE_ELEMENT_PDF_PAGE, {0, 0, 2100, 2970}, RGB(0, 0, 0));
        pPdf->m_strPdfFile = "anlage.pdf";
        pPdf->m_nPdfPage = nPdfPage;
    }

    test_support::TempDir dir;
    // Both orientations are written. Landscape swaps the page size to 842 x 595, and both files
    // must still have 30 pages.
    for (BOOL bLandscape : {FALSE, TRUE}) {
        SCOPED_TRACE(bLandscape ? "landscape" : "upright");
        const std::string path = WritePdf(doc, dir, bLandscape ? "page_document_landscape.pdf" : "page_document_30.pdf",
                                          bLandscape);
        const test_support::ToolResult check = test_support::run_tool({"qpdf", "--check", path});
        EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
        // -f 1 -l 1 makes pdfinfo print page 1's size. The "Pages:" line is padded with blanks, so
        // it is matched with them.
        const std::string info = Tool({"pdfinfo", "-f", "1", "-l", "1", path});
        EXPECT_NE(info.find("Pages:           30\n"), std::string::npos) << info;
        EXPECT_NE(info.find(bLandscape ? "842 x 595 pts" : "595 x 842 pts"), std::string::npos) << info;
        // pypdf in strict mode fails on structural faults that more lenient readers accept.
        // pages[16] is the seventeenth page, so the output starts with the page count and that
        // page's heading: "30 Seite 17".
        const test_support::ToolResult strict = test_support::run_tool(
            {"/usr/bin/python3", "-c",
             "import sys, pypdf\nr = pypdf.PdfReader(sys.argv[1], strict=True)\n"
             "print(len(r.pages), r.pages[16].extract_text())",
             path});
        EXPECT_EQ(strict.exit_status, 0) << strict.err;
        EXPECT_EQ(strict.out.rfind("30 Seite 17", 0), 0u) << strict.out;
    }
    // The remaining checks read the upright file.
    const std::string path = dir.file("page_document_30.pdf");
    EXPECT_NE(PageText(path, 17).find("Seite 17"), std::string::npos);
    const std::string last = PageText(path, kPages);
    for (const auto& c : classes) {
        SCOPED_TRACE(c.output_class);
        // Each class text is on the last page exactly when its class is written to PDF.
        EXPECT_EQ(last.find("Klasse" + std::to_string(c.output_class)) != std::string::npos, c.written);
    }
}

/// The colour of a pixel of a binary PPM image.
COLORREF PpmPixel(const std::string& ppm, int x, int y)
{
    int nWidth = 0, nHeight = 0, nMax = 0, nHeader = 0;
    EXPECT_EQ(sscanf(ppm.c_str(), "P6 %d %d %d%n", &nWidth, &nHeight, &nMax, &nHeader), 3);
    const size_t at = static_cast<size_t>(nHeader + 1) + (static_cast<size_t>(y) * nWidth + x) * 3;
    if (at + 3 > ppm.size())
        return CLR_INVALID;
    return RGB(static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
               static_cast<unsigned char>(ppm[at + 2]));
}

/// Colours written with two decimals come back within 1.3 of each channel.
bool SameColorAsWritten(COLORREF a, COLORREF b)
{
    // Each channel may differ by 1, which covers two-decimal rounding. For example, 200 is written
    // as 0.78, and 0.78 * 255 = 198.9 reads back as 199.
    constexpr int kRounding = 1;
    return std::abs(GetRValue(a) - GetRValue(b)) <= kRounding && std::abs(GetGValue(a) - GetGValue(b)) <= kRounding &&
           std::abs(GetBValue(a) - GetBValue(b)) <= kRounding;
}

TEST_F(PageDocumentPdfTest, ARenderedPageMatchesDrawPageInItsFlatAreas)
{
    CPageDocument doc;
    const struct {
        int kind;
        RECT rect;
        COLORREF color;
    } shapes[] = {
        {PAGE_ELEMENT_FILLED_RECT, {100, 100, 900, 500}, RGB(200, 0, 0)},
        {PAGE_ELEMENT_FILLED_RECT, {1000, 100, 2000, 500}, RGB(0, 102, 204)},
        {PAGE_ELEMENT_FILLED_RECT, {100, 2000, 2000, 2900}, RGB(51, 153, 51)},
        {PAGE_ELEMENT_FRAME, {300, 800, 1800, 1600}, RGB(0, 0, 0)},
    };
    for (const auto& s : shapes)
        AddShape(doc, s.kind, s.rect, s.color);
    // A 2 x 2 picture of red, green, blue and a transparent pixel, stretched into quadrants.
    constexpr RECT kPicture{100, 1650, 900, 1950};
    const int nPicture = doc.AddImage((std::string(SCRIVLO_TEST_DIR) + "/fixtures/pdf_writer/quadrants.png").c_str());
    AddShape(doc, PAGE_ELEMENT_PICTURE, kPicture, RGB(0, 0, 0))->m_nImageId = nPicture;
    test_support::TempDir dir;
    const std::string path = WritePdf(doc, dir, "page_document_pixels.pdf");
    // At 72 dpi one pixel is one point, so pixel coordinates equal the Points() coordinates. With
    // no output name, -singlefile sends a single PPM to standard output.
    const std::string ppm = Tool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", path});

    // The document's own drawing goes onto a canvas the size of the page in points, for a
    // comparison pixel by pixel.
    MemoryCanvas canvas(kPageWidth, kPageHeight);
    CDC dc;
    dc.Attach(canvas.dc());
    // The frame colour is set to the page colour, so whatever DrawPage paints in the frame colour
    // looks like blank page, as it does in the PDF.
    doc.m_crFrame = doc.m_crPage;
    doc.DrawPage(&dc, 0, 0, 0, 0, kPageWidth, kPageHeight);
    // Detaching keeps the CDC from deleting the canvas's device context when the CDC is destroyed.
    dc.Detach();
    for (const auto& s : shapes) {
        // For example, the first rectangle {100, 100, 900, 500} becomes (28, 28, 255, 141), so its
        // middle probe is (141, 84).
        const RECT box = Points(s.rect);
        // The middle of each shape (the inside of a frame is the page) and a point of the page
        // outside it, five points off every edge.
        const POINT probes[] = {{(box.left + box.right) / 2, (box.top + box.bottom) / 2}, {box.left + 5, box.top + 5},
                                {box.right - 5, box.bottom - 5}};
        for (const POINT& p : probes) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            const COLORREF crPdf = PpmPixel(ppm, p.x, p.y);
            const COLORREF crDrawn = GetPixel(canvas.dc(), p.x, p.y);
            EXPECT_TRUE(SameColorAsWritten(crPdf, crDrawn)) << std::hex << crPdf << " " << crDrawn;
        }
    }
    // {100, 1650, 900, 1950} becomes (28, 467, 255, 552). The quarters are 227 / 4 = 56 and 85 / 4
    // = 21, so each probe sits in the middle of one quadrant of the stretched 2 x 2 picture.
    const RECT picture = Points(kPicture);
    const int nQuarterX = (picture.right - picture.left) / 4;
    const int nQuarterY = (picture.bottom - picture.top) / 4;
    const struct {
        int x, y;
        COLORREF color;
    } quadrants[] = {
        {picture.left + nQuarterX, picture.top + nQuarterY, RGB(255, 0, 0)},
        {picture.right - nQuarterX, picture.top + nQuarterY, RGB(0, 255, 0)},
        {picture.left + nQuarterX, picture.bottom - nQuarterY, RGB(0, 0, 255)},
        {picture.right - nQuarterX, picture.bottom - nQuarterY, RGB(255, 255, 255)},
    };
    for (const auto& q : quadrants) {
        SCOPED_TRACE(std::to_string(q.x) + "," + std::to_string(q.y));
        // These are exact, unlike the shape probes. The transparent pixel must show the white page
        // beneath it.
        EXPECT_EQ(PpmPixel(ppm, q.x, q.y), q.color);
    }
    // (580, 300) lies right of every shape: the widest rectangle ends at 566 points. It must be
    // blank page in both renderings.
    EXPECT_EQ(PpmPixel(ppm, 580, 300), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 580, 300), RGB(255, 255, 255));
}


// ---- The same documents through the PDF library, which the test binary has beside it ----

constexpr const char* kWebLink = "https://scrivlo.example/bild";
// The text encoded in the QR code element, which zbarimg must decode back.
constexpr const char* kQrText = "https://scrivlo.example/qr?seite=1";
const std::string kJpeg = std::string(SCRIVLO_TEST_DIR) + "/fixtures/pdf_writer/rgb.jpg";

/// Writes the document through the library and keeps a copy among the artifacts.
std::string WriteLibraryPdf(CPageDocument& doc, const test_support::TempDir& dir, const std::string& name,
                            BOOL bLandscape = FALSE)
{
    // These library tests use plain TEST, with no absence fixture, so the writer is expected to be
    // in library mode.
    CPdfWriter writer;
    doc.RenderToPdfWriter(&writer, bLandscape);
    EXPECT_TRUE(writer.IsLibraryMode());
    const std::string path = dir.file(name);
    EXPECT_TRUE(writer.Save(path.c_str()));
    EXPECT_TRUE(writer.Save(test_support::artifact_path(name).c_str()));
    return path;
}

// Sets the document's face and adds a 12-point line in a rectangle 1400 x 80 tenths at nTop. It
// returns the last element, which is the one AddText just appended, so callers can set a link or
// line style.
PageElement* AddFaceText(CPageDocument& doc, const char* pszFace, const char* pszText, int nTop, BOOL bBold = FALSE)
{
    doc.m_strFace = pszFace;
    doc.AddText(pszText, RECT{100, nTop, 1500, nTop + 80}, DT_SINGLELINE, 12, bBold, 0, 0);
    return &doc.m_Elements.GetAt(doc.m_Elements.GetCount() - 1);
}

// One element per page of the file, each spanning the A4 page, with breaks between them but none
// before the first.
void AddPdfPages(CPageDocument& doc, const std::string& file, int nPages)
{
    for (int nPage = 1; nPage <= nPages; ++nPage) {
        if (nPage > 1)
            AddBreak(doc);
        PageElement* pPdf = AddShape(doc, PAGE_ELEMENT_PDF_PAGE, {0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT}, RGB(0, 0, 0));
        pPdf->m_strPdfFile = file.c_str();
        pPdf->m_nPdfPage = nPage;
    }
}

/// Every kind of element: texts in four faces, an underlined one, links to a page and to a page
/// the file will not have; lines solid and dashed, every rectangle, ellipses, a pie, a picture with
/// a web link, a QR code; a second page; the three pages of an attached PDF file; a last page.
/// The JPEG picture is drawn on three pages.
void FillEveryKind(CPageDocument& doc, const std::string& attachment)
{
    // One image id serves the pictures on pages 1, 2 and 6, which lets the test check that the
    // JPEG is stored once.
    const int nPicture = doc.AddImage(kJpeg.c_str());
    AddFaceText(doc, "Arial", "Kopfzeile", 100, TRUE);
    AddFaceText(doc, "Times New Roman", "Serifenzeile", 200);
    AddFaceText(doc, "Courier New", "Festbreite", 300);
    AddFaceText(doc, "Verdana", "Andere Schrift", 400);
    AddFaceText(doc, "Arial", "Unterstrichen", 500)->m_nLineStyle = PAGE_TEXT_UNDERLINE;
    AddFaceText(doc, "Arial", "Weiter", 600)->m_nPageLink = 1;
    // Page 40 lies beyond the six written pages, so this link has no target.
    AddFaceText(doc, "Arial", "Nirgends", 700)->m_nPageLink = 40;
    AddShape(doc, PAGE_ELEMENT_LINE, {100, 850, 1900, 850}, RGB(0, 0, 0));
    PageElement* pDashed = AddShape(doc, PAGE_ELEMENT_LINE, {100, 900, 1900, 900}, RGB(200, 0, 0));
    // A dashed, wider pen, so the line style is written too.
    pDashed->m_nPenStyle = PS_DASH;
    pDashed->m_nPenWidth = 5;
    const struct {
        int kind;
        RECT rect;
    } shapes[] = {
        {PAGE_ELEMENT_FRAME, {100, 1000, 600, 1300}},          {PAGE_ELEMENT_ROUND_RECT, {700, 1000, 1200, 1300}},
        {PAGE_ELEMENT_FILLED_RECT, {1300, 1000, 1900, 1300}},  {PAGE_ELEMENT_OUTLINED_RECT, {100, 1400, 600, 1700}},
        {PAGE_ELEMENT_ELLIPSE, {700, 1400, 1200, 1700}},       {PAGE_ELEMENT_FILLED_ELLIPSE, {1300, 1400, 1900, 1700}},
        {PAGE_ELEMENT_PIE, {100, 1750, 600, 1790}},
    };
    for (const auto& shape : shapes)
        AddShape(doc, shape.kind, shape.rect, RGB(0, 102, 204));
    PageElement* pPicture = AddShape(doc, PAGE_ELEMENT_PICTURE, {100, 1800, 900, 2200}, RGB(0, 0, 0));
    pPicture->m_nImageId = nPicture;
    // A picture with a web link must produce a URI link annotation on page 1.
    pPicture->m_strLink = kWebLink;
    // The dot code element's text is encoded as a QR code.
    AddShape(doc, PAGE_ELEMENT_DOT_CODE, {1300, 2200, 1900, 2800}, RGB(0, 0, 0))->m_strText = kQrText;
    // The pages are 1 (everything above), 2, then 3 to 5 for the attachment, and 6 for the last
    // page.
    AddBreak(doc);
    AddFaceText(doc, "Arial", "Seite zwei", 100);
    AddShape(doc, PAGE_ELEMENT_PICTURE, {100, 300, 500, 500}, RGB(0, 0, 0))->m_nImageId = nPicture;
    AddBreak(doc);
    AddPdfPages(doc, attachment, 3);
    AddBreak(doc);
    AddFaceText(doc, "Arial", "Nach der Anlage", 100);
    AddShape(doc, PAGE_ELEMENT_PICTURE, {100, 300, 500, 500}, RGB(0, 0, 0))->m_nImageId = nPicture;
    // Bookmarks map titles to page numbers. "Fehlt" points to page 40, which the file does not
    // have.
    doc.m_Bookmarks.Add("Anfang", 1);
    doc.m_Bookmarks.Add("Zweite", 2);
    doc.m_Bookmarks.Add("Ende", 6);
    doc.m_Bookmarks.Add("Fehlt", 40);
}

/// The fields of a tool's table row, split at runs of blanks.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    for (size_t at = line.find_first_not_of(' '); at != std::string::npos; at = line.find_first_not_of(' ', at)) {
        // When no blank follows, find gives npos, and min clamps the end to the line's length. For
        // example, "  a  bc" yields "a" and "bc".
        const size_t end = std::min(line.find(' ', at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

/// Each page's size as pdfinfo gives it, "A4" for an A4 page either way round.
std::vector<std::string> PageSizes(const std::string& path)
{
    // -l 1000 makes pdfinfo print a "Page N size:" line for every page up to 1000.
    const std::string info = Tool({"pdfinfo", "-f", "1", "-l", "1000", path});
    std::vector<std::string> sizes;
    for (const std::string& line : test_support::split_lines(info)) {
        const size_t at = line.find(" size: ");
        if (line.rfind("Page ", 0) != 0 || at == std::string::npos)
            continue;
        // at + 6 skips " size:", and any further blanks are then skipped. A4 shows as "(A4)",
        // which is reduced to "A4" so both orientations compare equal.
        const std::string size = line.substr(line.find_first_not_of(' ', at + 6));
        sizes.push_back(size.find("(A4)") != std::string::npos ? "A4" : size);
    }
    return sizes;
}

TEST(PageDocumentPdfLibraryTest, EveryKindIsWrittenThroughTheLibraryAsTheToolsRead)
{
    test_support::TempDir dir;
    const std::string attachment = dir.file("anlage.pdf");
    // The attachment's three pages are 300 x 200 points, each filled with its own colour, so they
    // can be told apart from the A4 pages by size.
    quick_pdf_test::write_fixture(attachment, {{300, 200, 0xFF0000}, {300, 200, 0x00FF00}, {300, 200, 0x0000FF}});
    CPageDocument doc;
    FillEveryKind(doc, attachment);
    const std::string path = WriteLibraryPdf(doc, dir, "page_document_library.pdf");

    const test_support::ToolResult check = test_support::run_tool({"qpdf", "--check", path});
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    // The attached file's three pages stand where its elements were, without a blank page.
    const std::vector<std::string> sizes{"A4", "A4", "300 x 200 pts", "300 x 200 pts", "300 x 200 pts", "A4"};
    EXPECT_EQ(PageSizes(path), sizes);
    // The library writes A4 as 595.276 x 841.89 points, where the own format writes 595 x 842.
    EXPECT_NE(Tool({"pdfinfo", path}).find("595.276 x 841.89 pts (A4)"), std::string::npos);
    EXPECT_NE(PageText(path, 1).find("Kopfzeile"), std::string::npos);
    EXPECT_NE(PageText(path, 6).find("Nach der Anlage"), std::string::npos);

    // Every face is embedded, the four of the page among them.
    const std::vector<std::string> fonts = test_support::split_lines(Tool({"pdffonts", path}));
    // Two header lines plus at least the four faces used on the page.
    ASSERT_GE(fonts.size(), 2u + 4u);
    for (size_t i = 2; i < fonts.size(); ++i) {
        const std::vector<std::string> fields = Fields(fonts[i]);
        ASSERT_GE(fields.size(), 5u) << fonts[i];
        // The emb column is counted from the end because names and types can contain blanks. From
        // the end come the two-field object ID, then uni, sub and emb, so emb is the fifth field
        // from the end.
        EXPECT_EQ(fields[fields.size() - 5], "yes") << fonts[i];
    }

    // One JPEG object however many pages draw it: pdfimages lists each drawing with its page and
    // object number.
    std::vector<std::string> jpegs;
    for (const std::string& line : test_support::split_lines(Tool({"pdfimages", "-list", path}))) {
        const std::vector<std::string> fields = Fields(line);
        // In pdfimages -list rows, field 0 is the page, field 8 the encoding and field 10 the
        // object number. Header rows never have "jpeg" in field 8.
        if (fields.size() > 11 && fields[8] == "jpeg")
            jpegs.push_back("page " + fields[0] + " object " + fields[10]);
    }
    ASSERT_EQ(jpegs.size(), 3u);
    // The first row's object number must be the same for the drawings on pages 1, 2 and 6.
    const std::string object = jpegs[0].substr(jpegs[0].find(" object "));
    EXPECT_EQ(jpegs, (std::vector<std::string>{"page 1" + object, "page 2" + object, "page 6" + object}));

    // The link to a page the file does not have is left out, as is the outline item's target.
    const std::vector<std::string> links{"link 1 goto 2", std::string("link 1 uri ") + kWebLink, "outline Anfang 1",
                                         "outline Zweite 2", "outline Ende 6", "outline Fehlt -"};
    EXPECT_EQ(test_support::oracle_lines("pdf_links.py", {path}), links);

    // The QR code reads back from the rendered page.
    const std::string image = dir.file("seite1");
    // 150 dpi gives the scanner enough pixels. With -png and -singlefile, the file is the given
    // name plus ".png".
    Tool({"pdftoppm", "-r", "150", "-f", "1", "-l", "1", "-singlefile", "-png", path, image});
    // -q and --raw make zbarimg print only the decoded data, followed by a newline.
    EXPECT_EQ(Tool({"zbarimg", "-q", "--raw", image + ".png"}), std::string(kQrText) + "\n");

    // The same document, written again in landscape.
    const std::string landscape = WriteLibraryPdf(doc, dir, "page_document_library_landscape.pdf", TRUE);
    EXPECT_NE(Tool({"pdfinfo", landscape}).find("841.89 x 595.276 pts (A4)"), std::string::npos);
}

TEST(PageDocumentPdfLibraryTest, TextsStandWhereTheOwnFormatPutsThem)
{
    CPageDocument doc;
    FillAlignedTexts(doc);
    test_support::TempDir dir;
    const std::string library = WriteLibraryPdf(doc, dir, "page_document_texts_library.pdf");
    std::string own;
    {
        // The absence object lives only for this block, so only the second write uses the own
        // format.
        quick_pdf_test::QuickPdfAbsent noLibrary;
        own = WritePdf(doc, dir, "page_document_texts_own.pdf");
    }
    // Words come in the order pdftotext reads them from each file, so matching indexes pair up the
    // same words.
    const std::vector<Word> expected = Words(own, 1);
    const std::vector<Word> words = Words(library, 1);
    ASSERT_EQ(words.size(), expected.size());
    constexpr double kSlack = 1.0;
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_NEAR(words[i].xMin, expected[i].xMin, kSlack);
        EXPECT_NEAR(words[i].xMax, expected[i].xMax, kSlack);
        EXPECT_NEAR(words[i].yMax, expected[i].yMax, kSlack);
    }
}

TEST(PageDocumentPdfLibraryTest, AttachedFilesAreMergedWithoutBlankPages)
{
    test_support::TempDir dir;
    const std::string wide = dir.file("quer.pdf");
    quick_pdf_test::write_fixture(wide, {{300, 200, 0xFF0000}, {300, 200, 0x00FF00}, {300, 200, 0x0000FF}});
    const std::string tall = dir.file("hoch.pdf");
    quick_pdf_test::write_fixture(tall, {{200, 300, 0x000000}});
    const std::string missing = dir.file("fehlt.pdf");
    const std::string kWide = "300 x 200 pts";
    const std::string kTall = "200 x 300 pts";
    const struct {
        const char* name;
        // Lambdas without captures convert to this function pointer, which lets the rows be held
        // in a plain array.
        void (*fill)(CPageDocument&, const std::string& wide, const std::string& tall, const std::string& missing);
        std::vector<std::string> sizes;
    } rows[] = {
        {"the file first, a page after it",
         [](CPageDocument& d, const std::string& w, const std::string&, const std::string&) {
             AddPdfPages(d, w, 3);
             AddBreak(d);
             AddFaceText(d, "Arial", "Danach", 100);
         },
         {kWide, kWide, kWide, "A4"}},
        {"after a written page, a text without a break after it",
         [](CPageDocument& d, const std::string& w, const std::string&, const std::string&) {
             AddFaceText(d, "Arial", "Davor", 100);
             AddBreak(d);
             AddPdfPages(d, w, 3);
             // This text follows the attachment's pages with no break, yet it must get a page of
             // its own after them.
             AddFaceText(d, "Arial", "Beschriftung", 100);
         },
         {"A4", kWide, kWide, kWide, "A4"}},
        {"two files in a row",
         [](CPageDocument& d, const std::string& w, const std::string& t, const std::string&) {
             AddPdfPages(d, w, 3);
             AddBreak(d);
             AddPdfPages(d, t, 1);
         },
         {kWide, kWide, kWide, kTall}},
        {"a file that is not there",
         [](CPageDocument& d, const std::string&, const std::string&, const std::string& m) {
             AddFaceText(d, "Arial", "Davor", 100);
             AddBreak(d);
             // A file that does not exist contributes no page, leaving only the page before it.
             AddPdfPages(d, m, 1);
         },
         {"A4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPageDocument doc;
        row.fill(doc, wide, tall, missing);
        // Every row writes to the same name, overwriting the previous row's file.
        const std::string path = WriteLibraryPdf(doc, dir, "page_document_merged.pdf");
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);
        EXPECT_EQ(PageSizes(path), row.sizes);
    }
}

TEST(PageDocumentPdfLibraryTest, APictureFailingTheFileChecksDrawsNothingAndIsReportedOnce)
{
    test_support::TempDir dir;
    // A named pipe given a picture's name. It is not a regular file.
    const std::string fifo = dir.file("rohr.jpg");
    ASSERT_EQ(test_support::run_tool({"mkfifo", fifo}).exit_status, 0);
    const std::string large = dir.write("gross.jpg", test_support::read_file(kJpeg));
    // truncate extends the copy of the JPEG to 65 MiB by padding it with zero bytes.
    ASSERT_EQ(test_support::run_tool({"truncate", "-s", "65M", large}).exit_status, 0);
    // The frame header claims 65535 x 65535 pixels, far beyond what a picture may have.
    std::string bytes = test_support::read_file(kJpeg);
    // FF C0 starts a JPEG baseline frame header. Its length takes two bytes and its precision one,
    // so offset 5 is the height, followed by the width, two bytes each.
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    bytes.replace(frame + 5, 4, "\xFF\xFF\xFF\xFF");
    const std::string huge = dir.write("riesig.jpg", bytes);

    for (const std::string& picture : {fifo, large, huge}) {
        SCOPED_TRACE(picture);
        CPageDocument doc;
        // The id is still nonzero: the failure shows only when the document is written.
        const int nId = doc.AddImage(picture.c_str());
        ASSERT_NE(nId, 0);
        // The picture is drawn on two pages, each with a text, so the test can check for one
        // report and for the pages still being written.
        for (int nPage = 0; nPage < 2; ++nPage) {
            if (nPage > 0)
                AddBreak(doc);
            AddShape(doc, PAGE_ELEMENT_PICTURE, {100, 300, 500, 500}, RGB(0, 0, 0))->m_nImageId = nId;
            AddFaceText(doc, "Arial", "Bild", 100);
        }
        // The number of message boxes seen so far, so that exactly one new box can be counted
        // after the write.
        const size_t nBoxes = platform::user::script::message_boxes().size();
        platform::user::script::answer_message_box(IDOK);
        const std::string path = WriteLibraryPdf(doc, dir, "page_document_no_picture.pdf");
        const std::vector<platform::host::MessageBoxRecord> boxes = platform::user::script::message_boxes();
        ASSERT_EQ(boxes.size(), nBoxes + 1);
        EXPECT_EQ(boxes.back().request.text, "Die Grafikdatei:\n" + picture + "\nkonnte nicht geladen werden");
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);
        // pdfimages prints two header lines, so two lines in all means no image was written.
        EXPECT_EQ(test_support::split_lines(Tool({"pdfimages", "-list", path})).size(), 2u);
        EXPECT_NE(PageText(path, 2).find("Bild"), std::string::npos);
    }
}

TEST(PageDocumentPdfLibraryTest, AFailedSaveKeepsTheOldFile)
{
    CPageDocument doc;
    FillAlignedTexts(doc);
    CPdfWriter writer;
    // The document is rendered once, and the same writer then attempts several saves.
    doc.RenderToPdfWriter(&writer, FALSE);
    ASSERT_TRUE(writer.IsLibraryMode());
    test_support::TempDir dir;
    // The folder "fehlt" does not exist in the temporary folder, so the save must fail and return
    // FALSE.
    EXPECT_FALSE(writer.Save(dir.file("fehlt/brief.pdf").c_str()));

    test_support::SmallDisk disk;
    const std::string path = disk.file("brief.pdf");
    test_support::TempDir other;
    // An existing file with known content is copied onto the small disk at the target path,
    // overwriting allowed. The helper then checks that this file survives a save that fills the
    // disk.
    const std::string old = other.write("alt.pdf", "%PDF-1.4 alt");
    ASSERT_TRUE(CopyFileA(old.c_str(), path.c_str(), FALSE));
    test_support::expect_full_disk_keeps_file(disk, path, [&] { return writer.Save(path.c_str()) != FALSE; });
}

} // namespace

} // namespace page_document_pdf_test
} // namespace
