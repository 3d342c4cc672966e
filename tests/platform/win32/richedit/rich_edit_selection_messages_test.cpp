/*
 * Checks how a rich edit control sets, clamps, reports and paints its selection. The same table of
 * ranges goes through EM_EXSETSEL and EM_SETSEL, then is read back both through the fixture's
 * selection_of and the packed EM_GETSEL result. Other tests check the 16-bit limit of that packed
 * result, the parent notifications each selection message sends, and EM_HIDESELECTION's effect on
 * painting.
 */
#include <gtest/gtest.h>

#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rich_edit_message_support.h"

namespace {
namespace rich_edit_selection_messages_test {
using namespace rich_edit_test;

namespace {

using RichEditSelectionMessagesTest = RichEditTest;

} // namespace

TEST_F(RichEditSelectionMessagesTest, SelectionsAreClampedAndOrderedByEitherMessage)
{
    struct Case {
        LONG cp_min;
        LONG cp_max;
        CHARRANGE expected;
    };
    // The text "Hallo Welt" has 10 characters, so every position is clamped to 0..10. {-1, 0}
    // collapses to the active end of the 2..5 selection set before each case, which gives {5, 5}.
    // {-7, 3} clamps to {0, 3}, and {12, 12} to {10, 10}.
    const Case cases[] = {
        {0, -1, {0, 10}},   // everything
        {3, 1, {1, 3}},     // ordered
        {4, 100, {4, 10}},  // past the end
        {-1, 0, {5, 5}},    // no selection, the caret stays at the end that was active
        {-7, 3, {0, 3}},
        {12, 12, {10, 10}},
    };
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
    for (const UINT message : {EM_EXSETSEL, EM_SETSEL}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << message << ": " << c.cp_min << ", " << c.cp_max);
            // Resets to a known selection so that the "no selection" case has a defined active
            // end.
            SendMessageA(edit, EM_SETSEL, 2, 5);
            if (message == EM_EXSETSEL) {
                CHARRANGE range{c.cp_min, c.cp_max};
                // EM_EXSETSEL returns the cpMax of the selection it ended with, after clamping and
                // ordering.
                EXPECT_EQ(SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)), c.expected.cpMax);
            } else {
                SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.cp_min), c.cp_max);
            }
            EXPECT_EQ(selection_of(edit), c.expected);
            // The sentinel 99 proves that EM_GETSEL writes both out parameters.
            DWORD start = 99;
            DWORD end = 99;
            const LRESULT packed = SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                reinterpret_cast<LPARAM>(&end));
            // The start goes in the low word and the end in the high word, so {1, 3} packs to
            // 0x00030001.
            EXPECT_EQ(packed, static_cast<LRESULT>(MAKELONG(WORD(c.expected.cpMin), WORD(c.expected.cpMax))));
            EXPECT_EQ(start, DWORD(c.expected.cpMin));
            EXPECT_EQ(end, DWORD(c.expected.cpMax));
        }
    }
}

TEST_F(RichEditSelectionMessagesTest, GetSelAnswersMinusOneWhenPositionsPassSixteenBits)
{
    HWND edit = create_rich_edit();
    // 70000 characters make positions past 65535 reachable.
    const std::string text(70000, 'a');
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(edit, EM_SETSEL, 65540, 65550);
    DWORD start = 0;
    DWORD end = 0;
    // 65540 and 65550 don't fit in a WORD, so the packed answer is -1, while the DWORD out
    // parameters still carry the full values.
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)), -1);
    EXPECT_EQ(start, 65540u);
    EXPECT_EQ(end, 65550u);
}

TEST_F(RichEditSelectionMessagesTest, EverySelectionMessageTellsTheParentOnce)
{
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
    // Only notifications from here on are counted.
    selection_changes().clear();
    SendMessageA(edit, EM_SETSEL, 0, -1);
    CHARRANGE range{6, 8};
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // EM_SELECTIONTYPE only reports the type; it adds no notification.
    EXPECT_EQ(SendMessageA(edit, EM_SELECTIONTYPE, 0, 0), SEL_TEXT | SEL_MULTICHAR);
    replace_selection(edit, "X");
    // Three entries, not four: EM_SETSEL gives {0, 10}, and the first EM_EXSETSEL gives {6, 8}.
    // The second, identical EM_EXSETSEL sends nothing. Replacing 6..8 with one character puts the
    // caret at {7, 7}.
    ASSERT_EQ(selection_changes().size(), 3u);
    EXPECT_EQ(selection_changes()[0].chrg, (CHARRANGE{0, 10}));
    EXPECT_EQ(selection_changes()[0].seltyp, SEL_TEXT | SEL_MULTICHAR);
    EXPECT_EQ(selection_changes()[1].chrg, (CHARRANGE{6, 8}));
    EXPECT_EQ(selection_changes()[2].chrg, (CHARRANGE{7, 7}));
    EXPECT_EQ(selection_changes()[2].seltyp, SEL_EMPTY);
}

TEST_F(RichEditSelectionMessagesTest, HiddenSelectionIsNotPainted)
{
    HWND edit = create_rich_edit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
    // Focus is needed here because, without ECO_NOHIDESEL, an unfocused control does not paint its
    // selection.
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The first line's strip, where the selected text is painted.
    const RECT line{0, 0, 60, 12};
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_TRUE(shows(edit, line, highlight));
    // Hiding stops the highlight from being painted, and the FALSE message below brings it back.
    SendMessageA(edit, EM_HIDESELECTION, TRUE, 0);
    EXPECT_FALSE(shows(edit, line, highlight));
    SendMessageA(edit, EM_HIDESELECTION, FALSE, 0);
    EXPECT_TRUE(shows(edit, line, highlight));
}

} // namespace rich_edit_selection_messages_test
} // namespace
