/*
 * Checks the CEdit member functions against real edit controls created under the fixture's parent
 * window. A multi-line field covers line queries, character positions, scrolling, the formatting
 * rectangle and margins; a single-line field covers the clipboard, undo and the password
 * character.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/controls.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace edit_test {
namespace {

using MfcEditTest = ParentWindowTest<>;

TEST_F(MfcEditTest, LineMembersReadAndScrollAMultiLineField)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(10, 10, 200, 40), &parent, 3));
    edit.SetFont(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    edit.SetWindowText("alpha\r\nbeta\r\ngamma\r\ndelta");
    EXPECT_EQ(edit.GetLineCount(), 4);
    EXPECT_EQ(edit.LineIndex(1), 7);
    // LineLength takes a character index, not a line number; index 8 lies in beta, whose length is
    // 4.
    EXPECT_EQ(edit.LineLength(8), 4);
    EXPECT_EQ(edit.LineFromChar(8), 1);
    char buffer[8] = {};
    // GetLine copies at most the given count and adds no terminator, so only the first three bytes
    // are compared.
    EXPECT_EQ(edit.GetLine(1, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "bet");
    char tiny[1] = {};
    // Even a one-byte buffer receives one character of the line.
    EXPECT_EQ(edit.GetLine(2, tiny, 1), 1);
    EXPECT_EQ(tiny[0], 'g');

    // Index 13 is the first character of gamma (7 + 4 + 2); CharFromPos packs the character index
    // into the low word and the line into the high word.
    const CPoint at = edit.PosFromChar(13);
    EXPECT_EQ(edit.CharFromPos(at), MAKELONG(13, 2));
    // An index past the end of the text gives (-1, -1).
    EXPECT_EQ(edit.PosFromChar(99), CPoint(-1, -1));

    edit.LineScroll(2);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 2);
    CRect inner(5, 2, 120, 28);
    // The rectangle set without a redraw reads back unchanged through GetRect.
    edit.SetRectNP(&inner);
    CRect reported;
    edit.GetRect(&reported);
    EXPECT_EQ(reported, inner);
    edit.SetMargins(7, 9);
    // The left margin is in the low word and the right margin in the high word.
    EXPECT_EQ(edit.GetMargins(), DWORD(MAKELONG(7, 9)));
}

TEST_F(MfcEditTest, ClipboardUndoAndPasswordMembers)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 50, 200, 72), &parent, 4));
    edit.SetWindowText("copy me");
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSel(0, 4);
    edit.Copy();
    edit.SetSel(7, 7);
    // Pasting at position 7, the end of the text, appends the copied word.
    edit.Paste();
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "copy mecopy");
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "copy me");
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSel(0, 5);
    edit.Cut();
    // Cut removes the first five characters, then selecting all and clearing leaves empty text.
    edit.SetSel(0, -1);
    edit.Clear();
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "");

    // A password character also sets ES_PASSWORD; setting 0 clears it again.
    edit.SetPasswordChar('#');
    EXPECT_EQ(edit.GetPasswordChar(), '#');
    EXPECT_TRUE(edit.GetStyle() & ES_PASSWORD);
    edit.SetPasswordChar(0);
    EXPECT_EQ(edit.GetPasswordChar(), 0);
}

} // namespace

} // namespace edit_test
} // namespace
