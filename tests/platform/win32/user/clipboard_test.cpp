// The clipboard on the headless host, whose one in-memory clipboard stands for the desktop's:
// what the program sets must arrive there in the desktop's forms, and what another program
// leaves there must read as the Win32 formats. Text conversions are checked against Python's
// codecs, pictures against a PNG decoder and encoder of the standard library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/drop_files.h"
#include "platform/win32/user/painting.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace clipboard_test {
namespace {

using platform::host::ClipboardData;

// Copies size bytes into a new movable global block and returns it unlocked, ready to hand to
// SetClipboardData, which takes the block over.
HGLOBAL block_with(const void* bytes, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// Copies the whole block as GlobalSize reports it, terminators included, so the comparisons below
// also check that the host sized each block to exactly its content.
std::string block_bytes(HANDLE block)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    std::string copy(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

/// Python's view of a text: its code page bytes converted with the standard codecs.
std::string python(const std::string& expression, const std::string& input)
{
    // The input reaches the script on standard input as raw bytes, and the expression's bytes come
    // back from standard output; a nonzero exit is reported without stopping the test.
    test_support::TempDir dir;
    const std::string script = dir.write("convert.py",
        "import sys\ndata = sys.stdin.buffer.read()\nsys.stdout.buffer.write(" + expression + ")\n");
    const test_support::ToolResult result = test_support::run_python(script, {}, input);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

/// Sets one format and closes, handing the data to the desktop.
void set_clipboard(UINT format, HANDLE data)
{
    // Emptying first makes format the only one the program set, so every other format read
    // afterwards is one the host derives from it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_EQ(SetClipboardData(format, data), data);
    ASSERT_TRUE(CloseClipboard());
}

// Each test starts with nothing left by another program and ends with the clipboard closed.
class ClipboardTest : public testing::Test {
protected:
    void SetUp() override { platform::user::headless_host().set_foreign_clipboard({}); }
    void TearDown() override
    {
        // Closes a clipboard that a failed assertion left open, so the next test's OpenClipboard
        // is not refused.
        if (GetOpenClipboardWindow() != nullptr || OpenClipboard(nullptr))
            CloseClipboard();
    }
};

} // namespace

TEST_F(ClipboardTest, TextTravelsBetweenCodePageUtf16AndTheDesktopsUtf8)
{
    // "ä€" and a line break in Windows-1252, then a character the code page cannot hold.
    const std::string ansi = "\xE4\x80\r\nzwei";
    // The block holds the text and its NUL; set as CF_TEXT, it must reach the desktop as UTF-8
    // with LF line ends and no terminator.
    set_clipboard(CF_TEXT, block_with(ansi.c_str(), ansi.size() + 1));
    const ClipboardData handed = platform::user::headless_host().read_clipboard();
    ASSERT_TRUE(handed.text.has_value());
    // Python decodes the Windows-1252 bytes, turns CR LF into LF and encodes UTF-8, the form the
    // desktop is expected to hold.
    EXPECT_EQ(*handed.text, python("data.decode('cp1252').replace('\\r\\n', '\\n').encode('utf-8')", ansi));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // CF_UNICODETEXT was never set; the host derives it from the CF_TEXT block, ended by a
    // two-byte NUL.
    const std::string wide = block_bytes(GetClipboardData(CF_UNICODETEXT));
    EXPECT_EQ(wide, python("data.decode('cp1252').encode('utf-16-le') + b'\\0\\0'", ansi));
    CloseClipboard();

    const std::u16string unicode = u"\u00E4\u20AC\r\n\u03A9";
    // (size + 1) * 2 bytes take the UTF-16 NUL along with the five code units.
    set_clipboard(CF_UNICODETEXT, block_with(unicode.c_str(), (unicode.size() + 1) * 2));
    ASSERT_TRUE(OpenClipboard(nullptr));
    const std::string narrowed = block_bytes(GetClipboardData(CF_TEXT));
    // Python gets the UTF-16LE code units without the terminator; the NUL is appended to its
    // result instead.
    const std::string utf16(reinterpret_cast<const char*>(unicode.data()), unicode.size() * 2);
    // The last character has no Windows-1252 byte, so Python's 'replace' handler gives '?' for it,
    // and the host's narrowed CF_TEXT must do the same.
    EXPECT_EQ(narrowed, python("data.decode('utf-16-le').encode('cp1252', 'replace') + b'\\0'", utf16));
    CloseClipboard();

    // Another program's text: LF lines become CR LF in both formats.
    const std::string desktop = "\xC3\xA4\xE2\x82\xAC\nzwei\r\ndrei";
    // Only the text member of the four is filled, so only text formats are offered.
    platform::user::headless_host().set_foreign_clipboard({ desktop, {}, {}, {} });
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // CR LF is folded to LF first, so that every line end of either kind comes out as a single CR
    // LF and never as CR CR LF.
    EXPECT_EQ(block_bytes(GetClipboardData(CF_TEXT)),
        python("data.decode('utf-8').replace('\\r\\n', '\\n').replace('\\n', '\\r\\n').encode('cp1252') + b'\\0'",
            desktop));
    EXPECT_EQ(block_bytes(GetClipboardData(CF_UNICODETEXT)),
        python("data.decode('utf-8').replace('\\r\\n', '\\n').replace('\\n', '\\r\\n').encode('utf-16-le') + b'\\0\\0'",
            desktop));
    // With no file list from the desktop, no drop handle is made.
    EXPECT_EQ(GetClipboardData(CF_HDROP), nullptr);
    CloseClipboard();
}

TEST_F(ClipboardTest, RichTextKeepsItsBytesBothWays)
{
    // Registered formats are numbered from 0xC000 up, and names match ignoring case, so both calls
    // give the same number.
    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    EXPECT_GE(rtf, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("rich text FORMAT"), rtf);
    char name[32] = {};
    // The name keeps the spelling of its first registration; 16 is its length without the NUL.
    EXPECT_EQ(GetClipboardFormatNameA(rtf, name, sizeof name), 16);
    EXPECT_STREQ(name, "Rich Text Format");

    const std::string document = "{\\rtf1\\ansi \\'e4\\'80 \xE4}";
    set_clipboard(rtf, block_with(document.c_str(), document.size() + 1));
    // The desktop gets the program's RTF bytes up to the NUL, unconverted, and no plain text is
    // derived from them.
    EXPECT_EQ(platform::user::headless_host().read_clipboard().rtf, document);
    EXPECT_FALSE(platform::user::headless_host().read_clipboard().text.has_value());

    const std::string foreign = "{\\rtf1 fremd}";
    platform::user::headless_host().set_foreign_clipboard({ {}, foreign, {}, {} });
    EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
    // Foreign RTF alone offers no CF_TEXT: text is not derived from rich text.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The foreign RTF comes back as a NUL-ended block.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(rtf))), foreign.c_str());
    GlobalUnlock(GetClipboardData(rtf));
    CloseClipboard();
}

TEST_F(ClipboardTest, DibAndBitmapAreMadeFromEachOtherAndTheDesktopGetsPng)
{
    // A 2x2 24-bit DIB, bottom-up: red, green on the bottom row; blue, white on top.
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8); // B,G,R: red, green, row padding
    bytes += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8); // blue, white, padding
    set_clipboard(CF_DIB, block_with(bytes.data(), bytes.size()));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The program set only CF_DIB; enumeration lists it first, then the CF_BITMAP derived from it,
    // and 0 ends the list.
    EXPECT_EQ(EnumClipboardFormats(0), CF_DIB);
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), CF_BITMAP);
    EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), 0u);
    auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // GetPixel counts rows from the top, so y 0 is the DIB's last stored row (blue, white) and y 1
    // its first (red, green).
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(memory, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 255, 0));
    SelectObject(memory, old);
    CloseClipboard();

    test_support::TempDir dir;
    // The desktop receives the picture as PNG; the script prints width and height, then each row
    // from the top as RRGGBB.
    const std::optional<std::string> png = platform::user::headless_host().read_clipboard().png;
    ASSERT_TRUE(png.has_value());
    const std::string decoded = test_support::run_python(
        std::string(SCRIVLO_TEST_DIR) + "/png_pixels.py", { dir.write("clip.png", *png) }).out;
    EXPECT_EQ(decoded, "2 2\n0000FF FFFFFF\nFF0000 00FF00\n");

    // The other way: a bitmap set by the program reads as a bottom-up DIB.
    HBITMAP drawn = CreateCompatibleBitmap(memory, 3, 1);
    old = SelectObject(memory, drawn);
    // Only pixels 0 and 2 are set; the middle one keeps whatever the new bitmap held and is not
    // checked below.
    SetPixel(memory, 0, 0, RGB(10, 20, 30));
    SetPixel(memory, 2, 0, RGB(200, 100, 50));
    SelectObject(memory, old);
    DeleteDC(memory);
    set_clipboard(CF_BITMAP, drawn);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const std::string made = block_bytes(GetClipboardData(CF_DIB));
    CloseClipboard();
    // The offsets 0 and 8 below place pixels four bytes apart, so the DIB is read as 32 bits per
    // pixel: three pixels need 12 bytes after the header.
    ASSERT_GE(made.size(), sizeof(BITMAPINFOHEADER) + 12);
    BITMAPINFOHEADER made_header;
    std::memcpy(&made_header, made.data(), sizeof made_header);
    EXPECT_EQ(made_header.biWidth, 3);
    EXPECT_EQ(made_header.biHeight, 1);
    // The first pixel's bytes are blue 30, green 20, red 10 of RGB(10, 20, 30); its fourth byte is
    // compared with itself, so any value passes.
    EXPECT_EQ(made.substr(sizeof made_header, 4), std::string("\x1E\x14\x0A", 3) + made[sizeof made_header + 3]);
    // The third pixel starts at byte 8: 50, 100, 200 are RGB(200, 100, 50) in blue, green, red
    // order.
    EXPECT_EQ(made.substr(sizeof made_header + 8, 3), std::string("\x32\x64\xC8", 3));

    // A PNG from another program, with a half transparent pixel shown over white.
    const std::string foreign_png = dir.file("foreign.png");
    // The script writes a 2 by 1 PNG from RRGGBBAA values: one opaque pixel and black at alpha
    // 0x80.
    ASSERT_EQ(test_support::run_python(std::string(SCRIVLO_TEST_DIR) + "/oracles/write_png.py",
                  { foreign_png, "2", "1", "102030FF", "00000080" }).exit_status, 0);
    // Only the png member is filled, so the DIB and bitmap can only be derived from the PNG.
    platform::user::headless_host().set_foreign_clipboard({ {}, {}, dir.read("foreign.png"), {} });
    ASSERT_TRUE(OpenClipboard(nullptr));
    const std::string from_png = block_bytes(GetClipboardData(CF_DIB));
    // Two 24-bit pixels take 6 bytes, padded to a row of 8.
    ASSERT_EQ(from_png.size(), sizeof(BITMAPINFOHEADER) + 8);
    // The opaque pixel 10 20 30 is stored in blue, green, red order.
    EXPECT_EQ(from_png.substr(sizeof(BITMAPINFOHEADER), 3), "\x30\x20\x10");
    // Black at alpha 128 over white: 255 × (255 − 128) / 255 = 127, 0x7F in each channel.
    EXPECT_EQ(from_png.substr(sizeof(BITMAPINFOHEADER) + 4, 3), "\x7F\x7F\x7F");
    EXPECT_NE(GetClipboardData(CF_BITMAP), nullptr);
    CloseClipboard();

    // One stating more than 100 million pixels (10001 x 10000) is not decoded at all.
    std::string huge = dir.read("foreign.png");
    // Bytes 16 to 23 of a PNG are the IHDR width and height, big-endian; the replacement states
    // 10001 by 10000 while the pixel data stays that of 2 by 1.
    huge.replace(16, 8, std::string("\x00\x00\x27\x11\x00\x00\x27\x10", 8));
    platform::user::headless_host().set_foreign_clipboard({ {}, {}, huge, {} });
    // The size is refused from the header alone, so neither picture format is offered.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ClipboardTest, FileListsCrossAsDropHandles)
{
    const std::vector<std::string> paths = { "/tmp/eins.txt", "/tmp/zwei \xE4.doc" };
    // The drop handle carries Windows-1252 paths; the desktop gets them as UTF-8.
    set_clipboard(CF_HDROP, platform::user::make_drop_files(paths));
    const std::optional<std::vector<std::string>> files = platform::user::headless_host().read_clipboard().files;
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, (std::vector<std::string> { "/tmp/eins.txt", "/tmp/zwei \xC3\xA4.doc" }));

    // Another program's list: a name the code page cannot hold is left out.
    platform::user::headless_host().set_foreign_clipboard(
        { {}, {}, {}, std::vector<std::string> { "/home/a b.txt", "/home/\xCE\xA9.txt", "/home/\xC3\xBC.pdf" } });
    // The middle name of the three has no Windows-1252 form, so the handle holds two names and the
    // third moves to index 1.
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    ASSERT_NE(drop, nullptr);
    // 0xFFFFFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    // With no buffer the call gives the name's length without its NUL: 6 + 1 + 4 = 11, the two
    // UTF-8 bytes having become one code page byte.
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 11u);
    char path[8] = {};
    // The return counts the 7 characters copied, not the 11 of the whole name.
    EXPECT_EQ(DragQueryFileA(drop, 1, path, sizeof path), 7u); // truncated, NUL-ended
    EXPECT_STREQ(path, "/home/\xFC");
    char whole[MAX_PATH] = {};
    EXPECT_EQ(DragQueryFileA(drop, 0, whole, MAX_PATH), 13u);
    EXPECT_STREQ(whole, "/home/a b.txt");
    // An index past the last file copies nothing and returns 0.
    EXPECT_EQ(DragQueryFileA(drop, 2, whole, MAX_PATH), 0u);
    CloseClipboard();

    // A file manager offers the paths as text beside the list; only the list is shown.
    platform::user::headless_host().set_foreign_clipboard(
        { std::string("/home/bild.png"), {}, {}, std::vector<std::string> { "/home/bild.png" } });
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    // Enumeration agrees: CF_HDROP is the one format.
    EXPECT_EQ(EnumClipboardFormats(0), CF_HDROP);
    EXPECT_EQ(EnumClipboardFormats(CF_HDROP), 0u);
    CloseClipboard();
}

