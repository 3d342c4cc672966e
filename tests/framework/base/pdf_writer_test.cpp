/*
 * Tests CPdfWriter's own PDF output while the fixture keeps the PDF library absent. A two-page
 * document that uses every drawing call is compared byte for byte with golden files in both
 * ASCII85 and plain mode, then read back by qpdf, pdfinfo, pypdf, pdftotext, pdffonts and
 * pdfimages. Further tests compare EncodeAscii85 with Python's encoder and show that AddImage
 * judges a picture by its bytes and reports a failure in one message box. Others read JPEG frame
 * headers through ReadJpegFrame and check that a failed Save keeps the old file. A writer runs
 * NewDocument, the drawing calls, Finish, then Save or GetOutput.
 */
#include "framework/base/pdf_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/framework/base/quick_pdf_absent.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace pdf_writer_test {
namespace {

const std::string k_fixtures = std::string(SCRIVLO_TEST_DIR) + "/fixtures/pdf_writer/";

std::string Fixture(const char* name)
{
    return k_fixtures + name;
}

/// Two pages with every operator: colours, a line, an outline, a filled box, plain and bold texts
/// with characters that need escaping and one beyond ASCII, the three JPEG fixtures and a PNG.
void WriteTwoPages(CPdfWriter& writer)
{
    // 595 by 842 points is the A4 page size that pdfinfo reports below.
    writer.NewDocument(595, 842);
    writer.SetLineColor(RGB(0, 0, 255));
    writer.DrawLine(50, 800, 545, 800);
    writer.DrawBox(50, 600, 200, 100);
    writer.SetTextColor(RGB(0, 0, 0));
    writer.FillBox(RGB(255, 0, 0), 300, 600, 200, 100);
    writer.SetFont(PDF_FONT_BOLD, 14);
    // The bold heading holds a character beyond ASCII, plus the parentheses and backslash that PDF
    // strings must escape.
    writer.DrawText(60, 760, "Kopf \xE4(1)\\");
    writer.SetFont(PDF_FONT_REGULAR, 10);
    writer.SetTextColor(RGB(0, 128, 0));
    writer.DrawText(60, 740, "Zeile zwei");
    writer.DrawImage(writer.AddImage(Fixture("rgb.jpg").c_str()), 60, 400, 160, 80);
    writer.NewPage();
    writer.DrawImage(writer.AddImage(Fixture("gray.jpg").c_str()), 60, 600, 160, 80);
    writer.DrawImage(writer.AddImage(Fixture("cmyk.jpg").c_str()), 300, 600, 160, 80);
    // rgb.jpg is added a second time here, and the image list below shows that it reuses object
    // 11.
    writer.DrawImage(writer.AddImage(Fixture("rgb.jpg").c_str()), 60, 400, 32, 16);
    writer.DrawImage(writer.AddImage(Fixture("quadrants.png").c_str()), 300, 400, 100, 100);
    writer.SetFont(PDF_FONT_REGULAR, 12);
    writer.DrawText(60, 300, "Seite zwei");
    writer.Finish();
}

std::string Tool(const std::vector<std::string>& argv)
{
    const test_support::ToolResult result = test_support::run_tool(argv);
    EXPECT_EQ(result.exit_status, 0) << argv[0] << ": " << result.err;
    return result.out;
}

/// A field of pdfinfo's report, without its padding.
std::string InfoField(const std::string& info, const std::string& name)
{
    for (const std::string& line : test_support::split_lines(info)) {
        // rfind with position 0 matches only at the start of the line, and the value starts at the
        // first non-space after the colon.
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    }
    return {};
}

/// The writer's own format, as on a machine without the PDF library.
class PdfWriterTest : public ::testing::Test {
    // Lives as long as each test, so the writer cannot reach the PDF library and falls back to its
    // own format.
    quick_pdf_test::QuickPdfAbsent m_NoLibrary;
};

TEST_F(PdfWriterTest, TwoPagesMatchTheGoldenFilesAndReadInOtherReaders)
{
    test_support::TempDir dir;
    std::vector<std::string> contents[2];
    const struct {
        BOOL ascii85;
        const char* golden;
    } modes[] = {{TRUE, "two_pages_ascii85.pdf"}, {FALSE, "two_pages_plain.pdf"}};
    for (size_t m = 0; m < std::size(modes); ++m) {
        SCOPED_TRACE(modes[m].golden);
        CPdfWriter writer;
        writer.m_bAscii85 = modes[m].ascii85;
        WriteTwoPages(writer);
        const std::string path = dir.file(modes[m].golden);
        ASSERT_TRUE(writer.Save(path.c_str()));
        // The output is also saved to the artifact path, and the cmp below demands that the
        // temporary copy is byte-identical to the golden fixture.
        ASSERT_TRUE(writer.Save(test_support::artifact_path(modes[m].golden).c_str()));
        EXPECT_EQ(test_support::run_tool({"cmp", path, Fixture(modes[m].golden)}).exit_status, 0);

        // The own_pdf.py oracle reads the file's page contents, and its two lines are compared
        // between the two modes after the loop.
        contents[m] = test_support::oracle_lines("own_pdf.py", {path});
        const test_support::ToolResult check = test_support::run_tool({"qpdf", "--check", path});
        EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
        const std::string info = Tool({"pdfinfo", path});
        EXPECT_EQ(InfoField(info, "PDF version"), "1.4");
        EXPECT_EQ(InfoField(info, "Pages"), "2");
        EXPECT_EQ(InfoField(info, "Page size"), "595 x 842 pts (A4)");
        const test_support::ToolResult strict = test_support::run_tool(
            {"/usr/bin/python3", "-c",
             "import sys, pypdf\nr = pypdf.PdfReader(sys.argv[1], strict=True)\n"
             "print(len(r.pages), [p.extract_text() for p in r.pages])",
             path});
        EXPECT_EQ(strict.exit_status, 0) << strict.err;
        // pypdf in strict mode prints the page count first, so the output must start with 2 and a
        // space.
        EXPECT_EQ(strict.out.rfind("2 ", 0), 0u) << strict.out;
        // pdftotext reads the text in its own encoding table: the escapes are gone, "ä" is U+00E4.
        EXPECT_NE(Tool({"pdftotext", "-f", "1", "-l", "1", path, "-"}).find("Kopf \xC3\xA4(1)\\"), std::string::npos);
    }
    // Both modes carry the same page contents.
    EXPECT_EQ(contents[0], contents[1]);
    ASSERT_EQ(contents[0].size(), 2u);

    const std::string path = dir.file("two_pages_ascii85.pdf");
    const std::string fonts = Tool({"pdffonts", path});
    for (const char* name : {"Helvetica ", "Helvetica-Bold "}) {
        const size_t line = fonts.find(name);
        ASSERT_NE(line, std::string::npos) << fonts;
        const std::string row = fonts.substr(line, fonts.find('\n', line) - line);
        // Each font row must show a Type 1 font with WinAnsi encoding that is not embedded, not a
        // subset and has no ToUnicode map.
        EXPECT_NE(row.find("Type 1            WinAnsi          no  no  no"), std::string::npos) << row;
    }
    // One object per picture file, however often it is drawn: pdfimages lists the drawings and
    // names each one's object.
    const std::vector<std::string> images = test_support::split_lines(Tool({"pdfimages", "-list", path}));
    const struct {
        const char* type;
        const char* color;
        const char* size;
        const char* object;
    } expected[] = {
        {" jpeg ", " rgb ", " 16     8 ", " 11  0 "},  {" jpeg ", " gray ", " 16     8 ", " 12  0 "},
        {" jpeg ", " cmyk ", " 16     8 ", " 13  0 "}, {" jpeg ", " rgb ", " 16     8 ", " 11  0 "},
        {" image ", " rgb ", "  2     2 ", " 14  0 "},
    };
    ASSERT_EQ(images.size(), 2u + std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(images[2 + i]);
        for (const char* field : {expected[i].type, expected[i].color, expected[i].size, expected[i].object})
            EXPECT_NE(images[2 + i].find(field), std::string::npos) << field;
    }
    // The PNG's pixels, its transparent one over white.
    const std::string prefix = dir.file("bild");
    // -f and -l limit extraction to page 2, where the PNG is the fourth picture written, numbered
    // 003 counting from 000.
    Tool({"pdfimages", "-f", "2", "-l", "2", path, prefix});
    const std::string ppm = test_support::read_file(prefix + "-003.ppm");
    const char kPixels[] = "\xFF\x00\x00" "\x00\xFF\x00" "\x00\x00\xFF" "\xFF\xFF\xFF";
    // A binary PPM header giving width 2, height 2 and maximum value 255 comes before the raw
    // pixels.
    EXPECT_EQ(ppm, "P6\n2 2\n255\n" + std::string(kPixels, sizeof kPixels - 1));
}

TEST_F(PdfWriterTest, Ascii85MatchesPythonsEncoder)
{
    // The cases cover empty input, trailing groups of one to three bytes, runs of zero bytes at
    // the start, end and middle, a group of maximal bytes, and a content stream with line breaks
    // and escapes.
    const std::string cases[] = {
        "",
        "a",
        "ab",
        "abc",
        "abcd",
        std::string(4, '\0') + "x",
        "x" + std::string(4, '\0'),
        std::string(3, '\0'),
        std::string(8, '\0'),
        "\xFF\xFF\xFF\xFF\xFE",
        "BT\r\n/F0 10 Tf\r\n60 740 Td\r\n(Zeile \\(zwei\\)) Tj\r\nET\r\n",
    };
    // One run of Python for all: the cases go in as hexadecimal lines.
    std::string input;
    for (const std::string& bytes : cases) {
        for (unsigned char ch : bytes) {
            // Each byte becomes two lowercase hex digits, high nibble first, so bytes.fromhex can
            // read the line back.
            input += "0123456789abcdef"[ch >> 4];
            input += "0123456789abcdef"[ch & 15];
        }
        input += '\n';
    }
    // Python's a85encode writes no ~> end marker, so the script appends one to compare with
    // EncodeAscii85.
    const test_support::ToolResult result = test_support::run_tool(
        {"/usr/bin/python3", "-c",
         "import base64, sys\nfor line in sys.stdin:\n"
         "    print(base64.a85encode(bytes.fromhex(line.strip())).decode() + '~>')"},
        input);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> expected = test_support::split_lines(result.out);
    ASSERT_EQ(expected.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i]);
        EXPECT_EQ(EncodeAscii85(cases[i]), expected[i]);
    }
}

