// The control's clipboard messages against the headless host's in-memory clipboard, which stands
// for the desktop's: what a copy hands to other programs, what a paste makes of what they left.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/png_codec.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rich_edit_clipboard.h"
#include "platform/win32/user/clipboard.h"
#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace rich_edit_clipboard_test {
namespace {

using platform::host::ClipboardData;
using platform::richedit::RichTextDocument;

constexpr char k_object_utf8[] = "\xEF\xBF\xBC"; // U+FFFC, the character of a picture

// A one-colour PNG from the GDI codec; the pixel count is multiplied in size_t.
std::string png_of(int width, int height, std::uint32_t colour)
{
    platform::gdi::PlainImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * std::size_t(height), colour);
    return platform::gdi::encode_png(image);
}

// Clipboard contents holding only text; the other formats stay empty.
ClipboardData text_data(const std::string& utf8)
{
    ClipboardData data;
    data.text = utf8;
    return data;
}

/// Reads one format of the clipboard as bytes up to the first NUL.
std::string clipboard_text(UINT format)
{
    // A failed open returns a string no expectation uses, so it cannot pass for an empty or
    // missing format.
    if (!OpenClipboard(nullptr))
        return "(not open)";
    std::string text;
    // A missing format leaves the result empty, which is what the picture-only copy below expects
    // for CF_TEXT.
    if (HANDLE block = GetClipboardData(format)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

std::string document_text(const RichTextDocument& document)
{
    return richedit_test::to_utf8(document.text());
}

class RichEditClipboardTest : public rich_edit_test::RichEditTest {
protected:
    void SetUp() override
    {
        RichEditTest::SetUp();
        // Each test starts from an empty foreign clipboard, so nothing from an earlier test is
        // pasted.
        host().set_foreign_clipboard({});
    }

    // The headless host holds the in-memory clipboard and counts the beeps.
    static platform::host::HeadlessHost& host() { return platform::user::headless_host(); }

    /// A control holding "ab" with the caret between the letters.
    HWND control_with_ab()
    {
        HWND hwnd = create_rich_edit();
        load(hwnd, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ab}");
        SendMessageA(hwnd, EM_SETSEL, 1, 1);
        return hwnd;
    }
};

} // namespace

TEST_F(RichEditClipboardTest, CopyHandsOverRtfAndTextInTheDesktopsForms)
{
    HWND hwnd = create_rich_edit();
    load(hwnd, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Gr\\'fc\\'dfe \\u322? {\\b fett}\\par Zeile}");
    SendMessageA(hwnd, EM_SETSEL, 0, -1);
    SendMessageA(hwnd, WM_COPY, 0, 0);

    const ClipboardData handed = host().read_clipboard();
    ASSERT_TRUE(handed.text && handed.rtf);
    EXPECT_EQ(*handed.text, "Gr\xC3\xBC\xC3\x9F" "e \xC5\x82 fett\nZeile");
    // rfind at position 0 checks a prefix: the RTF must open with the ANSI code page 1252 header.
    EXPECT_EQ(handed.rtf->rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << *handed.rtf;
    for (const char* fragment : { "Gr\\'fc\\'dfe \\u322?", "\\b fett", "\\par" })
        EXPECT_NE(handed.rtf->find(fragment), std::string::npos) << fragment;
    EXPECT_FALSE(handed.png.has_value());
    // The code page's form keeps what it can hold.
    EXPECT_EQ(clipboard_text(CF_TEXT), "Gr\xFC\xDF" "e ? fett\r\nZeile");

    // A copy without a selection leaves the clipboard as it was.
    host().set_foreign_clipboard(text_data("vorher"));
    // A caret with no extent selects nothing to copy.
    SendMessageA(hwnd, EM_SETSEL, 3, 3);
    SendMessageA(hwnd, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard_text(CF_TEXT), "vorher");
}

TEST_F(RichEditClipboardTest, PasteTakesTheRichestFormatAsOneUndoableStep)
{
    // Text and RTF together: the RTF is taken, so "reich" is pasted and not "einfach".
    ClipboardData rtf_and_text = text_data("einfach");
    rtf_and_text.rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 {\\b reich}}";
    ClipboardData picture;
    picture.png = png_of(3, 2, 0x204080);
    ClipboardData file_list;
    file_list.files = std::vector<std::string> { "/tmp/brief.txt" };

    struct Case {
        const char* name;
        ClipboardData data;
        std::string expected; ///< the text after the paste; "ab" when nothing may be pasted
    };
    // In the document a pasted \n becomes the paragraph mark \r; the file list and the empty
    // clipboard give nothing to insert.
    const Case cases[] = {
        { "RTF before text", rtf_and_text, "areichb" },
        { "UTF-8 text keeps what the code page lacks", text_data("Zeile \xC5\x82\nZwei"), "aZeile \xC5\x82\rZweib" },
        { "a PNG becomes a picture", picture, std::string("a") + k_object_utf8 + "b" },
        { "a file list alone inserts nothing", file_list, "ab" },
        { "an empty clipboard", {}, "ab" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = control_with_ab();
        host().set_foreign_clipboard(c.data);
        const int beeps = host().beeps();
        SendMessageA(hwnd, WM_PASTE, 0, 0);
        const RichTextDocument& document = state(hwnd).document;
        EXPECT_EQ(document_text(document), c.expected);
        // A refused paste beeps once and leaves the modify flag clear; an accepted one is silent
        // and sets it.
        const bool pasted = c.expected != "ab";
        EXPECT_EQ(host().beeps(), beeps + (pasted ? 0 : 1));
        EXPECT_EQ(SendMessageA(hwnd, EM_GETMODIFY, 0, 0) != 0, pasted);
        if (pasted) {
            // The caret goes after what was pasted, before the "b".
            EXPECT_EQ(document.selection().cpMin, document.length() - 1);
            EXPECT_EQ(document.selection().cpMax, document.length() - 1);
            // One EM_UNDO restores "ab", so each paste is a single undo step.
            SendMessageA(hwnd, EM_UNDO, 0, 0);
            EXPECT_EQ(document_text(document), "ab");
        }
        // A fresh control per case keeps one case's undo and modify state from reaching the next.
        DestroyWindow(hwnd);
    }
}

TEST_F(RichEditClipboardTest, RtfFromAnotherWordProcessorKeepsBoldAndColour)
{
    HWND hwnd = create_rich_edit();
    const std::string rtf = richedit_test::read_fixture("lo_colours.rtf");
    ClipboardData data;
    data.rtf = rtf;
    host().set_foreign_clipboard(data);
    SendMessageA(hwnd, WM_PASTE, 0, 0);

    const RichTextDocument& document = state(hwnd).document;
    // The pasted text must equal what the reader makes of the same RTF under the control's default
    // format.
    EXPECT_EQ(document.text(), platform::richedit::read_rtf(rtf, document.default_format()).text());
    bool bold = false;
    bool red = false;
    for (const platform::richedit::Paragraph& paragraph : document.paragraphs()) {
        for (const platform::richedit::Run& run : paragraph.runs) {
            bold = bold || run.format.bold;
            // Any run in this exact red counts; bold and colour are checked independently.
            red = red || run.format.colour == RGB(210, 0, 0);
        }
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(red);
}

TEST_F(RichEditClipboardTest, ASelectedPictureCopiesAsABitmapThatPastesBackAtItsSize)
{
    HWND hwnd = control_with_ab();
    ClipboardData data;
    data.png = png_of(4, 2, 0x10C050);
    host().set_foreign_clipboard(data);
    SendMessageA(hwnd, WM_PASTE, 0, 0);
    // The range 1 to 2 holds just the picture's object character.
    SendMessageA(hwnd, EM_SETSEL, 1, 2);
    ASSERT_EQ(SendMessageA(hwnd, EM_SELECTIONTYPE, 0, 0), LRESULT(SEL_OBJECT));
    SendMessageA(hwnd, WM_COPY, 0, 0);

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    // The picture has no text form, so CF_TEXT reads empty.
    EXPECT_EQ(clipboard_text(CF_TEXT), "");
    const std::optional<std::string> png = host().read_clipboard().png;
    ASSERT_TRUE(png.has_value());
    const std::optional<platform::gdi::PlainImage> image = platform::gdi::decode_png(*png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    // The top byte is alpha and is masked off before the colour is compared.
    EXPECT_EQ(image->pixels.front() & 0xFFFFFF, 0x10C050u);

    // Pasted again after the first picture: the same size on the page, 15 twips per pixel.
    SendMessageA(hwnd, EM_SETSEL, 2, 2);
    SendMessageA(hwnd, WM_PASTE, 0, 0);
    const std::vector<platform::richedit::Run>& runs = state(hwnd).document.paragraphs().front().runs;
    // The four runs are "a", the first picture, the pasted one, and "b".
    ASSERT_EQ(runs.size(), 4u);
    for (const std::size_t at : { std::size_t(1), std::size_t(2) }) {
        ASSERT_TRUE(runs[at].object);
        const SIZE shown = platform::richedit::picture_display_size(runs[at].object->picture);
        // 4 x 2 pixels at 15 twips each give 60 x 30.
        EXPECT_EQ(shown.cx, 60);
        EXPECT_EQ(shown.cy, 30);
    }
}

TEST_F(RichEditClipboardTest, CutAndClearRemoveTheSelectionAndPasteKeepsTheLimit)
{
    HWND hwnd = create_rich_edit();
    load(hwnd, "Hello");
    // Cut and clear both remove "ell"; only cut replaces the clipboard.
    for (const UINT message : { WM_CUT, WM_CLEAR }) {
        SCOPED_TRACE(message == WM_CUT ? "cut" : "clear");
        host().set_foreign_clipboard(text_data("vorher"));
        SendMessageA(hwnd, EM_SETSEL, 1, 4);
        SendMessageA(hwnd, message, 0, 0);
        EXPECT_EQ(document_text(state(hwnd).document), "Ho");
        EXPECT_EQ(clipboard_text(CF_TEXT), message == WM_CUT ? "ell" : "vorher");
        EXPECT_NE(SendMessageA(hwnd, EM_GETMODIFY, 0, 0), 0);
        SendMessageA(hwnd, EM_UNDO, 0, 0);
        EXPECT_EQ(document_text(state(hwnd).document), "Hello");
    }

    // At the limit a growing paste is refused whole; one that replaces as much as it adds is not.
    SendMessageA(hwnd, EM_EXLIMITTEXT, 0, 5);
    host().set_foreign_clipboard(text_data("xy"));
    const int beeps = host().beeps();
    SendMessageA(hwnd, EM_SETSEL, 5, 5);
    SendMessageA(hwnd, WM_PASTE, 0, 0);
    EXPECT_EQ(document_text(state(hwnd).document), "Hello");
    EXPECT_EQ(host().beeps(), beeps + 1);
    SendMessageA(hwnd, EM_SETSEL, 2, 4);
    SendMessageA(hwnd, WM_PASTE, 0, 0);
    EXPECT_EQ(document_text(state(hwnd).document), "Hexyo");
}

TEST_F(RichEditClipboardTest, CanPasteAnswersForWhatThePasteTakesAndForFileLists)
{
    // The registered RTF format's id, used to ask by name.
    const UINT rtf = RegisterClipboardFormatA(platform::richedit::k_rtf_clipboard_format);
    ClipboardData rtf_data;
    rtf_data.rtf = "{\\rtf1 x}";
    ClipboardData picture;
    picture.png = png_of(1, 1, 0);
    ClipboardData files;
    files.files = std::vector<std::string> { "/tmp/bild.png" };
    ClipboardData other;
    other.files = std::vector<std::string> { "/tmp/\xCE\xA9.png" }; // no ANSI name: nothing usable

    struct Case {
        const char* name;
        ClipboardData data;
        UINT format;
        BOOL expected;
    };
    const Case cases[] = {
        { "empty", {}, 0, FALSE },
        { "text", text_data("t"), 0, TRUE },
        { "RTF", rtf_data, 0, TRUE },
        { "RTF by name", rtf_data, rtf, TRUE },
        { "picture", picture, 0, TRUE },
        { "picture as bitmap", picture, CF_BITMAP, TRUE },
        { "file list", files, 0, TRUE },
        { "file list by format", files, CF_HDROP, TRUE },
        { "unusable file list", other, 0, FALSE },
        { "text asked as bitmap", text_data("t"), CF_DIB, FALSE },
        { "a format the control never pastes", text_data("t"), CF_WAVE, FALSE },
    };
    HWND hwnd = create_rich_edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().set_foreign_clipboard(c.data);
        // wParam 0 asks whether any format the paste would take is present; a given format asks
        // only about that one. So text asked as CF_DIB gives FALSE, while a PNG asked as CF_BITMAP
        // gives TRUE.
        EXPECT_EQ(SendMessageA(hwnd, EM_CANPASTE, c.format, 0), LRESULT(c.expected));
    }
}

} // namespace rich_edit_clipboard_test
} // namespace
