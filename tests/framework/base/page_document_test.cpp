/*
 * Tests CPageDocument's model and its drawing. The model side covers element creation and
 * defaults, the image cache, page division by breaks and fitting the page into a device rectangle.
 * The drawing side renders each element kind onto an in-memory GDI canvas at several scales,
 * measures text against the built-in Helvetica Bold widths, and prints through the headless
 * printer, whose PDF output is checked with pdftotext, pdfimages, pdf_info and qpdf. Drawing tests
 * set m_dScale and m_rcPage themselves, or through FitToRect and DrawPage, and probe pixels: a
 * page coordinate x in tenths of a millimetre lands at m_rcPage.left + x × scale. Print tests
 * queue a dialog answer with script::answer_print_dialog before each Print call.
 */
#include "framework/base/page_document.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace page_document_test {
namespace {

// Compares field by field, because RECT has no equality operator.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PageDocumentTest, AddTextTakesTheDocumentsDefaults)
{
    CPageDocument doc;
    doc.m_strFace = "Times New Roman";
    doc.m_crText = RGB(0, 0x64, 0);
    doc.m_nOutputClass = PAGE_OUTPUT_SCREEN_AND_PDF;
    const RECT rect{10, 20, 300, 60};

    // Every carriage return is removed before the text is stored. An empty input adds nothing and
    // returns null, but a text made only of carriage returns still adds an element whose stored
    // text is empty. Trailing spaces are kept.
    const struct {
        const char* text;
        const char* stored; ///< null: nothing is added
    } cases[] = {
        {"Zeile\r\nzwei\r", "Zeile\nzwei"},
        {"", nullptr},
        {"\r\r", ""},
        {"Wort ", "Wort "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int nBefore = doc.m_Elements.GetCount();
        // Face, colour and output class are not parameters: they are copied from the document's
        // current settings, as checked below, so callers set those first.
        PageElement* pElement = doc.AddText(c.text, rect, DT_SINGLELINE | DT_NOPREFIX, 12, TRUE, 7,
                                            PAGE_TEXT_UNDERLINE);
        if (c.stored == nullptr) {
            EXPECT_EQ(pElement, nullptr);
            EXPECT_EQ(doc.m_Elements.GetCount(), nBefore);
            continue;
        }
        ASSERT_EQ(doc.m_Elements.GetCount(), nBefore + 1);
        // The returned pointer is the element just appended at the end of m_Elements.
        ASSERT_EQ(pElement, &doc.m_Elements.GetAt(nBefore));
        EXPECT_EQ(pElement->m_nKind, PAGE_ELEMENT_TEXT);
        EXPECT_STREQ(pElement->m_strText, c.stored);
        EXPECT_TRUE(SameRect(pElement->m_Rect, rect));
        EXPECT_EQ(pElement->m_nFormat, static_cast<UINT>(DT_SINGLELINE | DT_NOPREFIX));
        EXPECT_EQ(pElement->m_nSize, 12);
        EXPECT_TRUE(pElement->m_bBold);
        EXPECT_EQ(pElement->m_nLineStyle, PAGE_TEXT_UNDERLINE);
        EXPECT_STREQ(pElement->m_strFace, "Times New Roman");
        EXPECT_EQ(pElement->m_crColor, RGB(0, 0x64, 0));
        EXPECT_EQ(pElement->m_nOutputClass, PAGE_OUTPUT_SCREEN_AND_PDF);
        // Added texts always start without rotation and without a page link.
        EXPECT_EQ(pElement->m_nRotation, 0);
        EXPECT_EQ(pElement->m_nPageLink, PAGE_LINK_NONE);
    }
}

TEST(PageDocumentTest, AddElementGivesAFreshElement)
{
    CPageDocument doc;
    doc.m_strFace = "Courier New";
    doc.m_crText = RGB(200, 0, 0);
    // AddElement ignores the document's face and colour; a fresh element has the element defaults,
    // such as Arial 10 in black with a one-wide solid pen.
    PageElement* pElement = doc.AddElement();
    EXPECT_EQ(pElement->m_nKind, PAGE_ELEMENT_NONE);
    EXPECT_TRUE(SameRect(pElement->m_Rect, RECT{}));
    EXPECT_EQ(pElement->m_crColor, RGB(0, 0, 0));
    EXPECT_STREQ(pElement->m_strFace, "Arial");
    EXPECT_EQ(pElement->m_nSize, 10);
    EXPECT_EQ(pElement->m_nPenWidth, 1);
    EXPECT_EQ(pElement->m_nPenStyle, PS_SOLID);
    EXPECT_EQ(pElement->m_dwRop, static_cast<DWORD>(SRCCOPY));
    EXPECT_EQ(pElement->m_nOutputClass, PAGE_OUTPUT_EVERYWHERE);
    EXPECT_TRUE(pElement->m_ModuleList.IsEmpty());

    // Reset takes a filled element back to the same state.
    pElement->m_nKind = PAGE_ELEMENT_DOT_CODE;
    pElement->m_strText = "x";
    pElement->m_nPenWidth = 5;
    pElement->m_ModuleList.Add(3);
    // Reset brings every field changed above back to its default and empties the module list as
    // well.
    pElement->Reset();
    EXPECT_EQ(pElement->m_nKind, PAGE_ELEMENT_NONE);
    EXPECT_TRUE(pElement->m_strText.IsEmpty());
    EXPECT_EQ(pElement->m_nPenWidth, 1);
    EXPECT_TRUE(pElement->m_ModuleList.IsEmpty());
}

TEST(PageDocumentTest, ClearRestoresEveryDefault)
{
    CPageDocument doc;
    doc.AddText("a", RECT{0, 0, 10, 10}, 0, 10, FALSE, 0, 0);
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    doc.m_crFrame = doc.m_crText = doc.m_crLine = RGB(1, 2, 3);
    doc.m_crPage = RGB(4, 5, 6);
    doc.m_rcExtent = RECT{0, 0, 2970, 2100};
    doc.m_dScale = 0.5;
    doc.m_rcPage = RECT{1, 2, 3, 4};
    doc.m_bCutTexts = doc.m_bPageRange = doc.m_bPrinting = TRUE;
    doc.m_nLineWidth = 4;
    doc.m_nLineStyle = PS_DOT;
    doc.m_strFace = "Courier New";
    doc.m_nOutputClass = PAGE_OUTPUT_PRINTER_ONLY;
    doc.m_strInvoiceFile = "rechnung.xml";
    doc.m_nInvoiceProfile = 2;
    doc.m_Bookmarks.Add("Anlage", 3);
    doc.m_AttachedPdf.m_strFileName = "anlage.pdf";
    // Even /dev/null gets a non-zero id; files that hold no picture are cached with an empty
    // bitmap, as the next tests show.
    const int nImage = doc.AddImage("/dev/null");
    ASSERT_NE(nImage, 0);

    // Clear empties elements, images and bookmarks and restores every setting; after it the old
    // image id falls back to m_DefaultImage.
    doc.Clear();
    EXPECT_EQ(doc.m_Elements.GetCount(), 0);
    EXPECT_EQ(doc.m_Images.GetCount(), 0);
    EXPECT_EQ(doc.FindImage(nImage), &doc.m_DefaultImage);
    EXPECT_EQ(doc.m_Bookmarks.GetCount(), 0);
    EXPECT_EQ(doc.m_Bookmarks.m_Ids.GetCount(), 0);
    EXPECT_TRUE(doc.m_AttachedPdf.m_strFileName.IsEmpty());
    EXPECT_EQ(doc.m_crFrame, RGB(0, 0, 0));
    EXPECT_EQ(doc.m_crText, RGB(0, 0, 0));
    EXPECT_EQ(doc.m_crLine, RGB(0, 0, 0));
    EXPECT_EQ(doc.m_crPage, RGB(255, 255, 255));
    // The default extent is A4 portrait in tenths of a millimetre: 210 × 297 mm gives 2100 × 2970.
    EXPECT_TRUE(SameRect(doc.m_rcExtent, RECT{0, 0, 2100, 2970}));
    EXPECT_EQ(doc.m_dScale, 1.0);
    EXPECT_TRUE(SameRect(doc.m_rcPage, RECT{}));
    EXPECT_FALSE(doc.m_bCutTexts);
    EXPECT_FALSE(doc.m_bPageRange);
    EXPECT_FALSE(doc.m_bPrinting);
    EXPECT_EQ(doc.m_nLineWidth, 1);
    EXPECT_EQ(doc.m_nLineStyle, 0);
    EXPECT_STREQ(doc.m_strFace, "Arial");
    EXPECT_EQ(doc.m_nOutputClass, PAGE_OUTPUT_EVERYWHERE);
    EXPECT_TRUE(doc.m_strInvoiceFile.IsEmpty());
    EXPECT_EQ(doc.m_nInvoiceProfile, 0);
}

/// A 2 × 1 PNG, red then blue, made by ImageMagick.
void WriteRedBluePng(const std::string& path)
{
    // +append puts the two one-pixel colours side by side, which gives a width of 2.
    const test_support::ToolResult made = test_support::run_tool({"convert", "xc:red", "xc:blue", "+append", path});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

TEST(PageDocumentTest, AddImageCachesByTheFileThePathResolvesTo)
{
    const test_support::TempDir folder;
    const std::string logo = folder.file("Logo.png");
    const std::string other = folder.file("logo.png"); // a second file, differing only in case
    WriteRedBluePng(logo);
    WriteRedBluePng(other);

    CPageDocument doc;
    // A missing file returns 0 and adds no cache entry.
    EXPECT_EQ(doc.AddImage(folder.file("fehlt.png").c_str()), 0);
    EXPECT_EQ(doc.m_Images.GetCount(), 0);
    const int nLogo = doc.AddImage(logo.c_str());
    ASSERT_GT(nLogo, 0);
    // The same path again returns the cached id instead of loading the file a second time.
    EXPECT_EQ(doc.AddImage(logo.c_str()), nLogo);
    const int nOther = doc.AddImage(other.c_str());
    EXPECT_NE(nOther, nLogo);
    // No file has this spelling: the case-blind lookup finds one of the two, and its picture.
    const int nUpper = doc.AddImage(folder.file("LOGO.PNG").c_str());
    EXPECT_TRUE(nUpper == nLogo || nUpper == nOther) << nUpper;
    // Still two entries: the upper-case path reused an existing image instead of adding a third.
    EXPECT_EQ(doc.m_Images.GetCount(), 2);

    const PageImage* pLogo = doc.FindImage(nLogo);
    EXPECT_EQ(pLogo->m_nId, nLogo);
    EXPECT_STREQ(pLogo->m_strFileName, logo.c_str());
    EXPECT_EQ(pLogo->m_Image.GetWidth(), 2);
    // Unknown ids and 0 return the shared default image, whose bitmap is null, rather than a null
    // pointer.
    const PageImage* pUnknown = doc.FindImage(nOther + 1000);
    EXPECT_EQ(pUnknown, &doc.m_DefaultImage);
    EXPECT_TRUE(pUnknown->m_Image.IsNull());
    EXPECT_EQ(doc.FindImage(0), &doc.m_DefaultImage);

    // Ids come from one counter for the whole process.
    CPageDocument second;
    const int nSecond = second.AddImage(logo.c_str());
    // The second document continues the counter, so its id is above every id of the first; the
    // first document's ids are unknown to it and map to its default image.
    EXPECT_GT(nSecond, nOther);
    EXPECT_NE(second.FindImage(nLogo), second.FindImage(nSecond));
}

TEST(PageDocumentTest, AFileThatIsNoPictureGetsAnIdAndAnEmptyPicture)
{
    const test_support::TempDir folder;
    const std::string fifo = folder.file("pipe.png");
    // A named pipe with no writer; this row passes only if AddImage returns without waiting for
    // data on it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.write("huge.png", "\x89PNG\r\n\x1a\n");
    // Extends the file to 65 MiB of zero bytes after the few bytes written above.
    ASSERT_EQ(truncate(huge.c_str(), off_t{65} * 1024 * 1024), 0);
    // Written as GIF by convert under a .jpg name; it is the only row expected to decode, so
    // decoding does not go by the file extension.
    const std::string gif = folder.file("foto.jpg");
    const test_support::ToolResult made = test_support::run_tool({"convert", "xc:lime", "gif:" + gif});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    // Every row must still get a positive id; decoded says whether the cached picture has a
    // bitmap.
    const struct {
        std::string path;
        bool decoded;
    } rows[] = {
        {fifo, false},
        {"/dev/zero", false},
        {huge, false},
        {folder.write("claim.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0", 29)), false},
        {folder.write("logo.wmf", std::string("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x10\x00\x10\x00", 14) + std::string(60, '\0')), false},
        {gif, true},
    };
    CPageDocument doc;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const int nId = doc.AddImage(row.path.c_str());
        ASSERT_GT(nId, 0);
        EXPECT_EQ(doc.FindImage(nId)->m_Image.IsNull(), !row.decoded);
    }
}

/// A document whose elements are texts naming their page, with page breaks where `pages` says:
/// each entry is the number of texts on that page.
void FillPages(CPageDocument& doc, const std::vector<int>& pages)
{
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
        for (int i = 0; i < pages[page]; ++i) {
            const std::string text = "Seite " + std::to_string(page + 1);
            // Texts on one page are stacked 100 apart: text i spans y 200 + 100i to 290 + 100i.
            doc.AddText(text.c_str(), RECT{200, 200 + 100 * i, 1500, 290 + 100 * i}, DT_SINGLELINE, 12, FALSE, 0, 0);
        }
    }
}

