/*
 * Streams RTF into and out of rich edit controls through the shared Channel helper and checks the
 * text, the flags and the errors that result. A Channel gives or takes at most step bytes per
 * callback call, and on the call numbered fail_at it fails with fail_with. The last test formats
 * text with EM_FORMATRANGE and draws it with EM_DISPLAYBAND, showing that each control keeps its
 * own formatted page until it is released.
 */
#include <gtest/gtest.h>

#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rich_edit_message_support.h"

namespace {
namespace rich_edit_stream_messages_test {
using namespace rich_edit_test;

namespace {

using RichEditStreamMessagesTest = RichEditTest;

// The \\' escapes each become one byte of text, and the two \\par marks close the two paragraphs.
constexpr const char* k_letter = "{\\rtf1\\ansi Gr\\'fc\\'dfe [Firma]\\par Zeile 2\\par}";

} // namespace

TEST_F(RichEditStreamMessagesTest, StreamsInAndOutThroughTheCallbackInChunks)
{
    HWND edit = create_rich_edit();
    // Typing first sets the modify flag and the undo history, so the checks below can show that a
    // whole-document stream-in clears both.
    replace_selection(edit, "alt");
    Channel in{k_letter};
    // Starting from 1 proves that the control writes 0 on success.
    DWORD error = 1;
    // The result is a character count: "Gr..e [Firma]" has 13, the paragraph mark 1 and "Zeile 2"
    // 7, which makes 21. The paragraph counts as one character, although WM_GETTEXT shows it as
    // \r\n.
    EXPECT_EQ(stream(edit, EM_STREAMIN, SF_RTF, in, &error), 21);
    EXPECT_EQ(error, 0u);
    // More than five callback calls show that the data arrives in several pieces rather than in
    // one read.
    EXPECT_GT(in.calls, 5);
    EXPECT_EQ(window_text(edit), "Gr\xFC\xDF" "e [Firma]\r\nZeile 2");
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));

    Channel out;
    out.step = 10;
    const LRESULT written = stream(edit, EM_STREAMOUT, SF_RTF, out, &error);
    // EM_STREAMOUT returns the number of bytes written, which must match everything the channel
    // collected.
    EXPECT_EQ(written, static_cast<LRESULT>(out.data.size()));
    EXPECT_GT(out.calls, 5);
    EXPECT_EQ(error, 0u);
    EXPECT_NE(out.data.find("Gr\\'fc\\'dfe [Firma]\\par"), std::string::npos);
    EXPECT_NE(out.data.find("Zeile 2"), std::string::npos);
    // The RTF output ends with the closing brace followed by \r\n.
    EXPECT_EQ(out.data.substr(out.data.size() - 3), "}\r\n");

    // What went out reads back as the same text in another control.
    HWND copy = create_rich_edit(ES_MULTILINE, {0, 0, 200, 100});
    Channel back{out.data};
    stream(copy, EM_STREAMIN, SF_RTF, back);
    EXPECT_EQ(window_text(copy), window_text(edit));

    // The selection alone, in and out.
    SendMessageA(edit, EM_SETSEL, 6, 13);
    Channel selected;
    stream(edit, EM_STREAMOUT, SF_RTF | SFF_SELECTION, selected);
    Channel into_copy{selected.data};
    SendMessageA(copy, EM_SETSEL, 0, 5);
    // With SFF_SELECTION the stream replaces only the selection 0..5, returns the 7 characters it
    // read, and can be undone, unlike a whole-document load.
    EXPECT_EQ(stream(copy, EM_STREAMIN, SF_RTF | SFF_SELECTION, into_copy), 7);
    EXPECT_EQ(window_text(copy), "[Firma] [Firma]\r\nZeile 2");
    EXPECT_TRUE(SendMessageA(copy, EM_CANUNDO, 0, 0));
}

