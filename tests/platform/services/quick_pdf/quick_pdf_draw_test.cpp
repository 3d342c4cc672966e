/*
 * Builds a PDF through the quick_pdf library's exported functions and checks the saved file with
 * outside tools: qpdf, pdfinfo, pdftotext, pdffonts, pdfimages, pdftoppm and zbarimg. `Library`
 * binds each function by name, and every call passes the one process-wide id from `instance()`.
 * The main test draws lines, boxes, text, a picture, links and a QR code, sets the page sizes and
 * merges a second file before saving. The helpers run the tools and turn their text or JSON output
 * into values the assertions compare. The second test offers files that must be refused as
 * pictures and checks that nothing gets embedded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/services/quick_pdf/quick_pdf_functions.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/platform/services/quick_pdf/quick_pdf_library.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace quick_pdf_test {
namespace {
namespace quick_pdf_draw_test {
namespace {

// A4 in points is 210 mm × 72 / 25.4 = 595.2756 wide and 297 mm × 72 / 25.4 = 841.8898 high; the
// height turns pdftotext's top-down y into PDF's bottom-up y.
constexpr double kA4Width = 595.2756;
constexpr double kA4Height = 841.8898;
// Standard font 4, the sans face.
constexpr int kSans = 4;
// The QR payload, compared exactly with what zbarimg decodes from the rendered page.
constexpr const char* kQrText = "https://example.org/rechnung?nr=2026-0815";


/// The library's functions these tests call.
struct Library {
    // Each pointer is typed with decltype from the header's declaration, so a signature change
    // there changes the type here, and is looked up by name when a `Library` is built.
    decltype(&DPLAddImageFromFile) add_image_from_file = function<decltype(&DPLAddImageFromFile)>("DPLAddImageFromFile");
    decltype(&DPLAddLinkToPage) add_link_to_page = function<decltype(&DPLAddLinkToPage)>("DPLAddLinkToPage");
    decltype(&DPLAddLinkToWeb) add_link_to_web = function<decltype(&DPLAddLinkToWeb)>("DPLAddLinkToWeb");
    decltype(&DPLAddStandardFont) add_standard_font = function<decltype(&DPLAddStandardFont)>("DPLAddStandardFont");
    decltype(&DPLDrawBox) draw_box = function<decltype(&DPLDrawBox)>("DPLDrawBox");
    decltype(&DPLDrawImage) draw_image = function<decltype(&DPLDrawImage)>("DPLDrawImage");
    decltype(&DPLDrawLine) draw_line = function<decltype(&DPLDrawLine)>("DPLDrawLine");
    decltype(&DPLDrawQRCode) draw_qr_code = function<decltype(&DPLDrawQRCode)>("DPLDrawQRCode");
    decltype(&DPLDrawRoundedBox) draw_rounded_box = function<decltype(&DPLDrawRoundedBox)>("DPLDrawRoundedBox");
    decltype(&DPLDrawText) draw_text = function<decltype(&DPLDrawText)>("DPLDrawText");
    decltype(&DPLGetTextWidth) get_text_width = function<decltype(&DPLGetTextWidth)>("DPLGetTextWidth");
    decltype(&DPLLoadFromFile) load_from_file = function<decltype(&DPLLoadFromFile)>("DPLLoadFromFile");
    decltype(&DPLMergeDocument) merge_document = function<decltype(&DPLMergeDocument)>("DPLMergeDocument");
    decltype(&DPLNewDocument) new_document = function<decltype(&DPLNewDocument)>("DPLNewDocument");
    decltype(&DPLNewPage) new_page = function<decltype(&DPLNewPage)>("DPLNewPage");
    decltype(&DPLPageCount) page_count = function<decltype(&DPLPageCount)>("DPLPageCount");
    decltype(&DPLRemoveDocument) remove_document = function<decltype(&DPLRemoveDocument)>("DPLRemoveDocument");
    decltype(&DPLSaveToFile) save_to_file = function<decltype(&DPLSaveToFile)>("DPLSaveToFile");
    decltype(&DPLSelectDocument) select_document = function<decltype(&DPLSelectDocument)>("DPLSelectDocument");
    decltype(&DPLSelectFont) select_font = function<decltype(&DPLSelectFont)>("DPLSelectFont");
    decltype(&DPLSelectImage) select_image = function<decltype(&DPLSelectImage)>("DPLSelectImage");
    decltype(&DPLSelectedDocument) selected_document = function<decltype(&DPLSelectedDocument)>("DPLSelectedDocument");
    decltype(&DPLSetFillColor) set_fill_color = function<decltype(&DPLSetFillColor)>("DPLSetFillColor");
    decltype(&DPLSetLineColor) set_line_color = function<decltype(&DPLSetLineColor)>("DPLSetLineColor");
    decltype(&DPLSetLineDash) set_line_dash = function<decltype(&DPLSetLineDash)>("DPLSetLineDash");
    decltype(&DPLSetLineCap) set_line_cap = function<decltype(&DPLSetLineCap)>("DPLSetLineCap");
    decltype(&DPLSetLineWidth) set_line_width = function<decltype(&DPLSetLineWidth)>("DPLSetLineWidth");
    decltype(&DPLSetPageSize) set_page_size = function<decltype(&DPLSetPageSize)>("DPLSetPageSize");
    decltype(&DPLSetTextSize) set_text_size = function<decltype(&DPLSetTextSize)>("DPLSetTextSize");
};

// Each byte becomes one UTF-16 unit, so the result is right only for ASCII input.
std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string jpeg_file(const test_support::TempDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    // A 40 x 30 single-colour JPEG made by convert; on failure the path is still returned, and the
    // later `add_image_from_file` assertion stops the test.
    const test_support::ToolResult made = test_support::run_tool({ "convert", "-size", "40x30", "xc:rgb(200,40,10)", path });
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return path;
}

/// One word's box from `pdftotext -bbox` of a page: xMin, yMin, xMax, yMax, top-down.
std::vector<double> word_box(const std::string& path, int page, const std::string& word)
{
    // pdftotext limited to one page, writing its bbox HTML to stdout, which the script below reads
    // as stdin.
    const std::string html = test_support::run_tool({ "pdftotext", "-bbox", "-f", std::to_string(page), "-l",
                                                      std::to_string(page), path, "-" })
                                 .out;
    // Prints the four numbers of the first `<word>` whose text equals argv[1]; with no match it
    // prints nothing, so the box comes back empty and the callers' size assertions fail instead of
    // indexing.
    const std::string script = "import re, sys\n"
                               "for m in re.finditer(r'<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                               "yMax=\"([\\d.]+)\">([^<]*)</word>', sys.stdin.read()):\n"
                               "    if m.group(5) == sys.argv[1]:\n"
                               "        print(' '.join(m.group(i) for i in range(1, 5))); break\n";
    std::istringstream numbers(test_support::run_tool({ "python3", "-c", script, word }, html).out);
    std::vector<double> box;
    for (double value; numbers >> value;)
        box.push_back(value);
    return box;
}

/// Every link of the file from `qpdf --json`, one line each: its page, then "uri" and the address
/// or "page" and the page it goes to.
std::string link_targets(const std::string& path)
{
    // In qpdf's JSON v2 the objects sit in `qpdf[1]` under "obj:N G R" keys, and a reference is a
    // string, so `value` resolves strings and passes direct values through. A `/Dest` array's
    // first element is the page reference, found in `pages` for a 1-based number. `[2:]` drops the
    // two-character prefix qpdf puts before string values.
    const test_support::ToolResult json = test_support::run_tool({ "qpdf", "--json=2", path });
    return test_support::run_tool(
               { "python3", "-c",
                 "import json, sys\n"
                 "pdf = json.load(sys.stdin)\n"
                 "objects = pdf['qpdf'][1]\n"
                 "value = lambda ref: objects['obj:' + ref]['value'] if isinstance(ref, str) else ref\n"
                 "pages = [p['object'] for p in pdf['pages']]\n"
                 "for number, page in enumerate(pages, 1):\n"
                 "    for ref in value(page).get('/Annots', []):\n"
                 "        a = value(ref)\n"
                 "        if '/Dest' in a: print(number, 'page', pages.index(a['/Dest'][0]) + 1)\n"
                 "        else: print(number, 'uri', value(a['/A'])['/URI'][2:])\n" },
               json.out)
        .out;
}

// All drawing goes to one document whose five pages are then checked in the saved file one
// property at a time.
TEST(QuickPdfDrawTest, DrawsEveryKindOfElementOnSizedPages)
{
    // A null module means the .so did not load, and every pointer in `Library` would then be null.
    ASSERT_NE(library(), nullptr);
    const Library dpl;
    test_support::TempDir dir;
    const int id = instance();
    const std::string jpeg = jpeg_file(dir, "logo.jpg");
    const std::string merged = dir.file("anhang.pdf");
    // Two 300 x 400 pages merged at the end; pdfinfo must then report pages 4 and 5 at that size.
    write_fixture(merged, { { 300, 400, 0x00FF00 }, { 300, 400, 0x0000FF } });

    const int document = dpl.new_document(id);
    ASSERT_GT(document, 0);
    ASSERT_EQ(dpl.set_page_size(id, u"A4"), 1);
    // An unknown size name answers 0, and pages 1 and 2 must still come out A4.
    EXPECT_EQ(dpl.set_page_size(id, u"Letter"), 0);
    const int font = dpl.add_standard_font(id, kSans);
    ASSERT_GT(font, 0);
    ASSERT_EQ(dpl.select_font(id, font), 1);
    ASSERT_EQ(dpl.set_text_size(id, 12), 1);
    const int image = dpl.add_image_from_file(id, wide(jpeg).c_str(), 0);
    ASSERT_GT(image, 0);
    // A second add of the same file returns the first id, which is why pdfimages must later list a
    // single object for all three draws.
    EXPECT_EQ(dpl.add_image_from_file(id, wide(jpeg).c_str(), 0), image) << "a file is added once";

    // Page 1: drawing goes to the empty page the document starts with.
    EXPECT_EQ(dpl.set_line_color(id, 1, 0, 0), 1);
    EXPECT_EQ(dpl.set_line_width(id, 2), 1);
    EXPECT_EQ(dpl.draw_line(id, 50, 800, 300, 800), 1);
    // Dash 5 on, 3 off with round caps (cap 1), found later in the content as "[ 5 3] 0 d" and "1
    // J".
    EXPECT_EQ(dpl.set_line_dash(id, 5, 3), 1);
    EXPECT_EQ(dpl.set_line_cap(id, 1), 1);
    EXPECT_EQ(dpl.draw_line(id, 50, 790, 300, 790), 1);
    // Back to solid lines and cap 0, so the dash and cap set above apply only to the second line.
    EXPECT_EQ(dpl.set_line_dash(id, 0, 0), 1);
    EXPECT_EQ(dpl.set_line_cap(id, 0), 1);
    EXPECT_EQ(dpl.set_fill_color(id, 0, 0, 1), 1);
    EXPECT_EQ(dpl.draw_box(id, 50, 780, 100, 50, 1), 1);
    EXPECT_EQ(dpl.draw_rounded_box(id, 200, 780, 100, 50, 10, 0), 1);
    EXPECT_EQ(dpl.draw_text(id, 100, 600, u"Hallo Welt"), 1);
    // Measured at the selected font and 12 pt, then compared with the width pdftotext reports for
    // the drawn word.
    const double width = dpl.get_text_width(id, u"Hallo");
    EXPECT_GT(width, 20);
    EXPECT_EQ(dpl.select_image(id, image), 1);
    EXPECT_EQ(dpl.draw_image(id, 300, 500, 80, 60), 1);
    // The web link covers the same rectangle as the picture drawn just above.
    EXPECT_EQ(dpl.add_link_to_web(id, 300, 500, 80, 60, u"https://example.org/", 0), 1);
    EXPECT_EQ(dpl.add_link_to_page(id, 100, 612, 60, 14, 3, kA4Width, 0), 1);
    // Page 99 does not exist, so `link_targets` must list only the web link and the link to page
    // 3.
    EXPECT_EQ(dpl.add_link_to_page(id, 100, 580, 60, 14, 99, 0, 0), 1) << "accepted, left out of the file";

    // Page 2: the QR code and the picture again.
    EXPECT_EQ(dpl.new_page(id), 2);
    EXPECT_EQ(dpl.draw_qr_code(id, 100, 700, 200, wide(kQrText).c_str(), 0, 0), 1);
    EXPECT_EQ(dpl.draw_image(id, 300, 300, 80, 60), 1);

    // Page 3 in landscape, then the other file's pages.
    EXPECT_EQ(dpl.new_page(id), 3);
    // Set after `new_page`, it changes only page 3: pdfinfo must show 841.89 x 595.276 there while
    // pages 1 and 2 stay portrait.
    EXPECT_EQ(dpl.set_page_size(id, u"A4 Landscape"), 1);
    EXPECT_EQ(dpl.draw_image(id, 300, 300, 80, 60), 1);
    EXPECT_EQ(dpl.draw_text(id, 100, 100, u"Quer"), 1);
    // Loading selects the loaded document, so its id is read now. The drawn document must be
    // selected again before the merge, which appends the loaded pages to it: 3 + 2 = 5.
    ASSERT_EQ(dpl.load_from_file(id, wide(merged).c_str(), u""), 1);
    const int loaded = dpl.selected_document(id);
    ASSERT_EQ(dpl.select_document(id, document), 1);
    ASSERT_EQ(dpl.merge_document(id, loaded), 1);
    EXPECT_EQ(dpl.page_count(id), 5);

    const std::string path = dir.file("alles.pdf");
    ASSERT_EQ(dpl.save_to_file(id, wide(path).c_str()), 1);
    // Both documents are removed once saved; the checks below read only the file.
    dpl.remove_document(id, document);
    dpl.remove_document(id, loaded);

    const test_support::ToolResult check = test_support::run_tool({ "qpdf", "--check", path });
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    std::istringstream info(test_support::run_tool({ "pdfinfo", "-f", "1", "-l", "5", path }).out);
    std::string sizes;
    // Joining words with single spaces drops pdfinfo's column padding, so the expected lines can
    // be matched as plain substrings.
    for (std::string word; info >> word;)
        sizes += word + " ";
    for (const char* expected : { "Page 1 size: 595.276 x 841.89 pts", "Page 2 size: 595.276 x 841.89 pts",
                                  "Page 3 size: 841.89 x 595.276 pts", "Page 4 size: 300 x 400 pts",
                                  "Page 5 size: 300 x 400 pts" })
        EXPECT_NE(sizes.find(expected), std::string::npos) << expected << "\n" << sizes;

    // The text starts where it was drawn, its baseline 600 points above the bottom; its width is
    // the library's own measure.
    const std::vector<double> hallo = word_box(path, 1, "Hallo");
    // Page 1 is 841.8898 pt high, so a baseline 600 pt above the bottom lies 241.89 pt from the
    // top, and the word's box must straddle that line.
    ASSERT_EQ(hallo.size(), 4u);
    EXPECT_NEAR(hallo[0], 100, 1);
    EXPECT_NEAR(hallo[2] - hallo[0], width, 1);
    EXPECT_LT(hallo[1], kA4Height - 600);
    EXPECT_GT(hallo[3], kA4Height - 600);
    const std::vector<double> quer = word_box(path, 3, "Quer");
    ASSERT_EQ(quer.size(), 4u);
    // Only the start is checked on the landscape page, whose height differs from `kA4Height`.
    EXPECT_NEAR(quer[0], 100, 1);

    // The dashed line with round caps, in the page's uncompressed content.
    const std::string plain = dir.file("plain.pdf");
    // QDF mode with object streams disabled writes content streams uncompressed, so the operators
    // can be found by a plain text search of the file.
    ASSERT_EQ(test_support::run_tool({ "qpdf", "--qdf", "--object-streams=disable", path, plain }).exit_status, 0);
    std::ostringstream content;
    content << std::ifstream(plain, std::ios::binary).rdbuf();
    EXPECT_NE(content.str().find("[ 5 3] 0 d"), std::string::npos);
    EXPECT_NE(content.str().find("1 J"), std::string::npos);

    const std::string fonts = test_support::run_tool({ "pdffonts", path }).out;
    // The standard sans face must come out as an embedded Liberation font; any " no  " column in
    // the pdffonts table fails the second check.
    EXPECT_NE(fonts.find("Liberation"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded\n" << fonts;

    // One JPEG object shown on three pages.
    const std::string images = test_support::run_tool({ "pdfimages", "-list", path }).out;
    std::istringstream rows(images);
    std::string row;
    // Skips the two header lines of `pdfimages -list`.
    std::getline(rows, row);
    std::getline(rows, row);
    int shown = 0;
    std::string object;
    while (std::getline(rows, row)) {
        std::istringstream fields(row);
        std::vector<std::string> field;
        for (std::string value; fields >> value;)
            field.push_back(value);
        ASSERT_GE(field.size(), 12u) << row;
        // In `pdfimages -list` rows, field 8 is the encoding and field 10 the object number.
        EXPECT_EQ(field[8], "jpeg") << row;
        // Every row must name the first row's object, so one embedded picture is shown on pages 1,
        // 2 and 3.
        EXPECT_TRUE(object.empty() || object == field[10]) << images;
        object = field[10];
        ++shown;
    }
    EXPECT_EQ(shown, 3) << images;

    // Exact text: both links on page 1 in the order they were added, and nothing for page 99.
    EXPECT_EQ(link_targets(path), "1 uri https://example.org/\n1 page 3\n");

    // The QR code reads back as its text.
    const std::string prefix = dir.file("seite");
    // Page 2 at 150 dpi; `-singlefile` drops the page-number suffix, so the image is `prefix` plus
    // ".png".
    ASSERT_EQ(test_support::run_tool({ "pdftoppm", "-r", "150", "-f", "2", "-l", "2", "-png", "-singlefile", path, prefix })
                  .exit_status,
              0);
    const test_support::ToolResult scanned = test_support::run_tool({ "zbarimg", "-q", "--raw", prefix + ".png" });
    // With `--raw`, zbarimg prints only the decoded data and a newline.
    EXPECT_EQ(scanned.out, std::string(kQrText) + "\n") << scanned.err;
}

// Each file here must be refused as a picture, and the saved document must hold no image.
TEST(QuickPdfDrawTest, PicturesThatFailTheChecksAreNotAdded)
{
    ASSERT_NE(library(), nullptr);
    const Library dpl;
    test_support::TempDir dir;
    const int id = instance();
    const std::string fifo = dir.file("fifo.jpg");
    // A FIFO with a picture's name: opening it for reading with no writer would block, so the test
    // hangs unless the library refuses it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.file("large.jpg");
    {
        std::ofstream file(large, std::ios::binary);
        file << "\xFF\xD8\xFF";
    }
    // Grows the file to 65 × 1024 × 1024 = 68157440 bytes after its three JPEG start bytes; this
    // file must be refused as well.
    ASSERT_EQ(truncate(large.c_str(), off_t{65} * 1024 * 1024), 0);
    // A JPEG header stating 60000 x 60000 pixels, over the pixel cap.
    const std::string huge = dir.file("huge.jpg");
    {
        std::ofstream file(huge, std::ios::binary);
        // The length is given because the literal holds zero bytes, which would end a plain
        // C-string conversion early.
        file << std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 21);
    }
    const std::string text = dir.file("text.jpg");
    std::ofstream(text) << "kein Bild";

    const int document = dpl.new_document(id);
    ASSERT_GT(document, 0);
    // The list also holds a path that does not exist; each call must answer 0.
    for (const std::string& path : { fifo, large, huge, text, dir.file("missing.jpg") }) {
        EXPECT_EQ(dpl.add_image_from_file(id, wide(path).c_str(), 0), 0) << path;
    }
    // No picture was added, so there is no image 1 to select.
    EXPECT_EQ(dpl.select_image(id, 1), 0);
    EXPECT_EQ(dpl.draw_image(id, 10, 800, 100, 100), 0) << "no picture selected";
    const std::string path = dir.file("leer.pdf");
    // Saving still succeeds, and pdfimages must find no JPEG in the file.
    ASSERT_EQ(dpl.save_to_file(id, wide(path).c_str()), 1);
    EXPECT_EQ(test_support::run_tool({ "pdfimages", "-list", path }).out.find("jpeg"), std::string::npos);
    dpl.remove_document(id, document);
}

} // namespace
} // namespace quick_pdf_draw_test
} // namespace
} // namespace quick_pdf_test