TEST_F(PdfWriterTest, PicturesAreTakenByTheirBytes)
{
    test_support::TempDir dir;
    const std::string jpeg = test_support::read_file(Fixture("rgb.jpg"));
    const std::string png = test_support::read_file(Fixture("quadrants.png"));
    const std::string fifo = dir.file("rohr.jpg");
    // mkfifo makes a named pipe, which AddImage must refuse without opening it.
    ASSERT_EQ(test_support::run_tool({"mkfifo", fifo}).exit_status, 0);
    // The names disagree with the contents on purpose in the first rows: rgb.png holds JPEG bytes
    // and is embedded with DCTDecode, while png.jpg holds PNG bytes whose decoded pixels are
    // embedded with ASCII85Decode.
    const struct {
        const char* name;
        std::string bytes; ///< empty: no file, or the FIFO
        const char* object; ///< how the picture object starts; null: left out
    } cases[] = {
        {"rgb.png", jpeg,
         "/Width 16\r\n/Height 8\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter /DCTDecode"},
        {"png.jpg", png,
         "/Width 2\r\n/Height 2\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter /ASCII85Decode"},
        {"bild.jpg", png.substr(0, 40), nullptr}, // a PNG cut short
        {"kurz.jpg", jpeg.substr(0, 20), nullptr}, // cut before the frame header
        {"text.jpeg", "kein Bild", nullptr},
        {"fehlt.jpg", "", nullptr},
        {"rohr.jpg", "", nullptr}, // a FIFO is never opened
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without bytes get only a path, which is missing for fehlt.jpg and the FIFO for
        // rohr.jpg.
        const std::string path = c.bytes.empty() ? dir.file(c.name) : dir.write(c.name, c.bytes);
        CPdfWriter writer;
        writer.m_bAscii85 = FALSE;
        writer.NewDocument(595, 842);
        const size_t nBoxes = platform::user::script::message_boxes().size();
        // A failing picture shows a message box, so an OK answer is queued beforehand.
        if (c.object == nullptr)
            platform::user::script::answer_message_box(IDOK);
        const int nImage = writer.AddImage(path.c_str());
        // The same file again is the same picture, or is not reported a second time.
        EXPECT_EQ(writer.AddImage(path.c_str()), nImage);
        writer.DrawImage(nImage, 10, 10, 100, 50);
        writer.Finish();
        const std::string& output = writer.GetOutput();
        const std::vector<platform::host::MessageBoxRecord> boxes = platform::user::script::message_boxes();
        if (c.object != nullptr) {
            // The first picture in a document gets index 0 and is drawn as /Im0.
            EXPECT_EQ(nImage, 0);
            EXPECT_EQ(boxes.size(), nBoxes);
            EXPECT_NE(output.find(c.object), std::string::npos);
            EXPECT_NE(output.find("/Im0 Do"), std::string::npos);
            continue;
        }
        // Although AddImage was called twice, it returns PDF_NO_IMAGE and shows exactly one
        // message naming the path.
        EXPECT_EQ(nImage, PDF_NO_IMAGE);
        ASSERT_EQ(boxes.size(), nBoxes + 1);
        EXPECT_EQ(boxes.back().request.text, "Die Grafikdatei:\n" + path + "\nkonnte nicht geladen werden");
        // Nothing names a picture that is not there.
        EXPECT_EQ(output.find("/XObject"), std::string::npos);
        EXPECT_EQ(output.find(" Do"), std::string::npos);
    }
}