TEST_F(RichEditStreamMessagesTest, AFailingCallbackStopsTheStreamAndLeavesItsError)
{
    HWND edit = create_rich_edit();
    Channel in{"{\\rtf1 abcdefghijklmnopqrstuvwxyz}"};
    // With 16 bytes per call, the first call delivers "{\\rtf1 abcdefghi", which is 7 bytes of
    // header and 9 letters. The second call (fail_at 1) fails, so only "abcdefghi" arrives and
    // there are exactly 2 calls.
    in.step = 16;
    in.fail_at = 1;
    in.fail_with = 5;
    DWORD error = 0;
    stream(edit, EM_STREAMIN, SF_RTF, in, &error);
    EXPECT_EQ(error, 5u);
    EXPECT_EQ(in.calls, 2);
    EXPECT_EQ(window_text(edit), "abcdefghi");

    Channel out;
    out.step = 10;
    out.fail_at = 1;
    out.fail_with = 7;
    // The first call accepts 10 bytes and the second fails, so the result and the collected data
    // both stop at 10 and the error is the channel's 7.
    EXPECT_EQ(stream(edit, EM_STREAMOUT, SF_RTF, out, &error), 10);
    EXPECT_EQ(error, 7u);
    EXPECT_EQ(out.data.size(), 10u);

    // Without an EDITSTREAM pointer, both directions do nothing and return 0.
    EXPECT_EQ(SendMessageA(edit, EM_STREAMIN, SF_RTF, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_STREAMOUT, SF_RTF, 0), 0);
}

TEST_F(RichEditStreamMessagesTest, FormatRangeKeepsEachWindowsPageUntilItIsReleased)
{
    HWND first = create_rich_edit();
    HWND second = create_rich_edit(ES_MULTILINE, {0, 0, 210, 297});
    ShowWindow(second, SW_HIDE);
    SendMessageA(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Seite eins"));
    Channel rtf{k_letter};
    stream(second, EM_STREAMIN, SF_RTF, rtf);

    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(200, 60, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(hdc, bitmap);
    const RECT all{0, 0, 200, 60};
    // The bitmap starts white, so ink() counts only what the control draws.
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Counts the pixels of the 200x60 bitmap that are not white.
    auto ink = [&] {
        int count = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x)
                count += GetPixel(hdc, x, y) != RGB(255, 255, 255) ? 1 : 0;
        }
        return count;
    };
    RECT page{0, 0, 11905, 16837};
    // Before any EM_FORMATRANGE the control has no page, so there is nothing to display.
    EXPECT_FALSE(SendMessageA(second, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&page)));

    FORMATRANGE range{hdc, hdc, page, page, {0, -1}};
    // wParam FALSE measures without rendering: it returns the 21 characters that fit, and ink()
    // stays 0.
    EXPECT_EQ(SendMessageA(second, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 21);
    EXPECT_EQ(ink(), 0);
    // The page belongs to the control that formatted it, so first has none yet. A null rectangle
    // fails even for second.
    EXPECT_FALSE(SendMessageA(first, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&page)));
    EXPECT_FALSE(SendMessageA(second, EM_DISPLAYBAND, 0, 0));
    EXPECT_TRUE(SendMessageA(second, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&page)));
    EXPECT_GT(ink(), 0);

    // Formatting first ("Seite eins", 10 characters) does not touch the page that second holds.
    EXPECT_EQ(SendMessageA(first, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 10);
    // A null FORMATRANGE releases second's page and returns 0, so its next EM_DISPLAYBAND fails
    // while first's succeeds.
    EXPECT_EQ(SendMessageA(second, EM_FORMATRANGE, FALSE, 0), 0);
    EXPECT_FALSE(SendMessageA(second, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&page)));
    EXPECT_TRUE(SendMessageA(first, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(&page)));

    // The original bitmap goes back into the DC before the test bitmap is deleted, so no GDI
    // object is deleted while it is still selected.
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
}

} // namespace rich_edit_stream_messages_test
} // namespace