TEST(PageDocumentTest, PageBreaksDivideThePages)
{
    CPageDocument doc;
    EXPECT_EQ(doc.PageCount(), 1) << "a document without breaks has one page";
    EXPECT_EQ(doc.FirstElementOfPage(1), 0);
    // Elements: 0 text, 1 break, 2 text, 3 break, 4 break, 5 text.
    FillPages(doc, {1, 1, 0, 1});
    EXPECT_EQ(doc.PageCount(), 4);
    const struct {
        int page;
        int first;
    } cases[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 4}, {3, 5}, {4, 6}, {9, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(doc.FirstElementOfPage(c.page), c.first) << "page " << c.page;
}

TEST(PageDocumentTest, FitToRectKeepsTheAspectAndPlacesThePageByFlags)
{
    // The scale is the smaller of target width / 2100 and target height / 2970, which keeps the
    // extent's aspect. For 1000 × 500, 500 / 2970 ≈ 0.168 wins, and the page is 353 wide: centred
    // at (1000 − 353) / 2 = 323, right-aligned at 647, or left at the target's edge. For 210 × 400
    // the width wins at 0.1, and the page is 297 high: centred at 10 + 51 = 61, or at the bottom
    // from 113. Right and bottom flags beat centring.
    const struct {
        const char* name;
        RECT target;
        UINT flags;
        RECT page;
        double scale;
    } cases[] = {
        {"A4 aspect: the target itself", {10, 20, 220, 317}, PAGE_FIT_CENTER, {10, 20, 220, 317}, 0.1},
        {"landscape, centred", {0, 0, 1000, 500}, PAGE_FIT_CENTER, {323, 0, 676, 500}, 500.0 / 2970},
        {"landscape, right wins over centred", {0, 0, 1000, 500}, PAGE_FIT_RIGHT | PAGE_FIT_CENTER_HORZ,
         {647, 0, 1000, 500}, 500.0 / 2970},
        {"landscape, no flags: left", {5, 0, 1005, 500}, 0, {5, 0, 358, 500}, 500.0 / 2970},
        {"tall, centred", {0, 10, 210, 410}, PAGE_FIT_CENTER, {0, 61, 210, 358}, 0.1},
        {"tall, bottom wins over centred", {0, 10, 210, 410}, PAGE_FIT_BOTTOM | PAGE_FIT_CENTER_VERT,
         {0, 113, 210, 410}, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPageDocument doc;
        doc.FitToRect(c.flags, c.target);
        EXPECT_TRUE(SameRect(doc.m_rcPage, c.page))
            << doc.m_rcPage.left << "," << doc.m_rcPage.top << "," << doc.m_rcPage.right << "," << doc.m_rcPage.bottom;
        EXPECT_DOUBLE_EQ(doc.m_dScale, c.scale);
    }
    // A zero-height extent counts as empty, and the scale becomes 0, although the width alone
    // would give 100 / 2100.
    CPageDocument empty;
    empty.m_rcExtent = RECT{0, 0, 2100, 0};
    empty.FitToRect(PAGE_FIT_CENTER, RECT{0, 0, 100, 100});
    EXPECT_EQ(empty.m_dScale, 0.0) << "an empty extent has no scale";
}

// Appends a shape element; the output class defaults to everywhere, the same as a fresh element.
PageElement* AddShape(CPageDocument& doc, int nKind, RECT rect, COLORREF color, int nOutputClass = PAGE_OUTPUT_EVERYWHERE)
{
    PageElement* pElement = doc.AddElement();
    pElement->m_nKind = nKind;
    pElement->m_Rect = rect;
    pElement->m_crColor = color;
    pElement->m_nOutputClass = nOutputClass;
    return pElement;
}

// Counts pixels of exactly that colour inside area, which the canvas picture marks with '#'.
int CountInk(const MemoryCanvas& canvas, COLORREF ink, RECT area)
{
    const std::string picture = canvas.picture(ink, area);
    return static_cast<int>(std::count(picture.begin(), picture.end(), '#'));
}

TEST(PageDocumentTest, DrawPageDrawsOnePageClippedToItsFramedArea)
{
    constexpr COLORREF kCanvas = RGB(0, 0, 255);
    constexpr COLORREF kFill = RGB(200, 0, 0);
    constexpr COLORREF kLine = RGB(0, 128, 0);
    constexpr COLORREF kText = RGB(0, 0, 128);
    CPageDocument doc;
    doc.m_crPage = RGB(255, 255, 240);
    doc.m_crFrame = RGB(90, 90, 90);
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {100, 100, 500, 300}, kFill);
    AddShape(doc, PAGE_ELEMENT_LINE, {100, 1000, 1000, 1000}, kLine);
    AddShape(doc, PAGE_ELEMENT_LINE, {100, 1200, 1000, 1200}, PAGE_GUIDE_COLOR);
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {100, 1400, 500, 1600}, PAGE_GUIDE_COLOR);
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {600, 1400, 1000, 1600}, kFill, PAGE_OUTPUT_PRINTER_ONLY);
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {1800, 2000, 3000, 2200}, kFill); // beyond the page's right edge
    doc.m_crText = kText;
    // Six ampersands: read as prefixes, as DrawText does without DT_NOPREFIX, they would show only
    // three, and the format passed here has just DT_SINGLELINE.
    doc.AddText("&&&&&&", RECT{100, 1700, 2000, 1900}, DT_SINGLELINE, 40, TRUE, 0, 0);
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {1000, 100, 1500, 300}, kLine);

    // The target has the A4 aspect at 0.1 pixels per tenth of a millimetre: the page is
    // (10, 10) - (220, 307) and an element at (x, y) lands at (10 + x / 10, 10 + y / 10).
    MemoryCanvas canvas(240, 330, kCanvas);
    CDC dc;
    dc.Attach(canvas.dc());
    const COLORREF crTextBefore = dc.GetTextColor();
    EXPECT_TRUE(doc.DrawPage(&dc, 0, PAGE_FIT_CENTER, 10, 10, 220, 307));

    // Each probe uses 10 + x / 10. The filled rectangle 100..500 covers pixels 20..60, so 30 is
    // inside and 61 beside it. Line y 1000 lands on row 110 and the guide line on 130. The
    // printer-only fill would cover 70..110. The rectangle reaching 3000 is clipped at the page
    // edge 220. Page 1's element would sit at 110..160 by 20..40. The frame lies on the page's
    // left edge at x 10.
    const struct {
        const char* what;
        int x, y;
        COLORREF expected;
    } probes[] = {
        {"outside the page", 5, 5, kCanvas},
        {"page frame", 10, 150, RGB(90, 90, 90)},
        {"page area", 12, 150, RGB(255, 255, 240)},
        {"filled rectangle", 30, 30, kFill},
        {"beside it", 61, 30, RGB(255, 255, 240)},
        {"line, one pixel at this scale", 50, 110, kLine},
        {"below the line", 50, 111, RGB(255, 255, 240)},
        {"guide line in light grey", 50, 130, PAGE_GUIDE_PEN_COLOR},
        {"guide fill keeps its colour", 30, 150, PAGE_GUIDE_COLOR},
        {"printer-only element left out", 80, 150, RGB(255, 255, 240)},
        {"clipped at the page's right edge", 215, 215, kFill},
        {"nothing beyond it", 225, 215, kCanvas},
        {"the next page's element left out", 120, 20, RGB(255, 255, 240)},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(GetPixel(canvas.dc(), probe.x, probe.y), probe.expected) << probe.what;
    // The text is drawn in its colour, 14 pixels high, with every "&" as it stands: read as
    // prefixes, the six would draw only three, ending before x = 55.
    EXPECT_GT(CountInk(canvas, kText, {20, 180, 55, 200}), 0);
    EXPECT_GT(CountInk(canvas, kText, {60, 180, 200, 200}), 0) << "DT_NOPREFIX is added";

    EXPECT_EQ(dc.GetTextColor(), crTextBefore) << "the DC's state is restored";
    dc.FillSolidRect(0, 0, 4, 4, kLine);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kLine) << "no clipping is left behind";

    // Repaints before drawing page 1, so only that page's element shows: it appears at 110..160 by
    // 20..40, and page 0's filled rectangle is gone.
    canvas.fill(kCanvas);
    doc.DrawPage(&dc, 1, PAGE_FIT_CENTER, 10, 10, 220, 307);
    EXPECT_EQ(GetPixel(canvas.dc(), 120, 20), kLine);
    EXPECT_EQ(GetPixel(canvas.dc(), 30, 30), RGB(255, 255, 240));
    // Detaches so the CDC wrapper does not release the canvas's DC when it is destroyed.
    dc.Detach();
}

