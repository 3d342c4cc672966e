#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

#include "platform/services/quick_pdf/quick_pdf_functions.h"
#include "platform/win32/gdi/gdi.h"
#include "tests/platform/services/quick_pdf/quick_pdf_library.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace quick_pdf_test {
namespace {
namespace quick_pdf_canvas_test {
namespace {

// 2100 x 2970 canvas units replayed at this scale fill an A4 page.
constexpr double kA4Scale = 254.02201524132093;
constexpr int kCanvasWidth = 2100;
constexpr int kCanvasHeight = 2970;

struct Writer {
    int id = instance();
    decltype(&DPLNewDocument) new_document = function<decltype(&DPLNewDocument)>("DPLNewDocument");
    decltype(&DPLGetCanvasDC) canvas = function<decltype(&DPLGetCanvasDC)>("DPLGetCanvasDC");
    decltype(&DPLNewPageFromCanvasDC) new_page = function<decltype(&DPLNewPageFromCanvasDC)>("DPLNewPageFromCanvasDC");
    decltype(&DPLLoadFromCanvasDC) load_canvas = function<decltype(&DPLLoadFromCanvasDC)>("DPLLoadFromCanvasDC");
    decltype(&DPLDeletePages) delete_pages = function<decltype(&DPLDeletePages)>("DPLDeletePages");
    decltype(&DPLNewOutline) new_outline = function<decltype(&DPLNewOutline)>("DPLNewOutline");
    decltype(&DPLSaveToFile) save = function<decltype(&DPLSaveToFile)>("DPLSaveToFile");
    decltype(&DPLPageCount) page_count = function<decltype(&DPLPageCount)>("DPLPageCount");
    decltype(&DPLRemoveDocument) remove = function<decltype(&DPLRemoveDocument)>("DPLRemoveDocument");
    decltype(&DPLSelectedDocument) selected = function<decltype(&DPLSelectedDocument)>("DPLSelectedDocument");

