/*
 * Checks how stationery items become page elements: CPapier::DrawOnPage runs on a fresh
 * CPageDocument, and the elements it appends are compared by kind, box in tenths of a millimetre,
 * format, font and colour. Classic items (PapierItem, placed by x, y and size) and new-form items
 * (PapierItem2, placed by a drawing rectangle) are both covered, along with page rules, the
 * clamping of extreme values, and how a bare picture name is found in the sibling programs'
 * folders. Test pictures are made with ImageMagick's convert. Boxes are compared as
 * "left,top,right,bottom" strings, so a failure shows all four edges.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_placing.h"
#include "framework/base/page_document.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace papier_placing_test {
namespace {

using test_support::std_string;

/// One line measured 200 wide and 42 high at 10 points by the built-in widths.
constexpr char kText200[] = "aaaaaaaaaE";

// Gives the four edges in RECT order, so two boxes compare as one string and a mismatch prints
// every edge.
std::string rect_text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Makes a solid image of the given pixel size and colour, e.g. "600x300" and "xc:blue". A failed
// run reports the tool's error output, but the ASSERT only returns from this helper, so the
// calling test goes on.
void write_png(const std::string& path, const char* size, const char* colour)
{
    const test_support::ToolResult made = test_support::run_tool({"convert", "-size", size, colour, path});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

// Sets the position, size, alignment and page rule of a classic item of the given kind; the font
// and other fields stay as the constructor leaves them, which is why the alignment test empties
// the font itself.
PapierItem classic(int kind, const char* text, int x, int y, int size, int align, int page = PAPIER_PAGE_EVERY)
{
    PapierItem item(kind);
    item.text = text;
    item.x = x;
    item.y = y;
    item.size = size;
    item.align = align;
    item.page = page;
    return item;
}

// The new-form counterpart: the item is placed by its draw rectangle, which is already in the
// element's tenths of a millimetre, and name holds its text or picture path.
PapierItem2 new_form(int typ, const char* name, RECT draw, int align = PAPIER_ALIGN_LEFT, int page = PAPIER_PAGE_EVERY)
{
    PapierItem2 item;
    item.typ = typ;
    item.name = name;
    item.draw = draw;
    item.align = align;
    item.page = page;
    return item;
}

/// The one element a stationery with one item puts on page 1.
PageElement only_element(CPapier& papier, CPageDocument& doc)
{
    papier.DrawOnPage(&doc, 1);
    EXPECT_EQ(doc.m_Elements.GetCount(), 1);
    // A wrong count returns an empty PageElement, so the caller's checks fail on its fields
    // instead of reading past the list.
    return doc.m_Elements.GetCount() == 1 ? doc.m_Elements.GetAt(0) : PageElement();
}

/// Draws page 1 of the document on an A4 page at 96 DPI, as the page preview does.
void draw_first_page(CPageDocument& doc)
{
    // 794 x 1123 pixels is A4 (210 x 297 mm) at 96 DPI, rounded up from 793.7 x 1122.5.
    constexpr int kWidth = 794;
    constexpr int kHeight = 1123;
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HBITMAP hbm = CreateCompatibleBitmap(hdc, kWidth, kHeight);
    // The bitmap must be selected into the memory DC to give DrawPage a surface of that size; the
    // old object goes back in before the bitmap is deleted, since GDI does not delete a bitmap
    // still selected into a DC.
    const HGDIOBJ hOld = SelectObject(hdc, hbm);
    // Nothing is checked on the pixels; the tests call this to show that drawing the clamped
    // elements completes.
    doc.DrawPage(CDC::FromHandle(hdc), 0, 0, 0, 0, kWidth, kHeight);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
}

/// Stand-in folders of the sibling programs for one test; the settings, the source and the client
/// numbers it found come back afterwards, and every folder is looked up again with them.
class SiblingFolderTest : public testing::Test {
protected:
    // Source numbers as SetSourcePath takes them; kBelvano8 is also the g_ContactTyp value for
    // which ResolvePapierImage uses that program's own folder.
    static constexpr int kBelvano4 = 3;
    static constexpr int kGremvo = 5;
    static constexpr int kBelvano8 = 9;

    void SetUp() override
    {
        // HOME is moved to a fresh temporary folder first; Forget then clears the three sources
        // and the client number.
        m_environment.set("HOME", m_home.path().c_str());
        Forget();
    }
    void SetFolder(int nSource, const std::string& folder)
    {
        // Forget passes 0 with an empty path where this passes 1 with the folder; Reread follows
        // every change so later lookups see it.
        CStammdaten().SetSourcePath(nSource, 1, folder.c_str());
        Reread();
    }

    // The three folder getters are called with an empty name and TRUE after each settings change
    // made by the fixture.
    static void Reread()
    {
        GetBelvano4Path("", TRUE);
        GetBelvano8Path("", TRUE);
        GetGremvoPath("", TRUE);
    }

    static void Forget()
    {
        // Each row of a table test starts from no configured sibling folder and client number 0.
        for (int nSource : {kBelvano4, kGremvo, kBelvano8})
            CStammdaten().SetSourcePath(nSource, 0, "");
        SetMandant(0);
        Reread();
    }

    // Declared first, so it is destroyed last, after HOME and the temporary folders are given
    // back.
    contacts_test::ContactSourcesRestored m_sources;
    test_support::TempDir m_home;
    // Root of the sibling program folders the test creates; pictures are looked for in their
    // bilder subfolders.
    test_support::TempDir m_siblings;
    test_support::ScopedEnvironment m_environment;
};

// Turning every backslash into a slash lets expected paths be written one way, e.g.
// C:\bilder\logo.png compares as C:/bilder/logo.png.
std::string slashes(const CString& strPath)
{
    std::string path = std_string(strPath);
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    return path;
}

} // namespace

TEST(PapierPlacingTest, ClassicPicturesCountThreeHundredDotsPerInchTimesTheirSize)
{
    const test_support::TempDir folder;
    const std::string logo = folder.file("logo.png");
    write_png(logo, "600x300", "xc:blue");
    const std::string fifo = folder.file("pipe.png");
    // A named pipe in place of a picture file; like the missing file and the empty name, it adds
    // no element.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Row {
        std::string path;
        int size;
        const char* rect; // nullptr: nothing placed
    };
    // Boxes are in tenths of a millimetre: 600 px at 300 dpi is 2 in, i.e. 50.8 mm or 508, so at
    // size 100 the box from (200,300) spans 508 x 254. At 50 it halves to 254 x 127, and at 33 the
    // 198 x 99 pixels give 167.6 x 83.8, cut to 167 x 83.
    const Row rows[] = {
        {logo, 100, "200,300,708,554"},
        {logo, 50, "200,300,454,427"},
        {logo, 33, "200,300,367,383"},
        {folder.file("fehlt.png"), 100, nullptr},
        // A pipe is no picture: the loader refuses it at once instead of waiting for a writer.
        {fifo, 100, nullptr},
        {"", 100, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + " at " + std::to_string(row.size));
        CPapier papier;
        papier.AddItem(classic(PAPIER_ITEM_PICTURE, row.path.c_str(), 20, 30, row.size, PAPIER_ALIGN_LEFT));
        CPageDocument doc;
        // The element takes the document's output class, checked below.
        doc.m_nOutputClass = PAGE_OUTPUT_SCREEN_AND_PDF;
        papier.DrawOnPage(&doc, 1);
        if (row.rect == nullptr) {
            EXPECT_EQ(doc.m_Elements.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(doc.m_Elements.GetCount(), 1);
        const PageElement& element = doc.m_Elements.GetAt(0);
        EXPECT_EQ(element.m_nKind, PAGE_ELEMENT_PICTURE);
        EXPECT_EQ(rect_text(element.m_Rect), row.rect);
        EXPECT_EQ(element.m_dwRop, DWORD(SRCCOPY));
        EXPECT_EQ(element.m_nOutputClass, PAGE_OUTPUT_SCREEN_AND_PDF);
        // The image is kept in the document by id at its pixel size; the box, not the image,
        // carries the scale.
        EXPECT_EQ(doc.FindImage(element.m_nImageId)->m_Image.GetWidth(), 600);
    }
}

TEST(PapierPlacingTest, TextsFarOffThePageOrHugeAreHeldAtAFarBound)
{
    // Shared stationery files may hold any number; the box arithmetic must not overflow, and the
    // page must still draw.
    constexpr int kFarMm = 100000;
    // Sizes are held to plus or minus 1000 points and positions to plus or minus 100000 mm; the
    // box then comes out as MeasurePapierText gives it for the held values.
    constexpr int kLargestPoints = 1000;
    struct Row {
        int x, y, size, align;
        int held_x, held_y, held_size;
    };
    // The second row shows the sign is kept: INT_MIN as size becomes -1000, not 1000.
    const Row rows[] = {
        {INT_MIN, INT_MAX, INT_MAX, PAPIER_ALIGN_LEFT, -kFarMm, kFarMm, kLargestPoints},
        {429496729, 429496729, INT_MIN, PAPIER_ALIGN_CENTER, kFarMm, kFarMm, -kLargestPoints},
        {INT_MAX, INT_MIN, INT_MAX, PAPIER_ALIGN_RIGHT, kFarMm, -kFarMm, kLargestPoints},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        CPapier papier;
        papier.AddItem(classic(PAPIER_ITEM_TEXT, kText200, row.x, row.y, row.size, row.align));
        CPageDocument doc;
        const PageElement element = only_element(papier, doc);
        EXPECT_EQ(element.m_nSize, row.held_size);
        EXPECT_EQ(rect_text(element.m_Rect),
                  rect_text(MeasurePapierText(kText200, row.held_size, row.align, row.held_x, row.held_y)));
        // The far bound of 100000 mm shows as 1000000 on the edge that holds the position: the
        // right edge for right alignment, where the box reaches left from x, and the top edge
        // otherwise.
        EXPECT_EQ(std::abs(row.align == PAPIER_ALIGN_RIGHT ? element.m_Rect.right : element.m_Rect.top),
                  kFarMm * 10);
        draw_first_page(doc);
    }

    // The new-form path clamps its size in the same way.
    CPapier papier;
    papier.m_kind = PAPIER_FORM_NEW;
    PapierItem2 item = new_form(PAPIER_ITEM2_TEXT, "Riesig", RECT{1200, 400, 1900, 450});
    item.size = INT_MAX;
    papier.AddItem2(item);
    CPageDocument doc;
    EXPECT_EQ(only_element(papier, doc).m_nSize, kLargestPoints);
    draw_first_page(doc);
}

TEST(PapierPlacingTest, ClassicTextBoxesGrowByAlignment)
{
    RECT measured = {0, 0, 0, 0};
    ASSERT_EQ(MeasureTextBlock(kText200, &measured, 10), 42);
    ASSERT_EQ(measured.right, 200);
    struct Row {
        int align;
        const char* box;
        UINT format;
    };
    // With x 100 mm and y 50 mm the anchor is (1000,500). Left alignment reaches 262 to the right
    // instead of the measured 200, and right alignment reaches 262 to the left. Centre spans 210
    // around 1000, and the unknown alignment 7 keeps exactly 200 and falls back to DT_LEFT. Each
    // row is 47 high against the measured 42.
    const Row rows[] = {
        {PAPIER_ALIGN_LEFT, "1000,500,1262,547", DT_LEFT | DT_WORDBREAK},
        {PAPIER_ALIGN_CENTER, "895,500,1105,547", DT_CENTER | DT_WORDBREAK},
        {PAPIER_ALIGN_RIGHT, "738,500,1000,547", DT_RIGHT | DT_WORDBREAK},
        {7, "1000,500,1200,547", DT_LEFT | DT_WORDBREAK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        EXPECT_EQ(rect_text(MeasurePapierText(kText200, 10, row.align, 100, 50)), row.box);

        CPapier papier;
        papier.AddItem(classic(PAPIER_ITEM_TEXT, kText200, 100, 50, 10, row.align));
        papier.m_items[0].font.Empty();
        CPageDocument doc;
        // Colour and face are set on the document first, so the test can tell what the element
        // takes from it: the colour comes through, the face does not.
        doc.m_crText = RGB(10, 20, 30);
        doc.m_strFace = "Courier New";
        const PageElement element = only_element(papier, doc);
        EXPECT_EQ(element.m_nKind, PAGE_ELEMENT_TEXT);
        EXPECT_EQ(rect_text(element.m_Rect), row.box);
        // DT_NOPREFIX is masked off, so the check holds whether placement sets it or not.
        EXPECT_EQ(element.m_nFormat & ~UINT(DT_NOPREFIX), row.format);
        EXPECT_EQ(element.m_nSize, 10);
        EXPECT_FALSE(element.m_bBold);
        // An empty font is Arial; a classic text sets no colour of its own.
        EXPECT_EQ(std_string(element.m_strFace), "Arial");
        EXPECT_EQ(element.m_crColor, RGB(10, 20, 30));
    }
}

TEST(PapierPlacingTest, NewFormTextsReachTowardsThePageEdge)
{
    struct Row {
        int align;
        const char* box;
        UINT format;
    };
    // The draw rectangle spans 1200 to 1900. Left alignment widens it 200 to the right, and centre
    // widens it 100 on each side, keeping the middle at 1550. Right alignment stretches it to the
    // left edge at 0, and the unknown alignment 4 leaves it as drawn with DT_LEFT. In every row
    // top and bottom stay at 400 and 450.
    const Row rows[] = {
        {PAPIER_ALIGN_LEFT, "1200,400,2100,450", DT_LEFT},
        {PAPIER_ALIGN_CENTER, "1100,400,2000,450", DT_CENTER},
        {PAPIER_ALIGN_RIGHT, "0,400,1900,450", DT_RIGHT},
        {4, "1200,400,1900,450", DT_LEFT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        CPapier papier;
        papier.m_kind = PAPIER_FORM_NEW;
        // The string is split after \xDF because e is a hex digit and would otherwise join the
        // escape; the \r\n pair is checked to come out as a single \n.
        PapierItem2 item = new_form(PAPIER_ITEM2_TEXT, "Firma\r\nStra\xDF" "e", RECT{1200, 400, 1900, 450}, row.align);
        item.size = 11;
        item.bold = TRUE;
        item.underline = TRUE;
        item.color = RGB(200, 0, 0);
        item.font = "Times New Roman";
        papier.AddItem2(item);
        CPageDocument doc;
        const PageElement element = only_element(papier, doc);
        EXPECT_EQ(element.m_nKind, PAGE_ELEMENT_TEXT);
        EXPECT_EQ(rect_text(element.m_Rect), row.box);
        EXPECT_EQ(element.m_nFormat & ~UINT(DT_NOPREFIX), row.format);
        EXPECT_EQ(std_string(element.m_strText), "Firma\nStra\xDF" "e");
        EXPECT_EQ(element.m_nSize, 11);
        EXPECT_TRUE(element.m_bBold);
        EXPECT_EQ(element.m_nLineStyle, PAGE_TEXT_UNDERLINE);
        EXPECT_EQ(element.m_crColor, RGB(200, 0, 0));
        EXPECT_EQ(std_string(element.m_strFace), "Times New Roman");
        // The document keeps the colour and face for whatever it draws next.
        EXPECT_EQ(doc.m_crText, RGB(200, 0, 0));
        EXPECT_EQ(std_string(doc.m_strFace), "Times New Roman");
    }
}

TEST(PapierPlacingTest, NewFormLinesRunAlongTheTopEdge)
{
    CPapier papier;
    papier.m_kind = PAPIER_FORM_NEW;
    // The rectangle is 50 high, but the element runs along its top only: bottom 2850 becomes 2800.
    PapierItem2 line = new_form(PAPIER_ITEM2_LINE, "", RECT{200, 2800, 1900, 2850});
    line.color = RGB(0, 128, 255);
    papier.AddItem2(line);
    CPageDocument doc;
    // The pen style comes from the document and the colour from the item; placing writes the
    // colour and a width of 4 back into the document.
    doc.m_nLineStyle = PS_DASH;
    const PageElement element = only_element(papier, doc);
    EXPECT_EQ(element.m_nKind, PAGE_ELEMENT_LINE);
    EXPECT_EQ(rect_text(element.m_Rect), "200,2800,1900,2800");
    EXPECT_EQ(element.m_nPenWidth, 4);
    EXPECT_EQ(element.m_nPenStyle, PS_DASH);
    EXPECT_EQ(element.m_crColor, RGB(0, 128, 255));
    EXPECT_EQ(doc.m_crLine, RGB(0, 128, 255));
    EXPECT_EQ(doc.m_nLineWidth, 4);
}

TEST(PapierPlacingTest, NewFormPicturesAreAddedEvenWithoutTheirFile)
{
    const test_support::TempDir folder;
    const std::string logo = folder.file("logo.png");
    write_png(logo, "40x20", "xc:red");
    CPapier papier;
    papier.m_kind = PAPIER_FORM_NEW;
    papier.AddItem2(new_form(PAPIER_ITEM2_PICTURE, logo.c_str(), RECT{100, 100, 600, 400}));
    // Of the four items only the first two give elements: a missing file still yields a picture
    // element with image id 0, while the empty name and the unknown type 9 yield none.
    papier.AddItem2(new_form(PAPIER_ITEM2_PICTURE, folder.file("fehlt.png").c_str(), RECT{1, 2, 3, 4}));
    papier.AddItem2(new_form(PAPIER_ITEM2_PICTURE, "", RECT{1, 2, 3, 4}));
    papier.AddItem2(new_form(9, "ignored", RECT{1, 2, 3, 4}));
    CPageDocument doc;
    papier.DrawOnPage(&doc, 1);
    ASSERT_EQ(doc.m_Elements.GetCount(), 2);
    const PageElement& found = doc.m_Elements.GetAt(0);
    EXPECT_EQ(found.m_nKind, PAGE_ELEMENT_PICTURE);
    EXPECT_EQ(rect_text(found.m_Rect), "100,100,600,400");
    EXPECT_EQ(doc.FindImage(found.m_nImageId)->m_Image.GetWidth(), 40);
    const PageElement& missing = doc.m_Elements.GetAt(1);
    EXPECT_EQ(missing.m_nKind, PAGE_ELEMENT_PICTURE);
    EXPECT_EQ(missing.m_nImageId, 0);
}

TEST(PapierPlacingTest, PageRulesAndFormsDecideWhatIsPlaced)
{
    // Each item's text names its page rule; the list shows what lands on pages 1 to 4.
    struct Row {
        int form;
        const char* pages[4];
    };
    // Reading across: rule 0 is on pages 1 to 4, rule 1 only on page 1, rule 2 on pages 2 to 4,
    // and rule 3, of these four pages, only on page 3.
    const Row rows[] = {
        // Classic: new-form items are never placed.
        {PAPIER_FORM_CLASSIC, {"c0 c1", "c0 c2", "c0 c2 c3", "c0 c2"}},
        // New form: the new-form items first, then the classic ones.
        {PAPIER_FORM_NEW, {"n0 n1 c0 c1", "n0 n2 c0 c2", "n0 n2 n3 c0 c2 c3", "n0 n2 c0 c2"}},
    };
    for (const Row& row : rows) {
        CPapier papier;
        papier.m_kind = row.form;
        for (int rule : {0, 1, 2, 3}) {
            const std::string name = std::to_string(rule);
            // Each item's text is its prefix and rule number, and the element keeps it in
            // m_strText, so the joined texts name what was placed and in which order.
            papier.AddItem(classic(PAPIER_ITEM_TEXT, ("c" + name).c_str(), 10, 10, 10, 0, rule));
            papier.AddItem2(new_form(PAPIER_ITEM2_TEXT, ("n" + name).c_str(), RECT{0, 0, 100, 50}, 0, rule));
        }
        // Data items of the generator are never drawn.
        papier.AddItem(classic(PAPIER_ITEM_DATA, "d", 10, 10, 10, 0));
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE("form " + std::to_string(row.form) + " page " + std::to_string(page));
            CPageDocument doc;
            papier.DrawOnPage(&doc, page);
            std::string placed;
            for (int i = 0; i < doc.m_Elements.GetCount(); ++i)
                placed += (placed.empty() ? "" : " ") + std_string(doc.m_Elements.GetAt(i).m_strText);
            EXPECT_EQ(placed, row.pages[page - 1]);
        }
    }
}

TEST_F(SiblingFolderTest, ResolvePapierImageLooksInTheSiblingsPictureFolder)
{
    const std::string belvano4 = m_siblings.path() + "/b4/";
    const std::string gremvo = m_siblings.path() + "/gremvo/";
    const std::string belvano8 = m_siblings.path() + "/b8/";
    // Only two files exist: logo.png in the kBelvano4 folder and vereinslogo.png in the kGremvo
    // folder; every other name is missing everywhere.
    m_siblings.write("b4/bilder/logo.png", "png");
    m_siblings.write("gremvo/bilder/vereinslogo.png", "png");
    struct Row {
        const char* point;
        int source;
        bool belvano4Folder;
        bool gremvoFolder;
        const char* name;
        std::string expected;
    };
    // A name holding a colon or a slash comes back unchanged. A bare name is taken from the
    // kBelvano4 folder's bilder if the file is there. Otherwise the kGremvo folder is used even
    // when the file is missing, and kBelvano4 only when kGremvo has no folder; with neither, the
    // result is empty. Source 9 takes the kBelvano8 folder for any bare name.
    const Row rows[] = {
        {"paths stay as they are", 0, true, true, "C:\\bilder\\logo.png", "C:/bilder/logo.png"},
        {"any colon", 9, true, true, "x:logo.png", "x:logo.png"},
        {"a slash", 0, true, true, "/tmp/logo.png", "/tmp/logo.png"},
        {"no sibling folder", 0, false, false, "logo.png", ""},
        {"Belvano 4 has it", 0, true, true, "logo.png", belvano4 + "bilder/logo.png"},
        {"Gremvo when Belvano 4 lacks it", 0, true, true, "vereinslogo.png", gremvo + "bilder/vereinslogo.png"},
        {"Gremvo once Belvano 4 lacks it", 0, true, true, "fehlt.png", gremvo + "bilder/fehlt.png"},
        {"Belvano 4 when Gremvo has no folder", 0, true, false, "fehlt.png", belvano4 + "bilder/fehlt.png"},
        {"Belvano 4 without Gremvo", 7, true, false, "vereinslogo.png", belvano4 + "bilder/vereinslogo.png"},
        {"Gremvo without Belvano 4", 0, false, true, "vereinslogo.png", gremvo + "bilder/vereinslogo.png"},
        {"the invoicing program's own folder", 9, true, true, "logo.png", belvano8 + "bilder/logo.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.point);
        // Each row starts from no folders, so one row's settings cannot carry into the next; the
        // kBelvano8 folder is set in every row.
        Forget();
        if (row.belvano4Folder)
            SetFolder(kBelvano4, belvano4);
        if (row.gremvoFolder)
            SetFolder(kGremvo, gremvo);
        SetFolder(kBelvano8, belvano8);
        // The current contact source decides whether the program's own folder is used; sources 0
        // and 7 behave alike here.
        g_ContactTyp = row.source;
        EXPECT_EQ(slashes(ResolvePapierImage(row.name)), row.expected);
    }
}

} // namespace papier_placing_test
} // namespace