/// Runs ImageMagick's convert; the last argument is the file it writes.
void Convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"convert"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const test_support::ToolResult made = test_support::run_tool(argv);
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

// True when each of the three channels differs by at most tolerance.
bool Near(COLORREF actual, COLORREF expected, int tolerance)
{
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

TEST(PageDocumentTest, EveryShapeKindDrawsAtAnyScale)
{
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    constexpr COLORREF kInk = RGB(200, 100, 60);
    constexpr COLORREF kInkOutline = RGB(150, 50, 10); // 50 darker on each channel
    constexpr COLORREF kRed = RGB(255, 0, 0);
    const test_support::TempDir folder;
    const std::string quadrants = folder.file("quadrants.png");
    // A 2 × 2 picture with red and lime above and blue and yellow below, so each quadrant probe
    // sees a single colour.
    Convert({"(", "xc:red", "xc:lime", "+append", ")", "(", "xc:blue", "xc:yellow", "+append", ")", "-append", quadrants});
    const std::string photo = folder.file("photo.jpg");
    Convert({"-size", "16x16", "xc:rgb(30,90,200)", photo});
    const std::string clear = folder.file("clear.png");
    // Half-transparent red; drawn over white it should blend to about (255, 128, 128), as its row
    // expects.
    Convert({"-size", "4x4", "xc:rgba(255,0,0,0.5)", clear});

    struct Probe {
        double fx, fy; ///< where in the element's device rectangle, 0 to 1
        COLORREF color;
    };
    // tolerance allows for JPEG and blending error; modules fills m_ModuleList and pie fills
    // m_PiePoints in order.
    struct Row {
        const char* name;
        int kind;
        COLORREF color;
        const char* image; ///< a file for a picture
        std::vector<Probe> probes;
        int tolerance = 0;
        std::vector<int> modules = {};
        std::vector<int> pie = {};
    };
    // Outline rows probe the edges and the centre: outlines leave the centre white, fills colour
    // it, and the outlined rectangle has a black border around a fill in its own colour.
    // Guide-coloured outlines are drawn in PAGE_GUIDE_PEN_COLOR, while a guide fill keeps
    // PAGE_GUIDE_COLOR. The dot-code probes sit at the centres of a 3 × 3 grid and expect ink only
    // on the falling diagonal. The pie probe at (0.5, 0.25) lies on its vertical radius, which is
    // drawn in the darker outline colour.
    const Row rows[] = {
        {"frame", PAGE_ELEMENT_FRAME, kInk, nullptr, {{0, 0.5, kInk}, {0.5, 0, kInk}, {0.5, 0.5, kWhite}}},
        {"guide frame", PAGE_ELEMENT_FRAME, PAGE_GUIDE_COLOR, nullptr,
         {{0, 0.5, PAGE_GUIDE_PEN_COLOR}, {0.5, 0.5, kWhite}}},
        {"guide fill", PAGE_ELEMENT_FILLED_RECT, PAGE_GUIDE_COLOR, nullptr, {{0.5, 0.5, PAGE_GUIDE_COLOR}}},
        {"outlined over the red brush", PAGE_ELEMENT_OUTLINED_RECT, kInk, nullptr,
         {{0, 0.5, RGB(0, 0, 0)}, {0.5, 0, RGB(0, 0, 0)}, {0.1, 0.1, kInk}, {0.5, 0.5, kInk}}},
        {"ellipse", PAGE_ELEMENT_ELLIPSE, kInk, nullptr, {{0, 0.5, kInk}, {0.5, 0, kInk}, {0.5, 0.5, kWhite}, {0.03, 0.03, kWhite}}},
        {"filled ellipse", PAGE_ELEMENT_FILLED_ELLIPSE, kInk, nullptr, {{0.5, 0.5, kInk}, {0.03, 0.03, kWhite}}},
        {"round rectangle", PAGE_ELEMENT_ROUND_RECT, kInk, nullptr, {{0, 0.5, kInk}, {0, 0, kWhite}, {0.5, 0.5, kWhite}}},
        {"dot code", PAGE_ELEMENT_DOT_CODE, kInk, nullptr,
         {{1 / 6.0, 1 / 6.0, kInk}, {0.5, 0.5, kInk}, {5 / 6.0, 5 / 6.0, kInk}, {5 / 6.0, 1 / 6.0, kWhite}, {1 / 6.0, 5 / 6.0, kWhite}},
         0, {3, 0, 4, 8}},
        {"dot code without modules", PAGE_ELEMENT_DOT_CODE, kInk, nullptr, {{0.5, 0.5, kWhite}}, 0, {0, 0}},
        // From the start at the right to the end at the top: the upper right quadrant.
        {"pie", PAGE_ELEMENT_PIE, kInk, nullptr,
         {{0.7, 0.3, kInk}, {0.3, 0.3, kWhite}, {0.7, 0.7, kWhite}, {0.3, 0.7, kWhite}, {0.5, 0.25, kInkOutline}},
         0, {}, {600, 200, 1000, 600}},
        {"picture", PAGE_ELEMENT_PICTURE, kInk, quadrants.c_str(),
         {{0.25, 0.25, RGB(255, 0, 0)}, {0.75, 0.25, RGB(0, 255, 0)}, {0.25, 0.75, RGB(0, 0, 255)}, {0.75, 0.75, RGB(255, 255, 0)}}},
        {"JPEG", PAGE_ELEMENT_PICTURE, kInk, photo.c_str(), {{0.5, 0.5, RGB(30, 90, 200)}}, 4},
        {"transparency over white", PAGE_ELEMENT_PICTURE, kInk, clear.c_str(), {{0.5, 0.5, RGB(255, 128, 128)}}, 2},
    };
    // Every row runs at two scales; the element 200..1000 lands at 5 + 200 × scale to 5 + 1000 ×
    // scale, which is 25..105 at 0.1 and 45..205 at 0.2.
    for (const double scale : {0.1, 0.2}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(scale));
            CPageDocument doc;
            doc.m_dScale = scale;
            doc.m_rcPage = RECT{5, 5, 5 + static_cast<int>(2100 * scale), 5 + static_cast<int>(2970 * scale)};
            PageElement* pElement = AddShape(doc, row.kind, {200, 200, 1000, 1000}, row.color);
            if (row.image != nullptr)
                pElement->m_nImageId = doc.AddImage(row.image);
            for (const int nModule : row.modules)
                pElement->m_ModuleList.Add(nModule);
            for (size_t i = 0; i < row.pie.size(); ++i)
                pElement->m_PiePoints[i] = row.pie[i];
            MemoryCanvas canvas(250, 250);
            CDC dc;
            dc.Attach(canvas.dc());
            CBrush red;
            red.CreateSolidBrush(kRed);
            // A red brush is selected first, so a shape drawn with the DC's current brush instead
            // of its own would leave red pixels, which the count below rejects.
            CBrush* pOldBrush = dc.SelectObject(&red);
            doc.RenderElement(&dc, *pElement);
            dc.SelectObject(pOldBrush);
            dc.Detach();
            const int left = 5 + static_cast<int>(200 * scale);
            const int right = static_cast<int>(1000 * scale + 5);
            for (const Probe& probe : row.probes) {
                // Probes at 1 are pulled back to right − 1, the last pixel inside; y uses left as
                // well because the element is square.
                const int x = std::min(left + static_cast<int>(probe.fx * (right - left)), right - 1);
                const int y = std::min(left + static_cast<int>(probe.fy * (right - left)), right - 1);
                const COLORREF actual = GetPixel(canvas.dc(), x, y);
                EXPECT_TRUE(Near(actual, probe.color, row.tolerance))
                    << probe.fx << "," << probe.fy << " at " << x << "," << y << ": " << std::hex << actual;
            }
            // Picture rows are skipped here because the quadrant picture itself contains red.
            if (row.image == nullptr) {
                EXPECT_EQ(CountInk(canvas, kRed, {0, 0, 250, 250}), 0) << "the brush selected before shows nowhere";
            }
            // The pixel two above and two left of the element stays white: nothing is drawn
            // outside it.
            EXPECT_EQ(GetPixel(canvas.dc(), left - 2, left - 2), kWhite) << "nothing outside the element";
        }
    }
}