    /// A canvas with a line of text in Windows-1252 and a filled box, drawn by the layer.
    HDC draw_canvas(const std::string& text)
    {
        HDC dc = static_cast<HDC>(canvas(id, kCanvasWidth, kCanvasHeight));
        EXPECT_NE(dc, nullptr);
        HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 200, 300, text.c_str(), int(text.size()));
        SelectObject(dc, old);
        DeleteObject(font);
        // A 2 x 2 four-colour picture stretched over a square, the same on every page.
        HDC picture = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
        HGDIOBJ old_bitmap = SelectObject(picture, bitmap);
        SetPixel(picture, 0, 0, RGB(255, 0, 0));
        SetPixel(picture, 1, 0, RGB(0, 255, 0));
        SetPixel(picture, 0, 1, RGB(0, 0, 255));
        SetPixel(picture, 1, 1, RGB(255, 255, 0));
        StretchBlt(dc, 1000, 600, 400, 400, picture, 0, 0, 2, 2, SRCCOPY);
        SelectObject(picture, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(picture);
        RECT box { 200, 600, 800, 900 };
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        return dc;
    }
    int save_to(const std::string& path)
    {
        std::u16string wide(path.begin(), path.end());
        return save(id, wide.c_str());
    }
};

std::string page_text(const std::string& path, int page)
{
    return test_support::run_tool({ "pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), path, "-" }).out;
}

std::string outline_lines(const std::string& path)
{
    const test_support::ToolResult json = test_support::run_tool({ "qpdf", "--json=2", "--json-key=outlines", path });
    return test_support::run_tool(
               { "python3", "-c",
                 "import json, sys\n"
                 "for item in json.load(sys.stdin)['outlines']:\n"
                 "    print('%s|%d' % (item['title'], item.get('destpageposfrom1') or 0))\n" },
               json.out)
        .out;
}

/// The object numbers of the images `pdfimages -list` names, one per use on a page.
std::set<std::string> image_objects(const std::string& listing)
{
    std::set<std::string> objects;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= 10 && fields >> field; ++i) {
        }
        objects.insert(field);
    }
    return objects;
}

void expect_clean_a4(const std::string& path, int pages)
{
    const test_support::ToolResult check = test_support::run_tool({ "qpdf", "--check", path });
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    const std::string info = test_support::run_tool({ "pdfinfo", path }).out;
    const std::size_t count = info.find("Pages:");
    ASSERT_NE(count, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(count + 6)), pages) << info;
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST(QuickPdfCanvasTest, StreamsCanvasPagesAndSavesTheLogicalPages)
{
    ASSERT_NE(library(), nullptr);
    struct Row {
        const char* name;
        bool delete_empty_first_page;
        int pages;
        int first_text_page;
        const char* outline;
    } rows[] = {
        { "empty first page deleted", true, 3, 1, "Eins|1\nDrei|3\nNull|0\nFehlt|0\n" },
        // The kept empty page is page 1: its item goes nowhere, page 3 is the second canvas.
        { "empty first page kept", false, 4, 2, "Eins|0\nDrei|3\nNull|0\nFehlt|0\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::TempDir dir;
        Writer writer;
        const int document = writer.new_document(writer.id);
        ASSERT_GT(document, 0);
        EXPECT_EQ(writer.page_count(writer.id), 1);
        for (int i = 1; i <= 3; ++i) {
            writer.draw_canvas("Seite " + std::to_string(i) + " Gr\xFC\xDF" "e \xE4\xF6\xFC");
            ASSERT_EQ(writer.new_page(writer.id, kA4Scale, 0), 1);
        }
        if (row.delete_empty_first_page) {
            ASSERT_EQ(writer.delete_pages(writer.id, 1, 1), 1);
        }
        EXPECT_EQ(writer.page_count(writer.id), row.pages);
        const struct {
            const char16_t* title;
            int page;
        } items[] = { { u"Eins", 1 }, { u"Drei", 3 }, { u"Null", 0 }, { u"Fehlt", 999 } };
        for (const auto& item : items) {
            EXPECT_GT(writer.new_outline(writer.id, 0, item.title, item.page, 800), 0);
        }
        const std::string path = dir.file("out.pdf");
        ASSERT_EQ(writer.save_to(path), 1);
        expect_clean_a4(path, row.pages);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NE(page_text(path, row.first_text_page + i - 1).find("Seite " + std::to_string(i) + " Grüße äöü"),
                      std::string::npos)
                << i;
        }
        EXPECT_EQ(outline_lines(path), row.outline);
        // The picture drawn on all three pages is stored once: pdfimages lists it on each page,
        // always as the same object.
        const std::string images = test_support::run_tool({ "pdfimages", "-list", path }).out;
        EXPECT_EQ(image_objects(images).size(), 1u) << images;
        EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + 3) << images;
        // Only the document is left in the folder: no temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        writer.remove(writer.id, document);
    }
}

TEST(QuickPdfCanvasTest, OnePageDocumentFromACanvasAndFailedSaves)
{
    ASSERT_NE(library(), nullptr);
    test_support::TempDir dir;
    Writer writer;
    EXPECT_EQ(writer.load_canvas(writer.id, kA4Scale, 0), 0); // no canvas yet
    writer.draw_canvas("Verworfen"); // replaced by the next canvas unused
    writer.draw_canvas("Nur eine Seite");
    ASSERT_EQ(writer.load_canvas(writer.id, kA4Scale, 0), 1);
    EXPECT_EQ(writer.page_count(writer.id), 1);
    const std::string path = dir.file("one.pdf");
    ASSERT_EQ(writer.save_to(path), 1);
    expect_clean_a4(path, 1);
    EXPECT_NE(page_text(path, 1).find("Nur eine Seite"), std::string::npos);
    EXPECT_EQ(page_text(path, 1).find("Verworfen"), std::string::npos);

    // The longest name the file system keeps is a name like any other.
    const std::string longest = dir.file(std::string(255 - 4, 'n') + ".pdf");
    ASSERT_EQ(writer.save_to(longest), 1);
    expect_clean_a4(longest, 1);
    std::filesystem::remove(longest);

    EXPECT_EQ(writer.save_to(dir.file("missing/one.pdf")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    // A target that cannot be replaced (a folder) keeps what is there, and no temporary file stays.
    std::filesystem::create_directory(dir.file("taken.pdf"));
    dir.write("taken.pdf/inside", "old");
    EXPECT_EQ(writer.save_to(dir.file("taken.pdf")), 0);
    EXPECT_EQ(dir.read("taken.pdf/inside"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    // A full disk fails the save and leaves the file that was there as it was.
    test_support::SmallDisk disk;
    const std::string old_path = disk.file("full.pdf");
    const std::string old_bytes = test_support::read_file(path);
    std::filesystem::copy_file(path, old_path);
    disk.fill();
    const int saved = writer.save_to(old_path);
    disk.free_space();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(test_support::read_file(old_path), old_bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), {}), 1);
    // A finished document takes no more pages.
    writer.draw_canvas("Zu sp\xE4t");
    EXPECT_EQ(writer.new_page(writer.id, kA4Scale, 0), 0);
    writer.remove(writer.id, writer.selected(writer.id));
}

// A picture drawn again the same way on a later page is stored once; another picture of the same
// size at the same place, or the same picture mirrored, is an image of its own.
TEST(QuickPdfCanvasTest, RepeatedPicturesAreStoredOnceAndOthersApart)
{
    ASSERT_NE(library(), nullptr);
    test_support::TempDir dir;
    Writer writer;
    const int document = writer.new_document(writer.id);
    ASSERT_GT(document, 0);
    // The two pixels of each page's picture, and whether it is drawn mirrored.
    const struct {
        COLORREF left, right;
        bool mirrored;
    } pages[] = {
        { RGB(255, 0, 0), RGB(0, 0, 255), false },
        { RGB(0, 255, 0), RGB(0, 0, 255), false },
        { RGB(255, 0, 0), RGB(0, 0, 255), false },
        { RGB(255, 0, 0), RGB(0, 0, 255), true },
    };
    for (const auto& page : pages) {
        HDC dc = static_cast<HDC>(writer.canvas(writer.id, kCanvasWidth, kCanvasHeight));
        ASSERT_NE(dc, nullptr);
        HDC picture = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 1);
        HGDIOBJ old_bitmap = SelectObject(picture, bitmap);
        SetPixel(picture, 0, 0, page.left);
        SetPixel(picture, 1, 0, page.right);
        SetStretchBltMode(dc, HALFTONE);
        if (page.mirrored)
            StretchBlt(dc, 1400, 600, -400, 200, picture, 0, 0, 2, 1, SRCCOPY);
        else
            StretchBlt(dc, 1000, 600, 400, 200, picture, 0, 0, 2, 1, SRCCOPY);
        SelectObject(picture, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(picture);
        ASSERT_EQ(writer.new_page(writer.id, kA4Scale, 0), 1);
    }
    ASSERT_EQ(writer.delete_pages(writer.id, 1, 1), 1);
    const std::string path = dir.file("pictures.pdf");
    ASSERT_EQ(writer.save_to(path), 1);
    const std::string listing = test_support::run_tool({ "pdfimages", "-list", path }).out;
    // The image object that each page shows.
    std::vector<std::string> objects;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= 10 && fields >> field; ++i) {
        }
        objects.push_back(field);
    }
    ASSERT_EQ(objects.size(), 4u) << listing;
    EXPECT_EQ(objects[2], objects[0]) << listing;
    EXPECT_NE(objects[1], objects[0]) << listing;
    EXPECT_NE(objects[3], objects[0]) << listing;
    EXPECT_NE(objects[3], objects[1]) << listing;
    writer.remove(writer.id, document);
}

/// From now on every call of one system call in this process fails with `error`.
bool fail_system_call(long number, int error)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A save that cannot give the file its permissions or get it onto the disk fails before the old
// file is replaced. Each save runs in a child process whose filter fails the call.
TEST(QuickPdfCanvasTest, ASaveThatCannotSetTheModeOrSyncTheFileKeepsTheOldOne)
{
    ASSERT_NE(library(), nullptr);
    test_support::TempDir dir;
    const std::string path = dir.write("kept.pdf", "old");
    const struct {
        const char* call;
        long number;
        int error;
    } cases[] = {
        { "fchmod", SYS_fchmod, EPERM },
        { "fsync", SYS_fsync, EIO },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Writer writer;
        writer.draw_canvas("Neu");
        ASSERT_EQ(writer.load_canvas(writer.id, kA4Scale, 0), 1);
        EXPECT_EXIT(
            {
                if (!fail_system_call(c.number, c.error))
                    std::_Exit(2);
                std::_Exit(writer.save_to(path) == 0 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(dir.read("kept.pdf"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file stays";
        writer.remove(writer.id, writer.selected(writer.id));
    }
}

} // namespace
} // namespace quick_pdf_canvas_test
} // namespace
} // namespace quick_pdf_test
