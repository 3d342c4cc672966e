/*
 * Tests the rich edit text messages: WM_SETTEXT and WM_GETTEXT, EM_REPLACESEL through
 * replace_selection, the text limit, and queries whose answers are in Windows-1252. A WM_SETTEXT
 * starts the document afresh: it clears the modify flag and the undo history, yet it keeps the
 * first paragraph's indents. Growth past the limit is refused whole and beeps, and the tests count
 * those beeps through the headless host. The query test covers the character and byte counts of
 * EM_GETTEXTLENGTHEX and the range rules of EM_FINDTEXTEX.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/richedit/rich_edit_ole.h"
#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rich_edit_message_support.h"

namespace {
namespace rich_edit_text_messages_test {
using namespace rich_edit_test;

namespace {

using RichEditTextMessagesTest = RichEditTest;

// The headless host's running beep count; tests compare it before and after an edit.
int beeps()
{
    return platform::user::headless_host().beeps();
}

} // namespace

TEST_F(RichEditTextMessagesTest, SetTextReadsRtfOrPlainTextAndStartsAfresh)
{
    struct Case {
        const char* input;
        const char* text; ///< as WM_GETTEXT gives it
    };
    // Lone \n and \r both come back as \r\n. RTF input is parsed rather than shown, plain text
    // with a tab and byte 0x80 passes through unchanged, and an empty string empties the document.
    const Case cases[] = {
        {"Zeile 1\r\nZeile 2\nZeile 3\rEnde", "Zeile 1\r\nZeile 2\r\nZeile 3\r\nEnde"},
        {"{\\rtf1\\ansi Gr\\'fc\\'dfe\\par {\\b Zeile} 2\\par}", "Gr\xFC\xDF" "e\r\nZeile 2"},
        {"Tab\there \x80", "Tab\there \x80"},
        {"", ""},
    };
    HWND edit = create_rich_edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Each case starts with an undoable edit, so the EM_CANUNDO check below shows that
        // WM_SETTEXT clears the history.
        replace_selection(edit, "typed");
        ASSERT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
        EXPECT_EQ(SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.input)), TRUE);
        EXPECT_EQ(window_text(edit), c.text);
        // The length counts the \r\n form, for example 31 for the first case.
        EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(std::strlen(c.text)));
        EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
        EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    }

    // A short buffer gets what fits and its terminating NUL.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // A 4-byte buffer takes 3 characters and the NUL, and the return value of 3 excludes the NUL.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(RichEditTextMessagesTest, SetTextKeepsTheFirstParagraphsIndents)
{
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("erster\r\nzweiter"));
    PARAFORMAT format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT;
    format.dxStartIndent = 1134;
    format.dxRightIndent = 566;
    // The indents are in twips.
    SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));

    // Emptying the text keeps the first paragraph's indents of 1134 and 566.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    PARAFORMAT read{};
    read.cbSize = sizeof read;
    SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.dxStartIndent, 1134);
    EXPECT_EQ(read.dxRightIndent, 566);
}

TEST_F(RichEditTextMessagesTest, ReplaceSelTurnsLineFeedsIntoParagraphsAndPutsTheCaretAfter)
{
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Sehr geehrte"));
    SendMessageA(edit, EM_SETSEL, 0, 0);
    replace_selection(edit, "[Firma]\n[Name]\n[Strasse]\n[Stadt]\n");
    // Inside the document each \n becomes a single \r paragraph mark, which is why range_text
    // shows \r where WM_GETTEXT would show \r\n.
    EXPECT_EQ(range_text(edit), "[Firma]\r[Name]\r[Strasse]\r[Stadt]\rSehr geehrte");
    // The inserted block has 7+1+6+1+9+1+7+1 = 33 characters, and the caret ends just after it.
    EXPECT_EQ(selection_of(edit), (CHARRANGE{33, 33}));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));

    // One undo step takes the whole block back out.
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(window_text(edit), "Sehr geehrte");

    // A change that cannot be undone empties the history.
    replace_selection(edit, "\t", FALSE);
    EXPECT_EQ(range_text(edit, 0, 1), "\t");
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
}

TEST_F(RichEditTextMessagesTest, TheLimitRefusesGrowthWholeWithABeepButNeverCutsALoad)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT limit;
    };
    // A zero argument means the default of 65536 for both EM_EXLIMITTEXT and EM_LIMITTEXT, and any
    // other value is taken as it is. Rows run in order on the same control.
    const Case limits[] = {
        {EM_EXLIMITTEXT, 0, 0, 65536},
        {EM_EXLIMITTEXT, 0, 0x80000, 0x80000},
        {EM_LIMITTEXT, 0, 0, 65536},
        {EM_LIMITTEXT, 100, 0, 100},
    };
    HWND edit = create_rich_edit();
    // A new control starts with a limit of 32767.
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    for (const Case& c : limits) {
        SendMessageA(edit, c.message, c.wParam, c.lParam);
        EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), c.limit);
    }

    SendMessageA(edit, EM_EXLIMITTEXT, 0, 10);
    // WM_SETTEXT loads all 12 characters even though the limit is 10.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0123456789AB"));
    EXPECT_EQ(window_text(edit), "0123456789AB");

    const int before = beeps();
    SendMessageA(edit, EM_SETSEL, 12, 12);
    // One more character would make 13, which is over the limit, so nothing is inserted and there
    // is one beep.
    replace_selection(edit, "x");
    EXPECT_EQ(window_text(edit), "0123456789AB");
    EXPECT_EQ(beeps(), before + 1);
    SendMessageA(edit, EM_SETSEL, 0, 2);
    // Replacing 2 characters with 5 would grow the text to 15, so the whole edit is refused rather
    // than cut.
    replace_selection(edit, "Herrn");
    EXPECT_EQ(window_text(edit), "0123456789AB");
    EXPECT_EQ(beeps(), before + 2);

    // Shrinking is always allowed, even above the limit.
    SendMessageA(edit, EM_SETSEL, 0, 3);
    // Replacing 3 characters with 2 leaves 11. That is still over 10 but smaller, so it is
    // accepted without a beep.
    replace_selection(edit, "ab");
    EXPECT_EQ(window_text(edit), "ab3456789AB");
    EXPECT_EQ(beeps(), before + 2);

    Channel rtf{"{\\rtf1 " + std::string(40, 'z') + "}"};
    // A stream-in, like WM_SETTEXT, is not cut to the limit.
    stream(edit, EM_STREAMIN, SF_RTF, rtf);
    EXPECT_EQ(window_text(edit), std::string(40, 'z'));
}

TEST_F(RichEditTextMessagesTest, QueriesAnswerInWindows1252)
{
    HWND edit = create_rich_edit();
    load(edit, "{\\rtf1\\ansi Der Brief \\u322?\\par B\\'e4r}");
    EXPECT_EQ(range_text(edit), "Der Brief ?\rB\xE4r");
    EXPECT_EQ(range_text(edit, 4, 9), "Brief");

    SendMessageA(edit, EM_SETSEL, 10, 15);
    char selected[16] = {};
    // Positions 10..15 are "?", the paragraph mark and "B\xE4r", 5 characters in all.
    EXPECT_EQ(SendMessageA(edit, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected)), 5);
    EXPECT_STREQ(selected, "?\rB\xE4r");

    struct Length {
        DWORD flags;
        UINT code_page;
        LRESULT expected;
    };
    const Length lengths[] = {
        {GTL_DEFAULT, CP_ACP, 15},
        {GTL_USECRLF, CP_ACP, 16},
        {GTL_NUMBYTES, CP_UTF8, 17},
        {GTL_PRECISE | GTL_CLOSE, CP_ACP, E_INVALIDARG},
        {GTL_NUMCHARS | GTL_NUMBYTES, CP_ACP, E_INVALIDARG},
    };
    for (const Length& l : lengths) {
        SCOPED_TRACE(l.flags);
        GETTEXTLENGTHEX request{l.flags, l.code_page};
        EXPECT_EQ(SendMessageA(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0), l.expected);
    }

    FINDTEXTEXA find{{0, -1}, "brief", {}};
    // Without FR_MATCHCASE, "brief" matches "Brief" at 4..9.
    EXPECT_EQ(SendMessageA(edit, EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&find)), 4);
    EXPECT_EQ(find.chrgText, (CHARRANGE{4, 9}));
    // The range 0..8 cuts off the end of the match, so the search fails and chrgText is set to
    // {-1, -1}.
    find.chrg = {0, 8};
    EXPECT_EQ(SendMessageA(edit, EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&find)), -1);
    EXPECT_EQ(find.chrgText, (CHARRANGE{-1, -1}));
    FINDTEXTA plain{{0, -1}, "brief"};
    // With FR_MATCHCASE the lowercase pattern no longer matches.
    EXPECT_EQ(SendMessageA(edit, EM_FINDTEXT, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&plain)), -1);
}

} // namespace rich_edit_text_messages_test
} // namespace