TEST(PageDocumentTest, PdfPagesFitTheirBoxFromTheTopLeftAndCloseTheFileAfterTheLastPage)
{
    constexpr COLORREF kCanvas = RGB(90, 90, 90);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    constexpr COLORREF kInk = RGB(0, 120, 0);
    const test_support::TempDir folder;
    const std::string pdf = folder.file("anlage.pdf");
    // Two pages twice as wide as high: in the square element they fill its upper half.
    quick_pdf_test::write_fixture(pdf, {{300, 150, 0xFF0000}, {300, 150, 0x0000FF}});
    struct Row {
        const char* name;
        std::string file;
        int page;
        COLORREF color; ///< inside the fitted box, kCanvas where nothing is drawn
        bool openAfter;
        const char* caption = "";
    };
    // openAfter: the attached file stays open after any page but its last, so page 1 leaves it
    // open and page 2 closes it. A page outside 1..2, or a missing file, draws nothing and leaves
    // nothing open. A name differing only in letter case still opens the file.
    const Row rows[] = {
        {"first page", pdf, 1, RGB(255, 0, 0), true},
        {"last page", pdf, 2, RGB(0, 0, 255), false},
        {"named in another letter case", folder.file("ANLAGE.PDF"), 1, RGB(255, 0, 0), true},
        {"page past the end", pdf, 3, kCanvas, false},
        {"page 0", pdf, 0, kCanvas, false},
        {"missing file", folder.file("fehlt.pdf"), 1, kCanvas, false},
        {"with a caption", pdf, 1, RGB(255, 0, 0), true, "Anlage 1"},
    };
    for (const double scale : {0.1, 0.2}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(scale));
            CPageDocument doc;
            doc.m_dScale = scale;
            doc.m_rcPage = RECT{5, 5, 5 + static_cast<int>(2100 * scale), 5 + static_cast<int>(2970 * scale)};
            PageElement* pElement = AddShape(doc, PAGE_ELEMENT_PDF_PAGE, {200, 200, 1000, 1000}, kInk);
            pElement->m_strPdfFile = row.file.c_str();
            pElement->m_nPdfPage = row.page;
            pElement->m_strText = row.caption;
            MemoryCanvas canvas(430, 620, kCanvas);
            CDC dc;
            dc.Attach(canvas.dc());
            doc.RenderElement(&dc, *pElement);
            dc.Detach();

            // The element spans 200..1000 again: at 0.1 its box starts at 25 and is 80 wide, and
            // the wide page fills its full width and its upper half.
            const int left = 5 + static_cast<int>(200 * scale);
            const int size = static_cast<int>(800 * scale);
            EXPECT_EQ(GetPixel(canvas.dc(), left + 1, left + 1), row.color) << "from the top-left corner";
            EXPECT_EQ(GetPixel(canvas.dc(), left + size - 4, left + size / 2 - 3), row.color) << "the full width";
            EXPECT_EQ(GetPixel(canvas.dc(), left + 2, left + size / 2 + 3), kCanvas) << "half the height";
            EXPECT_EQ(GetPixel(canvas.dc(), left - 1, left - 1), kCanvas);
            EXPECT_EQ(doc.m_AttachedPdf.IsOpen(), row.openAfter);
            if (!*row.caption) {
                EXPECT_EQ(CountInk(canvas, kWhite, {250, 0, 430, 60}), 0) << "no caption";
                continue;
            }
            // The caption's box ends 100 from the page's right and top edges; it is as wide as its
            // text plus 50 and as high as a line plus 50, framed in the element's colour.
            SIZE text{};
            MeasureText(&text, "Arial", 10, FALSE, row.caption);
            const int right = static_cast<int>(2000 * scale + 5);
            // The caption box's left edge is 2000 minus the text width minus 50, scaled and
            // shifted by the page's offset of 5.
            const int boxLeft = static_cast<int>((2000 - text.cx - 50) * scale) + 5;
            const int top = static_cast<int>(100 * scale) + 5;
            // 42 is one line at size 10, the height MeasureTextBlock gives an empty text at that
            // size.
            const int bottom = static_cast<int>((100 + 50 + 42) * scale + 5);
            const int middle = (top + bottom) / 2;
            EXPECT_EQ(GetPixel(canvas.dc(), boxLeft, middle), kInk);
            EXPECT_EQ(GetPixel(canvas.dc(), right - 1, middle), kInk);
            EXPECT_EQ(GetPixel(canvas.dc(), boxLeft + 1, middle), kWhite);
            EXPECT_EQ(GetPixel(canvas.dc(), boxLeft + 3, top + 1), kWhite);
            EXPECT_EQ(GetPixel(canvas.dc(), right + 1, middle), kCanvas);
            EXPECT_EQ(GetPixel(canvas.dc(), boxLeft + 3, bottom + 1), kCanvas);
            int nDark = 0;
            for (int y = top + 1; y < bottom - 1; ++y)
                for (int x = boxLeft + 1; x < right - 1; ++x)
                    nDark += Near(GetPixel(canvas.dc(), x, y), RGB(0x14, 0x14, 0x14), 40);
            // Dark text pixels are required only at 0.2; at 0.1 the caption may be too small to
            // leave any.
            if (scale >= 0.2) {
                EXPECT_GT(nDark, 0) << "the text in dark grey";
            }
        }
    }
}

