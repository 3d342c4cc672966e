/*
 * Drives a focused rich edit with scripted key presses and raw WM_CHAR messages, then checks the
 * document text, the selection, the active end and the recorded selection changes.
 * `create_focused` and `select` clear the recorded changes after their own setup, so the
 * expectations see only the keys under test. `select` writes the anchor next to the stored range,
 * which lets Shift and the arrow keys decide which end moves. Most tests reuse one window and
 * reload or reselect it in each table round.
 */
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/user/clipboard.h"
#include "tests/platform/win32/richedit/rich_edit_fixture.h"

namespace {
namespace rich_edit_keys_test {
namespace {

using platform::host::Modifiers;
using platform::richedit::rich_edit_active_end;
using platform::richedit::RichEditState;
namespace script = platform::user::script;

/// Selections compared and printed as pairs.
using Range = std::pair<LONG, LONG>;
// Turns a CHARRANGE into a pair so gtest can compare and print it.
Range range_of(CHARRANGE range) { return {range.cpMin, range.cpMax}; }

constexpr Modifiers k_shift{.shift = true};
constexpr Modifiers k_control{.control = true};
constexpr Modifiers k_control_shift{.shift = true, .control = true};

/// Three lines without wrapping: "one two three" (0-13), "four" (14-18), "five six seven" (19-33).
constexpr const char* k_three_lines = "one two three\r\nfour\r\nfive six seven";

class RichEditKeysTest : public rich_edit_test::RichEditTest {
protected:
    // Focuses the window and pumps before clearing, so the selection changes caused by loading and
    // focusing are not counted.
    HWND create_focused(const char* text)
    {
        HWND edit = create_rich_edit();
        load(edit, text);
        SetFocus(edit);
        pump();
        selection_changes().clear();
        return edit;
    }

    /// Puts the selection between an anchor and a moving end, as a Shift+key selection leaves it.
    static void select(HWND edit, LONG anchor, LONG active)
    {
        RichEditState& s = state(edit);
        // The document stores the range ordered. The anchor is kept separately, so the active end
        // is whichever end differs from it.
        s.document.set_selection(std::min(anchor, active), std::max(anchor, active));
        s.anchor = anchor;
        // Lets the view react to the changed state. Its report is then cleared on the next line.
        platform::richedit::rich_edit_changed(edit, s);
        selection_changes().clear();
    }

    static void press(UINT key, Modifiers modifiers = {})
    {
        // Runs the script at once, so each key is fully handled before the caller checks anything.
        script::press_key(key, modifiers);
        control_test::run_script();
    }