TEST_F(ClipboardTest, OneOpenerAtATimeAndDataOnlyWhileOpen)
{
    const std::string text = "a";
    // Two bytes, "a" and its NUL; set_clipboard has closed the clipboard, so the calls below fail.
    set_clipboard(CF_TEXT, block_with(text.c_str(), 2));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    // Reading while closed fails with ERROR_CLIPBOARD_NOT_OPEN, and emptying or closing a closed
    // clipboard fails too.
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    BOOL other_opened = TRUE;
    DWORD other_error = 0;
    // GetLastError is kept per thread, so the other thread's error is read inside it.
    std::thread([&] {
        other_opened = OpenClipboard(nullptr);
        other_error = GetLastError();
    }).join();
    EXPECT_FALSE(other_opened);
    // While this thread holds the clipboard, another thread's open is refused with
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(other_error, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_NE(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    // Two formats: the CF_TEXT that was set and one the host derives from it; no picture format is
    // derived from text.
    EXPECT_EQ(CountClipboardFormats(), 2);
    ASSERT_TRUE(CloseClipboard());

    // After the close another thread may open it.
    std::thread([&] {
        other_opened = OpenClipboard(nullptr);
        CloseClipboard();
    }).join();
    EXPECT_TRUE(other_opened);
}

} // namespace clipboard_test
} // namespace