TEST(PageDocumentTest, DrawPageClosesThePdfFileItsPageOpened)
{
    const test_support::TempDir folder;
    const std::string pdf = folder.file("anlage.pdf");
    quick_pdf_test::write_fixture(pdf, {{210, 297, 0x0000FF}, {210, 297, 0x00FF00}, {210, 297, 0xFF0000}});
    CPageDocument doc;
    for (int page = 1; page <= 2; ++page) {
        if (page > 1)
            doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
        PageElement* pElement = AddShape(doc, PAGE_ELEMENT_PDF_PAGE, {0, 0, 2100, 2970}, RGB(0, 0, 0));
        pElement->m_strPdfFile = pdf.c_str();
        pElement->m_nPdfPage = page;
    }
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        MemoryCanvas canvas(220, 310);
        CDC dc;
        dc.Attach(canvas.dc());
        // Each page's PDF element opens the file. DrawPage closes it again and clears the name,
        // even after page 1, which is not the file's last page and would leave it open with
        // RenderElement alone.
        EXPECT_TRUE(doc.DrawPage(&dc, page, PAGE_FIT_CENTER, 0, 0, 210, 297));
        dc.Detach();
        EXPECT_EQ(GetPixel(canvas.dc(), 100, 150), page == 0 ? RGB(0, 0, 255) : RGB(0, 255, 0));
        EXPECT_FALSE(doc.m_AttachedPdf.IsOpen());
        EXPECT_TRUE(doc.m_AttachedPdf.m_strFileName.IsEmpty());
    }
}

