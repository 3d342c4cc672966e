/*
 * Checks which messages set the document's modified flag and how the undo limit bounds the undo
 * steps. The table test reuses one window: each round resets it to "Hallo Welt" with the caret at
 * 2, runs one operation, then reads EM_GETMODIFY. The undo test builds three undoable inserts and
 * then shrinks the limit to 1 and to 0.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/platform/win32/richedit/rich_edit_message_support.h"

namespace {
namespace rich_edit_history_messages_test {
using namespace rich_edit_test;

namespace {

using RichEditHistoryMessagesTest = RichEditTest;

// Sends EM_SETCHARFORMAT with only the bold bit masked and set. `which` picks the target
// (selection, default format or all text), and the message's answer is returned unchanged.
LRESULT set_bold(HWND edit, WPARAM which)
{
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD;
    format.dwEffects = CFE_BOLD;
    return SendMessageA(edit, EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
}

} // namespace

TEST_F(RichEditHistoryMessagesTest, ModifiedFlagFollowsTheMessagesThatChangeTheDocument)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> operation;
        bool modified;
    };
    const Case cases[] = {
        {"ReplaceSel", [](HWND e) { replace_selection(e, "x"); }, true},
        {"ReplaceSel that cannot be undone", [](HWND e) { replace_selection(e, "x", FALSE); }, true},
        {"bold on a range",
         [](HWND e) {
             // Selects 0-4 so the bold lands on real text. The "bold at the caret" case, with its
             // empty selection, expects no change.
             SendMessageA(e, EM_SETSEL, 0, 4);
             set_bold(e, SCF_SELECTION);
         },
         true},
        {"bold at the caret", [](HWND e) { set_bold(e, SCF_SELECTION); }, false},
        {"bold by default", [](HWND e) { set_bold(e, SCF_DEFAULT); }, false},
        {"bold everywhere", [](HWND e) { set_bold(e, SCF_ALL); }, true},
        {"paragraph format",
         [](HWND e) {
             PARAFORMAT format{};
             format.cbSize = sizeof format;
             format.dwMask = PFM_ALIGNMENT;
             format.wAlignment = PFA_CENTER;
             SendMessageA(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
         },
         true},
        {"undo",
         [](HWND e) {
             replace_selection(e, "x");
             // Clears the flag after the edit, so a set flag afterwards can only come from the
             // undo itself.
             SendMessageA(e, EM_SETMODIFY, FALSE, 0);
             SendMessageA(e, EM_UNDO, 0, 0);
         },
         true},
        {"set modify", [](HWND e) { SendMessageA(e, EM_SETMODIFY, TRUE, 0); }, true},
        {"set text",
         [](HWND e) {
             replace_selection(e, "x");
             // Replacing the whole text after an edit is expected to leave the flag clear, even
             // though the insert had set it.
             SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("neu"));
         },
         false},
        {"stream in of the whole content",
         [](HWND e) {
             replace_selection(e, "x");
             Channel rtf{"{\\rtf1 neu}"};
             stream(e, EM_STREAMIN, SF_RTF, rtf);
         },
         false},
        {"stream in of the selection",
         [](HWND e) {
             Channel rtf{"{\\rtf1 neu}"};
             // SFF_SELECTION inserts at the caret instead of replacing everything, so it counts as
             // an edit.
             stream(e, EM_STREAMIN, SF_RTF | SFF_SELECTION, rtf);
         },
         true},
        {"selection only", [](HWND e) { SendMessageA(e, EM_SETSEL, 0, -1); }, false},
        {"stream out", [](HWND e) {
             Channel out;
             stream(e, EM_STREAMOUT, SF_RTF, out);
         },
         false},
    };
    HWND edit = create_rich_edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Besides resetting the text, this clears the flag set by the previous round, as the "set
        // text" case shows.
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Hallo Welt"));
        SendMessageA(edit, EM_SETSEL, 2, 2);
        c.operation(edit);
        EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0) != 0, c.modified);
    }
}

TEST_F(RichEditHistoryMessagesTest, UndoStepsFollowTheLimit)
{
    HWND edit = create_rich_edit();
    replace_selection(edit, "eins ");
    replace_selection(edit, "zwei ");
    replace_selection(edit, "drei");
    // Only "drei" goes, so each EM_REPLACESEL is an undo step of its own.
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(window_text(edit), "eins zwei ");

    // Two steps remain when the limit drops to 1. The single WM_UNDO removes "zwei " and the next
    // EM_UNDO fails, so only the newest step is kept.
    EXPECT_EQ(SendMessageA(edit, EM_SETUNDOLIMIT, 1, 0), 1);
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageA(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(window_text(edit), "eins ");
    EXPECT_FALSE(SendMessageA(edit, EM_UNDO, 0, 0));

    replace_selection(edit, "vier");
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));

    // With a limit of 0 the "!" is still inserted, but no undo step is recorded.
    EXPECT_EQ(SendMessageA(edit, EM_SETUNDOLIMIT, 0, 0), 0);
    replace_selection(edit, "!");
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_EQ(window_text(edit), "eins vier!");
}

} // namespace rich_edit_history_messages_test
} // namespace