    static std::vector<LONG> reported_carets()
    {
        std::vector<LONG> carets;
        for (const rich_edit_test::SelectionChange& change : selection_changes()) {
            // Typing must report a collapsed caret every time, so cpMax alone stands for the
            // report.
            EXPECT_EQ(change.chrg.cpMin, change.chrg.cpMax);
            carets.push_back(change.chrg.cpMax);
        }
        return carets;
    }
};

TEST_F(RichEditKeysTest, TypedKeysEditTheTextAndReportEveryCaretStep)
{
    HWND edit = create_focused("");
    // Four characters are typed. Backspace then removes the "x", Return adds a paragraph end, and
    // Shift+Return adds a line break.
    script::type_text("Ab\xE4x");
    script::press_key(VK_BACK);
    script::press_key(VK_RETURN);
    script::type_text("c");
    script::press_key(VK_RETURN, k_shift);
    script::type_text("d");
    control_test::run_script();

    const RichEditState& s = state(edit);
    // Return is stored as "\r" and Shift+Return as "\x0B", each one position long.
    EXPECT_EQ(s.document.text(), U"Ab\u00E4\rc\x0B" U"d");
    // Worked trace: A, b, ä and x give 1, 2, 3, 4. Backspace gives 3, Return 4, "c" 5,
    // Shift+Return 6 and "d" 7.
    EXPECT_EQ(reported_carets(), (std::vector<LONG>{1, 2, 3, 4, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(s.document.modified());
}

TEST_F(RichEditKeysTest, CharactersReplaceTheSelectionAndControlBytesDoTheirJob)
{
    struct Case {
        const char* name;
        Range selection;
        std::string bytes;
        std::u32string text;
        LONG caret;
    };
    // Each row gives the selection before the bytes, the bytes sent, the expected text and the
    // expected caret. For example, Ctrl+Backspace (0x7F) at 10 removes "Welt" and leaves the caret
    // at 6.
    const Case cases[] = {
        {"typing replaces the selection", {0, 5}, "X", U"X Welt", 1},
        {"Windows-1252 bytes become their characters", {10, 10}, "\x80\x81\xDF", U"Hallo Welt\u20AC\u0081\u00DF", 13},
        {"tab", {5, 5}, "\t", U"Hallo\t Welt", 6},
        {"Backspace removes the selection", {2, 7}, "\b", U"Haelt", 2},
        {"Backspace at the start changes nothing", {0, 0}, "\b", U"Hallo Welt", 0},
        {"Ctrl+Backspace removes the word before the caret", {10, 10}, "\x7F", U"Hallo ", 6},
        {"other control bytes insert nothing", {3, 3}, std::string("\x01\x03\x16\x1A\x1B\x0A\x00", 7), U"Hallo Welt", 3},
    };
    HWND edit = create_focused("Hallo Welt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(edit, "Hallo Welt");
        select(edit, c.selection.first, c.selection.second);
        // The cast through unsigned char stops bytes of 0x80 and above from being sign-extended
        // into the WPARAM. lParam 1 is the repeat count, and every WM_CHAR must answer 0.
        for (char byte : c.bytes)
            EXPECT_EQ(SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(byte)), 1), 0);
        EXPECT_EQ(state(edit).document.text(), c.text);
        EXPECT_EQ(range_of(state(edit).document.selection()), Range(c.caret, c.caret));
    }
}

TEST_F(RichEditKeysTest, TypingBeyondTheLimitIsRefusedWithABeep)
{
    HWND edit = create_focused("abc");
    RichEditState& s = state(edit);
    // With "abc" and a limit of 4, "d" still fits, but "e" is refused, and only that refusal
    // beeps.
    s.document.set_text_limit(4);
    select(edit, 3, 3);
    const int beeps = platform::user::headless_host().beeps();
    rich_edit_test::RichEditTest::type(edit, "de");
    EXPECT_EQ(s.document.text(), U"abcd");
    EXPECT_EQ(platform::user::headless_host().beeps(), beeps + 1);
}

TEST_F(RichEditKeysTest, CaretKeysMoveAndShiftExtendsFromTheAnchor)
{
    struct Case {
        const char* name;
        LONG anchor;
        LONG active;
        UINT key;
        Modifiers modifiers;
        Range selection;
        LONG caret;
    };
    // Positions refer to k_three_lines. "Shift+Left shrinks" moves the active end from 8 to 7 with
    // the anchor at 5, giving {5,7}. "Up from beyond" starts at column 11 of line three and is
    // clamped to 18, the end of "four". The paragraph end counts as one position, so Right from 13
    // lands on 14.
    const Case cases[] = {
        {"Right", 5, 5, VK_RIGHT, {}, {6, 6}, 6},
        {"Left at the start stays", 0, 0, VK_LEFT, {}, {0, 0}, 0},
        {"Left collapses to the start", 5, 8, VK_LEFT, {}, {5, 5}, 5},
        {"Right collapses to the end", 8, 5, VK_RIGHT, {}, {8, 8}, 8},
        {"Shift+Right extends", 5, 5, VK_RIGHT, k_shift, {5, 6}, 6},
        {"Shift+Left extends backwards from the anchor", 8, 5, VK_LEFT, k_shift, {4, 8}, 4},
        {"Shift+Left shrinks a forward selection", 5, 8, VK_LEFT, k_shift, {5, 7}, 7},
        {"Ctrl+Right to the next word", 5, 5, VK_RIGHT, k_control, {8, 8}, 8},
        {"Ctrl+Shift+Left to the word start", 5, 5, VK_LEFT, k_control_shift, {4, 5}, 4},
        {"Home", 16, 16, VK_HOME, {}, {14, 14}, 14},
        {"End stops before the paragraph end", 15, 15, VK_END, {}, {18, 18}, 18},
        {"Shift+End", 20, 20, VK_END, k_shift, {20, 33}, 33},
        {"Ctrl+Home", 20, 20, VK_HOME, k_control, {0, 0}, 0},
        {"Ctrl+Shift+End", 5, 5, VK_END, k_control_shift, {5, 33}, 33},
        {"Up at the top line stays", 3, 3, VK_UP, {}, {3, 3}, 3},
        {"Up from beyond a short line's end", 30, 30, VK_UP, {}, {18, 18}, 18},
        {"Right over the paragraph end", 13, 13, VK_RIGHT, {}, {14, 14}, 14},
    };
    HWND edit = create_focused(k_three_lines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(edit, c.anchor, c.active);
        press(c.key, c.modifiers);
        EXPECT_EQ(range_of(state(edit).document.selection()), c.selection);
        EXPECT_EQ(rich_edit_active_end(state(edit)), c.caret);
    }
}

TEST_F(RichEditKeysTest, UpAndDownKeepTheColumnAcrossAShortLine)
{
    HWND edit = create_focused(k_three_lines);
    // The same round trip runs once moving the caret and once extending from the anchor.
    for (const Modifiers modifiers : {Modifiers{}, k_shift}) {
        SCOPED_TRACE(modifiers.shift ? "extending" : "moving");
        // Set from outside, the selection also drops the column the round before left behind.
        select(edit, 10, 10);
        press(VK_DOWN, modifiers);
        EXPECT_EQ(rich_edit_active_end(state(edit)), 18); // "four" ends left of the column
        press(VK_DOWN, modifiers);
        const LONG on_third = rich_edit_active_end(state(edit));
        // The kept column of 10 carries past "four" onto the third line, so the caret lands beyond
        // 23, the position the short line's 4-character column would give.
        EXPECT_GT(on_third, 23);
        press(VK_UP, modifiers);
        press(VK_UP, modifiers);
        // When extending, the active end returns to the anchor, so the selection collapses back to
        // (10,10).
        EXPECT_EQ(range_of(state(edit).document.selection()), Range(10, 10));
        // A move in between forgets the column.
        press(VK_DOWN, modifiers);
        press(VK_LEFT, modifiers);
        press(VK_DOWN, modifiers);
        // Left resets the column to the one on "four", so the second Down lands earlier than
        // before.
        EXPECT_LT(rich_edit_active_end(state(edit)), on_third);
    }
}

TEST_F(RichEditKeysTest, ShiftArrowsReportTheSelectionAfterEachStep)
{
    HWND edit = create_focused(k_three_lines);
    select(edit, 5, 5);
    press(VK_RIGHT, k_shift);
    press(VK_RIGHT, k_shift);
    for (int i = 0; i < 3; ++i)
        press(VK_LEFT, k_shift);
    press(VK_LEFT, k_control_shift);
    std::vector<Range> reported;
    for (const rich_edit_test::SelectionChange& change : selection_changes())
        reported.push_back(range_of(change.chrg));
    // Trace from an anchor at 5: two Shift+Right give {5,6} and {5,7}. Three Shift+Left give
    // {5,6}, {5,5} and {4,5}. Ctrl+Shift+Left then jumps from 4 to the word start at 0, giving
    // {0,5}.
    EXPECT_EQ(reported, (std::vector<Range>{{5, 6}, {5, 7}, {5, 6}, {5, 5}, {4, 5}, {0, 5}}));
    EXPECT_EQ(selection_changes().back().seltyp, SEL_TEXT | SEL_MULTICHAR);
    EXPECT_EQ(rich_edit_active_end(state(edit)), 0);
}

TEST_F(RichEditKeysTest, DeleteKeysRemoveForwards)
{
    struct Case {
        const char* name;
        Range selection;
        Modifiers modifiers;
        std::u32string text;
    };
    // Ctrl+Delete at 4 removes "two " together with its trailing space. Delete at 3 removes the
    // single space.
    const Case cases[] = {
        {"Delete removes the next character", {3, 3}, {}, U"onetwo three"},
        {"Delete removes the selection", {0, 4}, {}, U"two three"},
        {"Ctrl+Delete removes up to the next word", {4, 4}, k_control, U"one three"},
        {"Delete at the end changes nothing", {13, 13}, {}, U"one two three"},
    };
    HWND edit = create_focused("one two three");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(edit, "one two three");
        select(edit, c.selection.first, c.selection.second);
        press(VK_DELETE, c.modifiers);
        EXPECT_EQ(state(edit).document.text(), c.text);
        // Whatever was removed, the caret collapses to the start of the old selection.
        EXPECT_EQ(range_of(state(edit).document.selection()), Range(c.selection.first, c.selection.first));
    }
}

TEST_F(RichEditKeysTest, PageKeysScrollByTheViewAndKeepTheCaretOnScreen)
{
    // One hundred lines, so the view can scroll a full page, with the caret starting at paragraph
    // 2.
    HWND edit = create_focused(numbered_lines(100).c_str());
    RichEditState& s = state(edit);
    const LONG start = s.document.paragraph_start(2);
    select(edit, start, start);
    const POINT before = platform::richedit::rich_edit_point(edit, s, start);
    press(VK_NEXT);
    const LONG caret = s.document.selection().cpMin;
    EXPECT_GT(s.scroll_y, 250);
    EXPECT_GT(caret, s.document.paragraph_start(15));
    // After Page Down the caret must sit within one line height of its old screen row. The view
    // scrolled, but the caret kept its place on screen.
    EXPECT_NEAR(platform::richedit::rich_edit_point(edit, s, caret).y, before.y,
                platform::richedit::rich_edit_line_height_at(edit, s, caret));
    EXPECT_EQ(count_command(edit, EN_VSCROLL), 1);
    // Page Up undoes the page exactly: scroll 0 and the original caret.
    press(VK_PRIOR);
    EXPECT_EQ(s.scroll_y, 0);
    EXPECT_EQ(range_of(s.document.selection()), Range(start, start));
}

TEST_F(RichEditKeysTest, ShortcutsReachTheClipboardAndUndo)
{
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, Modifiers>> keys;
        std::u32string text;
    };
    const Modifiers alt{.alt = true};
    const Case cases[] = {
        {"Ctrl+A, Ctrl+X cuts everything", {{'A', k_control}, {'X', k_control}}, U""},
        {"Shift+Delete cuts", {{'A', k_control}, {VK_DELETE, k_shift}}, U""},
        {"Ctrl+C and Ctrl+V", {{'A', k_control}, {'C', k_control}, {VK_END, k_control}, {'V', k_control}},
         U"Hallo WeltHallo Welt"},
        {"Ctrl+Insert and Shift+Insert",
         {{'A', k_control}, {VK_INSERT, k_control}, {VK_HOME, k_control}, {VK_INSERT, k_shift}},
         U"Hallo WeltHallo Welt"},
        {"Ctrl+Z undoes", {{'A', k_control}, {'X', k_control}, {'Z', k_control}}, U"Hallo Welt"},
        {"Alt+Backspace undoes", {{'A', k_control}, {'X', k_control}, {VK_BACK, alt}}, U"Hallo Welt"},
    };
    HWND edit = create_focused("Hallo Welt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(edit, "Hallo Welt");
        // The clipboard is emptied each round, so a paste can only use what that round copied.
        // ASSERT stops the test if the clipboard cannot be opened.
        ASSERT_TRUE(OpenClipboard(edit));
        EmptyClipboard();
        CloseClipboard();
        // All keys of a case are queued first and then run in order by one run_script.
        for (const auto& [key, modifiers] : c.keys)
            script::press_key(key, modifiers);
        control_test::run_script();
        EXPECT_EQ(state(edit).document.text(), c.text);
    }
}

} // namespace

} // namespace rich_edit_keys_test
} // namespace