TEST(PageDocumentTest, PicturesWithoutABitmapDrawNothing)
{
    const test_support::TempDir folder;
    const std::string text = folder.write("logo.png", "kein Bild");
    CPageDocument doc;
    doc.m_rcPage = RECT{0, 0, 210, 297};
    doc.m_dScale = 0.1;
    // An id of 0, a negative id, an unknown id and the id of a file that is no picture all lead to
    // a null bitmap, so the whole canvas stays white.
    for (const int nId : {0, -3, 4711, doc.AddImage(text.c_str())}) {
        SCOPED_TRACE(nId);
        PageElement* pElement = AddShape(doc, PAGE_ELEMENT_PICTURE, {0, 0, 2100, 2970}, RGB(0, 0, 0));
        pElement->m_nImageId = nId;
        MemoryCanvas canvas(210, 297);
        CDC dc;
        dc.Attach(canvas.dc());
        doc.RenderElement(&dc, *pElement);
        dc.Detach();
        EXPECT_EQ(CountInk(canvas, RGB(255, 255, 255), {0, 0, 210, 297}), 210 * 297);
    }
}

TEST(PageDocumentTest, PensAreATenthOfAMillimetreOnScreenAndTheirOwnWidthInPrint)
{
    // On screen the width ignores m_nPenWidth and is one tenth of a millimetre scaled: 3 pixels at
    // scale 3 and 1 at 0.1. In print it is m_nPenWidth unscaled, and 0 gives GDI's one-pixel pen.
    const struct {
        BOOL printing;
        double scale;
        int penWidth;
        int thickness;
    } cases[] = {
        {FALSE, 0.1, 5, 1},
        {FALSE, 3.0, 5, 3},
        {TRUE, 3.0, 5, 5},
        {TRUE, 3.0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.printing) + " " + std::to_string(c.scale) + " " + std::to_string(c.penWidth));
        CPageDocument doc;
        doc.m_bPrinting = c.printing;
        doc.m_dScale = c.scale;
        doc.m_rcPage = RECT{0, 0, 100, 100};
        // The line runs at y = 100 from x = 0 to 900, which lands at y = 10 or 300.
        PageElement* pLine = AddShape(doc, PAGE_ELEMENT_LINE, {0, 100, 900, 100}, RGB(0, 0, 0));
        pLine->m_nPenWidth = c.penWidth;
        MemoryCanvas canvas(100, 400);
        CDC dc;
        dc.Attach(canvas.dc());
        doc.RenderElement(&dc, *pLine);
        dc.Detach();
        // The black pixels in the one-pixel column at x 20 give the line's thickness.
        EXPECT_EQ(CountInk(canvas, RGB(0, 0, 0), {20, 0, 21, 400}), c.thickness);
    }
}

TEST(PageDocumentTest, MeasureTextBlockCountsLinesAndTheWidestLine)
{
    // Both "\r\n" and "\n" end a line, and the height is lines × one line's height: 84 = 2 × 42 at
    // size 10. Width is the widest line in built-in units × size × 254 / 72 / 1000, rounded down;
    // code 196 has no table entry, so 500 × 12 × 254 / 72 / 1000 = 21.2 gives 21.
    const struct {
        const char* text;
        int size;
        int height;
        int width;
    } cases[] = {
        {"A\r\nB", 10, 84, 25},
        {"", 10, 42, 0},
        {"W\nii\n", 9, 105, 29}, // an ending line break starts an empty line
        {"\xC4", 12, 49, 21},    // outside the table: 500
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Left, top and bottom stay as they are; only right becomes left plus the widest line.
        RECT box{100, 7, 0, 9};
        EXPECT_EQ(MeasureTextBlock(c.text, &box, c.size), c.height);
        EXPECT_TRUE(SameRect(box, RECT{100, 7, 100 + c.width, 9}));
    }
}