TEST_F(PdfWriterTest, JpegFramesGiveSizeComponentsAndTheAdobeMarker)
{
    const struct {
        const char* name;
        int components;
        BOOL adobe;
        const char* decode; ///< the line the picture object carries, or null
    } cases[] = {
        {"gray.jpg", 1, FALSE, nullptr},
        {"rgb.jpg", 3, FALSE, nullptr},
        {"cmyk.jpg", 4, TRUE, "/Decode [1 0 1 0 1 0 1 0]\r\n"},
    };
    // Only the CMYK file carries the Adobe marker, and only then does the picture object get a
    // /Decode array that inverts every component.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int nWidth = 0, nHeight = 0, nComponents = 0;
        BOOL bAdobe = FALSE;
        // ReadJpegFrame parses the bytes in memory and fills in the width, height, component count
        // and whether an Adobe marker is present.
        ASSERT_TRUE(ReadJpegFrame(test_support::read_file(Fixture(c.name)), &nWidth, &nHeight, &nComponents, &bAdobe));
        EXPECT_EQ(nWidth, 16);
        EXPECT_EQ(nHeight, 8);
        EXPECT_EQ(nComponents, c.components);
        EXPECT_EQ(bAdobe, c.adobe);
        CPdfWriter writer;
        writer.NewDocument(595, 842);
        writer.AddImage(Fixture(c.name).c_str());
        writer.Finish();
        EXPECT_EQ(writer.GetOutput().find("/Decode") != std::string::npos, c.decode != nullptr);
    }
}

TEST_F(PdfWriterTest, AFailedSaveKeepsTheOldFile)
{
    CPdfWriter writer;
    WriteTwoPages(writer);
    test_support::TempDir dir;
    // A folder that does not exist makes Save fail.
    EXPECT_FALSE(writer.Save(dir.file("fehlt/brief.pdf").c_str()));

    test_support::SmallDisk disk;
    const std::string path = disk.file("brief.pdf");
    ASSERT_TRUE(disk.path().size() > 0);
    test_support::TempDir other;
    // An old file is put at the target first, so the helper can check what the save on this disk
    // leaves of it.
    const std::string old = other.write("alt.pdf", "%PDF-1.4 alt");
    ASSERT_TRUE(CopyFileA(old.c_str(), path.c_str(), FALSE));
    test_support::expect_full_disk_keeps_file(disk, path, [&] { return writer.Save(path.c_str()) != FALSE; });
}

} // namespace

} // namespace pdf_writer_test
} // namespace
