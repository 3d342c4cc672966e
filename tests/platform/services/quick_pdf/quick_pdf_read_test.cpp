/*
 * Reads PDFs through the library's two paths, the selected-document calls and the DA calls on an
 * open handle, and checks page sizes, outlines and rendering against pdfinfo, qpdf and pdftoppm.
 * `SetUp` writes three fixtures for each test into a fresh folder: pages of three sizes, a copy
 * with page 2 turned, and a file with a nested outline holding named and web items. `Library`
 * binds the functions and carries the shared instance id; `open` loads a file and leaves it
 * selected, so the tests read its id back with `selected` and remove it at the end. Further tests
 * cover files that must be refused, drawing into memory DCs under a clip region, and printing
 * through a printer DC.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/services/quick_pdf/quick_pdf_functions.h"
#include "platform/win32/gdi/printer_dc.h"
#include "platform/win32/gdi/gdi.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/services/quick_pdf/quick_pdf_library.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace quick_pdf_test {
namespace {
namespace quick_pdf_read_test {
namespace {

// Decodes UTF-8 by its lead byte, e.g. 0xC3 0xA9: extra = 1, 0xC3 & 0x1F = 0x03, then (0x03 << 6)
// | 0x29 = 0xE9. Code points above 0xFFFF become surrogate pairs: U+1F600 gives 0xF600, so 0xD800
// + 0x3D and 0xDC00 + 0x200. Well-formed input is assumed.
std::u16string utf16(const std::string& utf8)
{
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = lead;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra)
            c = lead & (0x3F >> extra);
        ++i;
        for (; extra > 0; --extra, ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        if (c >= 0x10000) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += char16_t(c);
        }
    }
    return text;
}

struct Library {
    // Every `Library` takes the same process-wide id from `instance()`.
    int id = instance();
    decltype(&DPLLoadFromFile) load = function<decltype(&DPLLoadFromFile)>("DPLLoadFromFile");
    decltype(&DPLSelectedDocument) selected = function<decltype(&DPLSelectedDocument)>("DPLSelectedDocument");
    decltype(&DPLRemoveDocument) remove = function<decltype(&DPLRemoveDocument)>("DPLRemoveDocument");
    decltype(&DPLPageCount) page_count = function<decltype(&DPLPageCount)>("DPLPageCount");
    decltype(&DPLSelectPage) select_page = function<decltype(&DPLSelectPage)>("DPLSelectPage");
    decltype(&DPLPageWidth) width = function<decltype(&DPLPageWidth)>("DPLPageWidth");
    decltype(&DPLPageHeight) height = function<decltype(&DPLPageHeight)>("DPLPageHeight");
    decltype(&DPLRenderPageToDC) render = function<decltype(&DPLRenderPageToDC)>("DPLRenderPageToDC");
    decltype(&DPLOutlineCount) outline_count = function<decltype(&DPLOutlineCount)>("DPLOutlineCount");
    decltype(&DPLGetOutlineID) outline_id = function<decltype(&DPLGetOutlineID)>("DPLGetOutlineID");
    decltype(&DPLOutlineTitle) outline_title = function<decltype(&DPLOutlineTitle)>("DPLOutlineTitle");
    decltype(&DPLStringResultLength) result_length = function<decltype(&DPLStringResultLength)>("DPLStringResultLength");
    decltype(&DPLGetOutlinePage) outline_page = function<decltype(&DPLGetOutlinePage)>("DPLGetOutlinePage");
    decltype(&DPLDAOpenFile) da_open = function<decltype(&DPLDAOpenFile)>("DPLDAOpenFile");
    decltype(&DPLDACloseFile) da_close = function<decltype(&DPLDACloseFile)>("DPLDACloseFile");
    decltype(&DPLDAGetPageCount) da_page_count = function<decltype(&DPLDAGetPageCount)>("DPLDAGetPageCount");
    decltype(&DPLDAFindPage) da_find = function<decltype(&DPLDAFindPage)>("DPLDAFindPage");
    decltype(&DPLDAGetPageWidth) da_width = function<decltype(&DPLDAGetPageWidth)>("DPLDAGetPageWidth");
    decltype(&DPLDAGetPageHeight) da_height = function<decltype(&DPLDAGetPageHeight)>("DPLDAGetPageHeight");
    decltype(&DPLDARenderPageToDC) da_render = function<decltype(&DPLDARenderPageToDC)>("DPLDARenderPageToDC");

    // Loads with an empty password; nonzero means loaded and now selected.
    int open(const std::string& path) { return load(id, utf16(path).c_str(), u""); }
};

// Width and height as the page is displayed, with rotation already applied.
struct PageSize {
    double width;
    double height;
};

// The page sizes as displayed, by pdfinfo: its sizes are unrotated, so a page turned by 90 or 270
// degrees swaps them.
std::vector<PageSize> pdfinfo_pages(const std::string& path)
{
    const test_support::ToolResult info = test_support::run_tool({ "pdfinfo", path });
    std::istringstream lines(info.out);
    // The first pdfinfo run only yields the page count, which the second run needs for its -f/-l
    // range.
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Pages:", 0) == 0)
            count = std::stoi(line.substr(6));
    const test_support::ToolResult pages = test_support::run_tool(
        { "pdfinfo", "-f", "1", "-l", std::to_string(count), path });
    std::vector<PageSize> sizes(std::size_t(count), PageSize { 0, 0 });
    std::istringstream page_lines(pages.out);
    for (std::string line; std::getline(page_lines, line);) {
        int page = 0;
        double w = 0, h = 0;
        int rotation = 0;
        // The swap acts on the size already stored for that page, so this depends on pdfinfo
        // printing a page's size line before its rot line; 90 and 270 swap, 0 and 180 do not.
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3)
            sizes[std::size_t(page) - 1] = { w, h };
        else if (std::sscanf(line.c_str(), "Page %d rot: %d", &page, &rotation) == 2 && rotation % 180)
            std::swap(sizes[std::size_t(page) - 1].width, sizes[std::size_t(page) - 1].height);
    }
    return sizes;
}

// The outline flattened depth-first as "title|page" lines by qpdf, read with Python's json; a
// page of 0 where an item goes to no page.
std::string qpdf_outline(const std::string& path)
{
    // `--json-key=outlines` limits qpdf's output to the outline; an item with a missing or null
    // `destpageposfrom1` prints as page 0, the same as the library's answer for no page.
    const test_support::ToolResult json = test_support::run_tool({ "qpdf", "--json=2", "--json-key=outlines", path });
    const test_support::ToolResult flat = test_support::run_tool(
        { "python3", "-c",
          "import json, sys\n"
          "def walk(items):\n"
          "    for item in items:\n"
          "        print('%s|%d' % (item['title'], item.get('destpageposfrom1') or 0))\n"
          "        walk(item['kids'])\n"
          "walk(json.load(sys.stdin)['outlines'])\n" },
        json.out);
    // EXPECT rather than ASSERT, so the output is still returned and compared.
    EXPECT_EQ(flat.exit_status, 0) << flat.err;
    return flat.out;
}

// Walks the items by index from 1 to the count, turning each into an id for the title and page
// calls. The length comes from `result_length`, called straight after the title. Titles are
// encoded to UTF-8 one UTF-16 unit at a time, up to 3 bytes each, so only characters below U+10000
// come out right; e.g. 0xE9 gives 0xC3 0xA9.
std::string library_outline(Library& library)
{
    std::string lines;
    for (int i = 1; i <= library.outline_count(library.id); ++i) {
        const int item = library.outline_id(library.id, i);
        const char16_t* title = library.outline_title(library.id, item);
        const std::u16string text(title, std::size_t(library.result_length(library.id)));
        std::string utf8;
        for (char16_t c : text) {
            if (c < 0x80) {
                utf8 += char(c);
            } else if (c < 0x800) {
                utf8 += char(0xC0 | (c >> 6));
                utf8 += char(0x80 | (c & 0x3F));
            } else {
                utf8 += char(0xE0 | (c >> 12));
                utf8 += char(0x80 | ((c >> 6) & 0x3F));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
        // Same "title|page" form as `qpdf_outline`, so the two strings compare directly.
        lines += utf8 + "|" + std::to_string(library.outline_page(library.id, item)) + "\n";
    }
    return lines;
}

class QuickPdfReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(library(), nullptr);
        // Page sizes 595 x 842, 612 x 792 and 400 x 300, so each page of mixed.pdf is told apart
        // by its size and colour.
        write_fixture(m_dir.file("mixed.pdf"), { { 595, 842, 0xFF0000 }, { 612, 792, 0x00FF00 }, { 400, 300, 0x0000FF } });
        write_fixture(m_dir.file("outlined.pdf"), { { 595, 842, 0xFF0000 }, { 595, 842, 0x00FF00 }, { 595, 842, 0x0000FF } },
                      {
                          { 0, "\xC3\x9C" "bersicht", "page=1" },
                          { 1, "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", "page=3" },
                          { 2, "Tief", "page=2" },
                          { 0, "Benannt", "dest='target'" },
                          { 0, "Web", "uri='https://example.org/'" },
                      },
                      2);
        // Page 2 turned by 90 degrees, so `pdfinfo_pages` reports it as 792 x 612 and the library
        // must agree.
        run({ "qpdf", "--rotate=+90:2", m_dir.file("mixed.pdf"), m_dir.file("rotated.pdf") });
    }
    // A failed ASSERT here leaves only `run`, not the calling test, which carries on.
    void run(const std::vector<std::string>& argv)
    {
        const test_support::ToolResult result = test_support::run_tool(argv);
        ASSERT_EQ(result.exit_status, 0) << result.err;
    }

    test_support::TempDir m_dir;
    Library m_library;
};

TEST_F(QuickPdfReadTest, PagesAndOutlinesMatchTheOutsideTools)
{
    for (const char* name : { "mixed.pdf", "rotated.pdf", "outlined.pdf" }) {
        SCOPED_TRACE(name);
        const std::string path = m_dir.file(name);
        ASSERT_NE(m_library.open(path), 0);
        // The loaded document's id, kept to remove it at the end of each pass.
        const int document = m_library.selected(m_library.id);
        const std::vector<PageSize> expected = pdfinfo_pages(path);
        ASSERT_EQ(m_library.page_count(m_library.id), int(expected.size()));
        // A DA handle opened separately from the loaded document; both must report the same pages.
        const int handle = m_library.da_open(m_library.id, utf16(path).c_str(), u"");
        ASSERT_GT(handle, 0);
        EXPECT_EQ(m_library.da_page_count(m_library.id, handle), int(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int page = int(i) + 1;
            ASSERT_EQ(m_library.select_page(m_library.id, page), 1);
            EXPECT_NEAR(m_library.width(m_library.id), expected[i].width, 0.01) << page;
            EXPECT_NEAR(m_library.height(m_library.id), expected[i].height, 0.01) << page;
            // The DA size calls take the reference that `da_find` gives for a page number, not the
            // number itself.
            const int reference = m_library.da_find(m_library.id, handle, page);
            EXPECT_NEAR(m_library.da_width(m_library.id, handle, reference), expected[i].width, 0.01) << page;
            EXPECT_NEAR(m_library.da_height(m_library.id, handle, reference), expected[i].height, 0.01) << page;
        }
        // One past the last page is refused on both paths, and `da_find` answers 0 for page 0.
        EXPECT_EQ(m_library.select_page(m_library.id, int(expected.size()) + 1), 0);
        EXPECT_EQ(m_library.da_find(m_library.id, handle, 0), 0);
        EXPECT_EQ(m_library.da_find(m_library.id, handle, int(expected.size()) + 1), 0);
        // For files with no outline both sides produce an empty string.
        EXPECT_EQ(library_outline(m_library), qpdf_outline(path));
        EXPECT_EQ(m_library.da_close(m_library.id, handle), 1);
        EXPECT_EQ(m_library.remove(m_library.id, document), 1);
    }
}

TEST_F(QuickPdfReadTest, TheOutlineKeepsNestingNamedAndLinkItems)
{
    ASSERT_NE(m_library.open(m_dir.file("outlined.pdf")), 0);
    // Checked by hand as well as against qpdf: the named item resolves, the web link has no page.
    EXPECT_EQ(library_outline(m_library),
              "\xC3\x9C" "bersicht|1\n"
              "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC|3\n"
              "Tief|2\n"
              "Benannt|2\n"
              "Web|0\n");
    // Only five items exist, so index 6 gives id 0, and page 0 for that id.
    EXPECT_EQ(m_library.outline_id(m_library.id, 6), 0);
    EXPECT_EQ(m_library.outline_page(m_library.id, 6), 0);
    m_library.remove(m_library.id, m_library.selected(m_library.id));
    // Nothing selected: every call answers empty.
    EXPECT_EQ(m_library.selected(m_library.id), 0);
    EXPECT_EQ(m_library.outline_count(m_library.id), 0);
    EXPECT_EQ(m_library.page_count(m_library.id), 0);
    EXPECT_EQ(m_library.width(m_library.id), 0.0);
}

TEST_F(QuickPdfReadTest, RefusesWhatItCannotRead)
{
    const std::string mixed = test_support::read_file(m_dir.file("mixed.pdf"));
    const std::string truncated = m_dir.write("truncated.pdf", mixed.substr(0, mixed.size() / 2));
    const std::string text = m_dir.write("text.pdf", "just some words\n");
    // qpdf `--encrypt` takes the user password, the owner password and a 256-bit key; without the
    // user password the file must not open.
    run({ "qpdf", "--encrypt", "geheim", "owner", "256", "--", m_dir.file("mixed.pdf"), m_dir.file("encrypted.pdf") });
    // Kept as a string only to compare: none of the refused opens may change the selection. The
    // bare "mixed.pdf" at the end of the list, without its folder, must be refused too.
    const std::string selected_before = std::to_string(m_library.selected(m_library.id));
    for (const std::string& path : { truncated, text, m_dir.file("encrypted.pdf"), m_dir.file("missing.pdf"),
                                     std::string("mixed.pdf") }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(m_library.open(path), 0);
        EXPECT_EQ(m_library.da_open(m_library.id, utf16(path).c_str(), u""), 0);
    }
    EXPECT_EQ(std::to_string(m_library.selected(m_library.id)), selected_before);
    // The password reaches Poppler: the encrypted file opens with it.
    const int handle = m_library.da_open(m_library.id, utf16(m_dir.file("encrypted.pdf")).c_str(), u"geheim");
    EXPECT_GT(handle, 0);
    // The encrypted copy keeps mixed.pdf's three pages.
    EXPECT_EQ(m_library.da_page_count(m_library.id, handle), 3);
    m_library.da_close(m_library.id, handle);
    // A file without an outline has none.
    ASSERT_NE(m_library.open(m_dir.file("mixed.pdf")), 0);
    EXPECT_EQ(m_library.outline_count(m_library.id), 0);
    m_library.remove(m_library.id, m_library.selected(m_library.id));
}

TEST_F(QuickPdfReadTest, RendersPagesIntoLayerDcsWithinTheClip)
{
    ASSERT_NE(m_library.open(m_dir.file("mixed.pdf")), 0);
    const int handle = m_library.da_open(m_library.id, utf16(m_dir.file("mixed.pdf")).c_str(), u"");
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    // `direct` picks the DA render over the selected-document render; `outside` with x = -1 skips
    // the white check.
    struct Row {
        int page;
        double dpi;
        bool direct;
        RECT clip;
        POINT inside;
        POINT outside; ///< white: beyond the page or the clip
        COLORREF color;
    } rows[] = {
        { 3, 72, false, { 0, 0, 500, 500 }, { 399, 299 }, { 401, 301 }, RGB(0, 0, 255) },
        { 3, 150, false, { 0, 0, 500, 500 }, { 499, 499 }, { -1, -1 }, RGB(0, 0, 255) },
        { 2, 72, true, { 0, 0, 500, 500 }, { 10, 10 }, { -1, -1 }, RGB(0, 255, 0) },
        { 1, 150, true, { 100, 100, 200, 200 }, { 150, 150 }, { 99, 150 }, RGB(255, 0, 0) },
        { 1, 72, false, { 100, 100, 200, 200 }, { 199, 199 }, { 200, 150 }, RGB(255, 0, 0) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "page " << row.page << " at " << row.dpi << (row.direct ? " direct" : ""));
        MemoryCanvas canvas(500, 500);
        HRGN clip = CreateRectRgn(row.clip.left, row.clip.top, row.clip.right, row.clip.bottom);
        // SelectClipRgn keeps its own copy, so the region can be deleted at once. RECT right and
        // bottom are exclusive, so (200, 150) lies outside the clip 100..200.
        SelectClipRgn(canvas.dc(), clip);
        DeleteObject(clip);
        // The two render calls take page and dpi in opposite order.
        const int drawn = row.direct ? m_library.da_render(m_library.id, handle, row.page, row.dpi, canvas.dc())
                                     : m_library.render(m_library.id, row.dpi, row.page, canvas.dc());
        ASSERT_EQ(drawn, 1);
        SelectClipRgn(canvas.dc(), nullptr); // GetPixel reads only inside the clip
        EXPECT_EQ(GetPixel(canvas.dc(), row.inside.x, row.inside.y), row.color);
        if (row.outside.x >= 0) {
            EXPECT_EQ(GetPixel(canvas.dc(), row.outside.x, row.outside.y), kWhite);
        }
    }
    MemoryCanvas canvas(10, 10);
    // Pages 0 and 4 are out of range for the three-page file, and a brush handle is not a DC; each
    // call must answer 0 and leave the canvas white.
    EXPECT_EQ(m_library.render(m_library.id, 72, 0, canvas.dc()), 0);
    EXPECT_EQ(m_library.render(m_library.id, 72, 4, canvas.dc()), 0);
    EXPECT_EQ(m_library.da_render(m_library.id, handle, 4, 72, canvas.dc()), 0);
    HBRUSH brush = CreateSolidBrush(kWhite);
    EXPECT_EQ(m_library.render(m_library.id, 72, 1, brush), 0);
    DeleteObject(brush);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), kWhite);
    m_library.da_close(m_library.id, handle);
    m_library.remove(m_library.id, m_library.selected(m_library.id));
}

// Printer DCs take Poppler's printing path onto the job's vector surface; the job's PDF is read
// back by pdftoppm.
TEST_F(QuickPdfReadTest, RendersOntoAPrinterDc)
{
    // The headless host sends the print job to a PDF file at `job`, which is read back below.
    platform::host::HeadlessHost host;
    const std::string job = m_dir.file("job.pdf");
    ASSERT_TRUE(host.select_printer("", job));
    HDC printer = platform::gdi::create_printer_dc(host, {});
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(m_library.open(m_dir.file("mixed.pdf")), 0);
    DOCINFOA info { sizeof(DOCINFOA), "job", nullptr, nullptr, 0 };
    ASSERT_GT(StartDocA(printer, &info), 0);
    ASSERT_GT(StartPage(printer), 0);
    // Page 3 (blue, 400 x 300 pt) at the printer's resolution covers the sheet's top left.
    EXPECT_EQ(m_library.render(m_library.id, GetDeviceCaps(printer, LOGPIXELSX), 3, printer), 1);
    ASSERT_GT(EndPage(printer), 0);
    ASSERT_GT(EndDoc(printer), 0);
    DeleteDC(printer);
    m_library.remove(m_library.id, m_library.selected(m_library.id));

    const test_support::ToolResult ppm = test_support::run_tool({ "pdftoppm", "-r", "72", "-f", "1", "-l", "1", job });
    ASSERT_EQ(ppm.exit_status, 0) << ppm.err;
    std::istringstream header(ppm.out);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    ASSERT_EQ(magic, "P6");
    // After the maximum value, tellg points at the single whitespace byte that ends the P6 header;
    // +1 is the first pixel byte.
    const std::size_t pixels = std::size_t(header.tellg()) + 1;
    const auto rgb = [&](int x, int y) {
        // Pixels are stored row by row, 3 bytes each.
        const std::size_t at = pixels + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return std::string(ppm.out, at, 3);
    };
    // (200, 150) and (390, 290) lie inside the 400 x 300 area, and (410, 310) lies beyond it on
    // the white sheet.
    EXPECT_EQ(rgb(200, 150), std::string("\x00\x00\xFF", 3));
    EXPECT_EQ(rgb(390, 290), std::string("\x00\x00\xFF", 3));
    EXPECT_EQ(rgb(410, 310), std::string("\xFF\xFF\xFF", 3));
}

} // namespace
} // namespace quick_pdf_read_test
} // namespace
} // namespace quick_pdf_test