TEST(PageDocumentTest, BuiltInWidthsAreTheHelveticaBoldMetrics)
{
    // The metrics file at this path serves as the reference for the Helvetica Bold widths.
    const std::string afm = "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.afm";
    int nCompared = 0;
    // The oracle script prints one "code width" pair per line for the font's characters.
    for (const std::string& line : test_support::oracle_lines("afm_widths.py", {afm})) {
        const std::vector<std::string> fields = test_support::split_fields(line, ' ');
        ASSERT_EQ(fields.size(), 2u) << line;
        const int code = std::stoi(fields[0]);
        const int width = std::stoi(fields[1]);
        // Only codes 32 to 122 are in the built-in table, and all 91 of them must appear in the
        // metrics.
        if (code < 32 || code > 122)
            continue;
        EXPECT_EQ(BuiltInCharWidth(static_cast<unsigned char>(code)), width) << "code " << code;
        ++nCompared;
    }
    EXPECT_EQ(nCompared, 122 - 32 + 1);
    // Codes outside that range, control codes and 8-bit codes alike, fall back to 500.
    for (int code : {0, 31, 123, 196, 255})
        EXPECT_EQ(BuiltInCharWidth(static_cast<unsigned char>(code)), 500) << "code " << code;
}

TEST(PageDocumentTest, MeasureTextOnScreenAgreesWithTheMetricCompatibleWidths)
{
    // Arial resolves to a face with Helvetica's widths: the screen measure is the built-in width
    // widened by 3 %, up to the rounding of whole pixels.
    for (const char* text : {"Seite 12 von 40", "Mmmm", "iiii"}) {
        SCOPED_TRACE(text);
        SIZE size{};
        EXPECT_EQ(MeasureText(&size, "Arial", 12, TRUE, text), &size);
        RECT box{};
        MeasureTextBlock(text, &box, 12);
        EXPECT_NEAR(size.cx, box.right * 1.03, 8);
        // 12 points is 12 × 254 / 72 = 42 tenths of a millimetre in integer division; the height
        // must lie above that and below 63, one and a half times as much.
        EXPECT_GT(size.cy, 12 * 254 / 72) << "the height holds the line spacing";
        EXPECT_LT(size.cy, 12 * 254 / 72 * 3 / 2);
    }
    SIZE regular{};
    SIZE bold{};
    MeasureText(&regular, "Arial", 12, FALSE, "Mmmm");
    MeasureText(&bold, "Arial", 12, TRUE, "Mmmm");
    // The bold face makes the same text wider.
    EXPECT_LT(regular.cx, bold.cx);
}

// ---- printing through the headless printer ---------------------------------------------------------

namespace script = platform::user::script;

// pdftotext with -f n -l n extracts page n alone, counting from 1.
std::string PdfPageText(const std::string& path, int page)
{
    const std::string number = std::to_string(page);
    const test_support::ToolResult result =
        test_support::run_tool({"pdftotext", "-f", number, "-l", number, path, "-"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

// Each print test gets an application object, whose defaults carry print settings from one dialog
// to the next, and a temporary folder for the printed PDFs.
class PageDocumentPrintTest : public testing::Test {
protected:
    CWinApp m_app{"Seitendruck"};
    test_support::TempDir m_dir;
};

TEST_F(PageDocumentPrintTest, PrintsOnePrinterPagePerPageWithSomethingPrintable)
{
    CPageDocument doc;
    // Two breaks in a row leave two empty pages between the first and the last.
    FillPages(doc, {2, 0, 0, 1});
    const std::string path = m_dir.file("seiten.pdf");
    // The answer names the file the headless printer writes; its second field, the chosen page
    // ranges, is empty here.
    script::answer_print_dialog({path, {}, false, 0});
    ASSERT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
    EXPECT_FALSE(doc.m_bPrinting);
    EXPECT_FALSE(script::print_dialogs().back().request.offer_pages) << "no range without the page-range flag";
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "2") << "the two empty pages give no printer page";
    // 595 points is the width of A4 portrait.
    EXPECT_NE(test_support::pdf_info(path, "Page size").find("595"), std::string::npos) << test_support::pdf_info(path, "Page size");
    EXPECT_NE(PdfPageText(path, 1).find("Seite 1"), std::string::npos);
    EXPECT_NE(PdfPageText(path, 2).find("Seite 4"), std::string::npos);
    EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);
}

TEST_F(PageDocumentPrintTest, GuidesAndScreenOnlyElementsNeverPrint)
{
    CPageDocument doc;
    AddShape(doc, PAGE_ELEMENT_LINE, {0, 0, 100, 100}, PAGE_GUIDE_COLOR);
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, {0, 0, 100, 100}, RGB(0, 0, 0), PAGE_OUTPUT_SCREEN_AND_PDF);
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    const std::string path = m_dir.file("leer.pdf");
    script::answer_print_dialog({path, {}, false, 0});
    EXPECT_TRUE(doc.Print(FALSE, nullptr, 0, 0)) << "nothing to print is no failure";
    EXPECT_FALSE(std::filesystem::exists(path)) << "and no empty job is spooled";

    // FillPages appends after the break, so its text sits on page 2. Marked screen-and-printer, it
    // prints, and only that page gives a printer page.
    FillPages(doc, {1});
    doc.m_Elements.GetAt(doc.m_Elements.GetCount() - 1).m_nOutputClass = PAGE_OUTPUT_SCREEN_AND_PRINTER;
    script::answer_print_dialog({path, {}, false, 0});
    EXPECT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "1");
}

TEST_F(PageDocumentPrintTest, ACancelledDialogPrintsNothing)
{
    CPageDocument doc;
    FillPages(doc, {1});
    const std::string path = m_dir.file("abbruch.pdf");
    // Cancelling makes Print return FALSE, still resets m_bPrinting and spools no file.
    script::cancel_print_dialog();
    EXPECT_FALSE(doc.Print(FALSE, nullptr, 0, 0));
    EXPECT_FALSE(doc.m_bPrinting);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PageDocumentPrintTest, AChosenRangePrintsOnlyItsPagesInTheAskedOrientation)
{
    CPageDocument doc;
    FillPages(doc, {1, 1, 1, 1});
    doc.m_bPageRange = TRUE;
    const std::string path = m_dir.file("bereich.pdf");
    // Pages 2 to 3 are chosen; Print's first argument TRUE asks for landscape, which shows in the
    // dialog request.
    script::answer_print_dialog({path, {{2, 3}}, false, 0});
    ASSERT_TRUE(doc.Print(TRUE, nullptr, 0, 0));
    const auto request = script::print_dialogs().back().request;
    EXPECT_TRUE(request.offer_pages);
    EXPECT_EQ(request.min_page, 1);
    // The range offered runs from 1 to the document's page count.
    EXPECT_EQ(request.max_page, 4);
    EXPECT_EQ(request.orientation, platform::host::PageOrientation::Landscape);
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "2");
    EXPECT_NE(PdfPageText(path, 1).find("Seite 2"), std::string::npos);
    EXPECT_NE(PdfPageText(path, 2).find("Seite 3"), std::string::npos);
    // 841.89 points wide is A4 landscape.
    EXPECT_NE(test_support::pdf_info(path, "Page size").find("841.89 x 595"), std::string::npos) << test_support::pdf_info(path, "Page size");

    // The orientation stays in the application's defaults for the next dialog.
    script::answer_print_dialog({m_dir.file("hoch.pdf"), {}, false, 0});
    doc.m_bPageRange = FALSE;
    ASSERT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
    // With FALSE the next request is portrait again, so the orientation follows each call's
    // argument.
    EXPECT_EQ(script::print_dialogs().back().request.orientation, platform::host::PageOrientation::Portrait);
}

TEST_F(PageDocumentPrintTest, PicturesPrintAndARangeNeedsThePageRangeFlag)
{
    const std::string logo = m_dir.file("logo.png");
    Convert({"-size", "8x8", "xc:rgb(30,90,200)", logo});
    CPageDocument doc;
    FillPages(doc, {1, 1, 1});
    // Added after FillPages, the picture belongs to page 3.
    PageElement* pPicture = AddShape(doc, PAGE_ELEMENT_PICTURE, {200, 1000, 1000, 1800}, RGB(0, 0, 0));
    pPicture->m_nImageId = doc.AddImage(logo.c_str());
    const std::string path = m_dir.file("alle.pdf");
    // Without the flag the dialog offers no page numbers, and all pages print.
    script::answer_print_dialog({path, {{2, 2}}, false, 0});
    ASSERT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
    EXPECT_FALSE(script::print_dialogs().back().request.offer_pages);
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "3");
    EXPECT_NE(PdfPageText(path, 3).find("Seite 3"), std::string::npos);
    const test_support::ToolResult images = test_support::run_tool({"pdfimages", "-list", path});
    ASSERT_EQ(images.exit_status, 0) << images.err;
    const std::vector<std::string> lines = test_support::split_lines(images.out);
    // pdfimages -list prints two header lines and then one line per image, whose first column is
    // the page number.
    ASSERT_EQ(lines.size(), 3u) << images.out; // two header lines, one picture
    int nImagePage = 0;
    std::istringstream(lines[2]) >> nImagePage;
    EXPECT_EQ(nImagePage, 3) << "on the page whose elements hold it: " << lines[2];
}

TEST_F(PageDocumentPrintTest, PdfPagesPrintAsPictures)
{
    const std::string attachment = m_dir.file("anlage.pdf");
    // A single 200 × 100 page in green.
    quick_pdf_test::write_fixture(attachment, {{200, 100, 0x00FF00}});
    CPageDocument doc;
    PageElement* pPage = AddShape(doc, PAGE_ELEMENT_PDF_PAGE, {200, 200, 700, 700}, RGB(0, 0, 0));
    pPage->m_strPdfFile = attachment.c_str();
    pPage->m_nPdfPage = 1;
    const std::string path = m_dir.file("mit_anlage.pdf");
    script::answer_print_dialog({path, {}, false, 0});
    ASSERT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "1");
    const test_support::ToolResult images = test_support::run_tool({"pdfimages", "-list", path});
    ASSERT_EQ(images.exit_status, 0) << images.err;
    // One image row: the PDF page was printed as a picture, not copied as a page.
    EXPECT_EQ(test_support::split_lines(images.out).size(), 3u) << images.out;
    EXPECT_FALSE(doc.m_AttachedPdf.IsOpen()) << "closed after its last page";
}

TEST_F(PageDocumentPrintTest, DrawOnPrinterDrawsTheFirstPageWithoutGuidesAndKeepsTheMapping)
{
    CPageDocument doc;
    doc.AddText("Briefbogen", RECT{200, 200, 1500, 300}, DT_SINGLELINE, 12, FALSE, 0, 0);
    // Output class and text colour are document settings that AddText copies, so each is set
    // before its text and reset afterwards.
    doc.m_nOutputClass = PAGE_OUTPUT_SCREEN_AND_PDF;
    doc.AddText("Bildschirm", RECT{200, 400, 1500, 500}, DT_SINGLELINE, 12, FALSE, 0, 0);
    doc.m_nOutputClass = PAGE_OUTPUT_EVERYWHERE;
    doc.m_crText = PAGE_GUIDE_COLOR;
    doc.AddText("Hilfslinie", RECT{200, 600, 1500, 700}, DT_SINGLELINE, 12, FALSE, 0, 0);
    doc.m_crText = RGB(0, 0, 0);
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    doc.AddText("Folgeseite", RECT{200, 200, 1500, 300}, DT_SINGLELINE, 12, FALSE, 0, 0);

    const std::string path = m_dir.file("unterlage.pdf");
    script::answer_print_dialog({path, {}, false, 0});
    // The test gets the printer DC itself and starts the job and the page, so DrawOnPrinter draws
    // into a page the caller owns.
    CPrintDialog dialog(FALSE, PD_RETURNDC | PD_NOPAGENUMS);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CDC dc;
    ASSERT_TRUE(dc.Attach(dialog.GetPrinterDC()));
    DOCINFO info {};
    info.cbSize = sizeof info;
    info.lpszDocName = "Unterlage";
    ASSERT_GT(StartDoc(dc.GetSafeHdc(), &info), 0);
    ASSERT_GT(StartPage(dc.GetSafeHdc()), 0);
    // The caller's mapping mode, which DrawOnPrinter must still leave set when it returns.
    dc.SetMapMode(MM_ANISOTROPIC);
    EXPECT_TRUE(doc.DrawOnPrinter(&dc));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_FALSE(doc.m_bPrinting);
    ASSERT_GT(EndPage(dc.GetSafeHdc()), 0);
    ASSERT_GT(EndDoc(dc.GetSafeHdc()), 0);
    dc.DeleteDC();

    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "1");
    const std::string text = PdfPageText(path, 1);
    EXPECT_NE(text.find("Briefbogen"), std::string::npos) << text;
    EXPECT_NE(text.find("Bildschirm"), std::string::npos) << text;
    // The screen-and-PDF text appears here, but the guide-coloured text and everything after the
    // first break do not.
    EXPECT_EQ(text.find("Hilfslinie"), std::string::npos) << text;
    EXPECT_EQ(text.find("Folgeseite"), std::string::npos) << text;
}

} // namespace

} // namespace page_document_test
} // namespace
