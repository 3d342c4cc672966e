/*
 * Exercises EditModel, the text, selection, caret, undo and line-layout state behind the edit
 * control, with no window involved. Most tests build a fresh model per case: set_text, then select
 * or move_caret, then one editing call, then a check of text, selection and caret. Layout tests
 * install a measure function that makes every byte 10 pixels wide, so wrap points and x positions
 * can be worked out by hand. A flag on replace_selection tells user input, which the limit and the
 * single-line rules cut, from program text, which they leave whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win32/controls/edit_model.h"

namespace {
namespace edit_model_test {
namespace {

using platform::controls::EditModel;

// One editing case: the starting text and selection, one step applied to the model, and the
// expected text, selection bounds and caret afterwards.
struct Script {
    const char* name;
    const char* text;
    long long start; ///< EM_SETSEL before the step
    // End of the selection set before the step. It may be below start, which makes a reversed
    // selection, or -1.
    long long end;
    // The action under test. It may itself assert on the model's return value.
    std::function<void(EditModel&)> step;
    const char* expected_text;
    std::size_t expected_start;
    std::size_t expected_end;
    std::size_t expected_caret;
};

TEST(EditModelTest, EditingStepsGiveTextAndSelection)
{
    // Worked cases: selecting 1..4 of "abcdef" and typing "X" gives "aXef" with the caret at 2.
    // The reversed selection 5,1 covers bytes 1 to 5, so delete leaves "af". select(-1, 0)
    // collapses to the caret, which an earlier select(1, 3) left at 3. select(3, 1) gives start 1
    // and end 3 with the caret at 1.
    const Script scripts[] = {
        { "type at the caret", "abc", 1, 1, [](EditModel& m) { m.replace_selection("X", true); }, "aXbc", 2, 2, 2 },
        { "type over a selection", "abcdef", 1, 4, [](EditModel& m) { m.replace_selection("X", true); }, "aXef", 2, 2,
            2 },
        { "a paste stops at its first line break", "ab", 2, 2,
            [](EditModel& m) { m.replace_selection("cd\r\nef", true); }, "abcd", 4, 4, 4 },
        { "program text keeps its line breaks", "ab", 2, 2, [](EditModel& m) { m.replace_selection("c\r\nd", false); },
            "abc\r\nd", 6, 6, 6 },
        { "backspace at the start does nothing", "ab", 0, 0, [](EditModel& m) { EXPECT_FALSE(m.delete_backward()); },
            "ab", 0, 0, 0 },
        { "backspace removes the byte before", "abc", 2, 2, [](EditModel& m) { m.delete_backward(); }, "ac", 1, 1, 1 },
        { "delete removes a reversed selection", "abcdef", 5, 1, [](EditModel& m) { m.delete_forward(); }, "af", 1, 1,
            1 },
        { "delete at the end does nothing", "ab", 2, 2, [](EditModel& m) { EXPECT_FALSE(m.delete_forward()); }, "ab", 2,
            2, 2 },
        { "shift+left extends from the caret", "abcd", 1, 3,
            [](EditModel& m) { m.move_caret(m.left_of_caret(true), true); }, "abcd", 1, 2, 2 },
        { "left collapses a selection to its start", "abcd", 3, 1,
            [](EditModel& m) { m.move_caret(m.left_of_caret(false), false); }, "abcd", 1, 1, 1 },
        { "right collapses a selection to its end", "abcd", 3, 1,
            [](EditModel& m) { m.move_caret(m.right_of_caret(false), false); }, "abcd", 3, 3, 3 },
        { "EM_SETSEL -1 start keeps the caret", "abcd", 1, 3, [](EditModel& m) { m.select(-1, 0); }, "abcd", 3, 3, 3 },
        { "EM_SETSEL 0,-1 selects all", "abcd", 2, 2, [](EditModel& m) { m.select(0, -1); }, "abcd", 0, 4, 4 },
        { "EM_SETSEL past the end clamps", "abcd", 2, 2, [](EditModel& m) { m.select(9, 20); }, "abcd", 4, 4, 4 },
        { "EM_SETSEL backwards puts the caret at the start", "abcd", 0, 0, [](EditModel& m) { m.select(3, 1); }, "abcd",
            1, 3, 1 },
    };
    // A fresh model per case, so no selection or undo state leaks between cases.
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        EditModel model;
        model.set_text(s.text);
        // Sets the starting selection, in EM_SETSEL terms, before the step runs.
        model.select(s.start, s.end);
        s.step(model);
        EXPECT_EQ(model.text(), s.expected_text);
        EXPECT_EQ(model.selection_start(), s.expected_start);
        EXPECT_EQ(model.selection_end(), s.expected_end);
        EXPECT_EQ(model.caret(), s.expected_caret);
    }
}

TEST(EditModelTest, WordMovesStopAtWordStarts)
{
    struct Case {
        std::size_t from;
        std::size_t before;
        std::size_t after;
    };
    // "one  two\tthree" : words start at 0, 5 and 9.
    const std::string text = "one  two\tthree";
    // Worked cases: from 6, inside "two", the previous word start is 5 and the next is 9. From 5
    // itself the previous start is 0, because the search looks strictly before. From 0 and from
    // the end (14) the move cannot go further and stays put.
    const Case cases[] = {
        { 0, 0, 5 }, { 2, 0, 5 }, { 3, 0, 5 }, { 5, 0, 9 }, { 6, 5, 9 }, { 9, 5, 14 }, { 14, 9, 14 },
    };
    EditModel model;
    model.set_text(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(model.word_start_before(c.from), c.before);
        EXPECT_EQ(model.word_start_after(c.from), c.after);
    }
}

TEST(EditModelTest, TheLimitCutsUserInputOnly)
{
    EditModel model;
    model.set_limit(5);
    // The limit applies only to replace_selection with the user flag set.
    model.set_text("abcdefgh"); // the program may set more
    EXPECT_EQ(model.text(), "abcdefgh");
    model.select(0, -1);
    // The 8-byte text is selected, so replacing it leaves room for 5 bytes, and "1234567" is cut
    // to "12345". false reports that the input was cut.
    EXPECT_FALSE(model.replace_selection("1234567", true));
    EXPECT_EQ(model.text(), "12345");
    // The text already has 5 bytes, so nothing of "x" fits and the text stays as it is.
    EXPECT_FALSE(model.replace_selection("x", true));
    EXPECT_EQ(model.text(), "12345");
    model.select(1, 3);
    // Replacing two bytes with two keeps the length at 5, so everything fits and the call returns
    // true.
    EXPECT_TRUE(model.replace_selection("yz", true));
    EXPECT_EQ(model.text(), "1yz45");
    model.set_limit(0);
    // A limit of 0 stands for the largest limit the model allows.
    EXPECT_EQ(model.limit(), EditModel::largest_limit);
    // A new model starts with a limit of 32767.
    EXPECT_EQ(EditModel().limit(), 32767u);
}

} // namespace

namespace {

TEST(EditModelTest, UndoIsOneLevelAndASecondUndoRedoes)
{
    EditModel model;
    model.set_text("ab");
    model.move_caret(2, false);
    // A run of typing is one change; moving the caret ends the run.
    for (const char* typed : { "c", "d" }) {
        // Marking before each typed character with the flag true keeps consecutive typing as one
        // change, so one undo takes back both "c" and "d".
        model.remember_for_undo(true);
        model.replace_selection(typed, true);
    }
    model.move_caret(0, false);
    // The caret moved, so this typing starts a new change, and the state saved for undo is "abcd".
    model.remember_for_undo(true);
    model.replace_selection("X", true);
    EXPECT_EQ(model.text(), "Xabcd");
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.text(), "abcd");
    EXPECT_EQ(model.caret(), 0u);
    // A second undo restores the text the first one removed, so undo and redo are the same call.
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.text(), "Xabcd");
    EXPECT_EQ(model.caret(), 1u);

    // Only the last change is kept: the typing run "cd" is gone.
    model.undo();
    model.remember_for_undo(false);
    model.delete_forward();
    model.undo();
    model.undo();
    EXPECT_EQ(model.text(), "bcd");
    // set_text discards the undo state, so no change from before it can be undone.
    model.set_text("new");
    EXPECT_FALSE(model.can_undo());
    EXPECT_FALSE(model.undo());
}

} // namespace

namespace {

using platform::controls::EditLine;

/// Every byte is 10 pixels wide.
int ten_per_byte(std::string_view run) { return int(run.size()) * 10; }

// Builds a multi-line model that uses the 10-pixel measure. A wrap_width of 0 means no wrapping,
// as the width-0 cases break lines only at line ends.
EditModel multiline_model(const char* text, int wrap_width = 0)
{
    EditModel model;
    model.set_multiline(true);
    model.set_layout(ten_per_byte, wrap_width);
    model.set_text(text);
    return model;
}

TEST(EditModelTest, LinesBreakAtLineEndsAndWrapAfterTheLastBlankThatFits)
{
    struct Case {
        const char* name;
        const char* text;
        int width;
        bool multiline;
        std::vector<EditLine> lines;
    };
    // Each EditLine is {start, length} and the length leaves out CR LF. Worked case: "aaa bbb ccc"
    // at 70 pixels fits "aaa bbb", 7 bytes or 70 pixels, and the blank after it hangs on that
    // line, giving {0, 8}; "ccc" starts at 8. A single line keeps all 6 bytes, line end included,
    // on one line.
    const Case cases[] = {
        { "wraps after blanks, which hang at the line end", "aaa bbb ccc", 70, true, { { 0, 8 }, { 8, 3 } } },
        { "several blanks go with their line", "aaa    bbb", 50, true, { { 0, 7 }, { 7, 3 } } },
        { "a word wider than the line is cut", "abcdefghij", 40, true, { { 0, 4 }, { 4, 4 }, { 8, 2 } } },
        { "a word that ends at the edge stays whole", "abcd efgh", 40, true, { { 0, 5 }, { 5, 4 } } },
        { "line ends break without wrapping", "ab\r\n\r\ncd", 0, true, { { 0, 2 }, { 4, 0 }, { 6, 2 } } },
        { "a final line end opens an empty line", "ab\r\n", 0, true, { { 0, 2 }, { 4, 0 } } },
        { "wrapping inside paragraphs", "ab cd\r\nef", 30, true, { { 0, 3 }, { 3, 2 }, { 7, 2 } } },
        { "an empty text is one empty line", "", 30, true, { { 0, 0 } } },
        { "a single line shows everything on one line", "ab\r\ncd", 0, false, { { 0, 6 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model;
        model.set_multiline(c.multiline);
        model.set_layout(ten_per_byte, c.width);
        model.set_text(c.text);
        // Compares the whole list of lines, so an extra or missing empty line also fails.
        EXPECT_EQ(model.lines(), c.lines);
    }
}

TEST(EditModelTest, PositionsMapToLinesAndPixels)
{
    // Lines "one two" (0..7) and "three" (9..14).
    EditModel model = multiline_model("one two\r\nthree");
    EXPECT_EQ(model.line_from_char(7), 0u);
    EXPECT_EQ(model.line_from_char(9), 1u);
    // line_start and line_end take a character position and return the bounds of the line that
    // holds it: 12 lies in "three", which starts at 9.
    EXPECT_EQ(model.line_start(12), 9u);
    EXPECT_EQ(model.line_end(2), 7u);
    // Position 11 is 2 bytes into "three", so 2 * 10 = 20 pixels.
    EXPECT_EQ(model.x_of(11), 20);
    EXPECT_EQ(model.position_at(1, 24), 11u); // nearer to the boundary at 20
    EXPECT_EQ(model.position_at(1, 26), 12u);
    // An x past the end of the line clamps to the line's end, 14.
    EXPECT_EQ(model.position_at(1, 999), 14u);
    // The widest line is "one two", 7 bytes * 10 = 70 pixels.
    EXPECT_EQ(model.widest_line(), 70);

    struct Move {
        std::size_t from;
        long long lines;
        std::size_t to;
    };
    // Moves keep the pixel column. From 2 (x 20) one line down gives 9 + 2 = 11. From 13 (x 40)
    // one line up gives 4. From 0 going up stays at 0. Five lines down from 2 clamps to the last
    // line at 11. From 6 (x 60) one line down goes past "three", which is 50 pixels wide, so it
    // clamps to its end at 14.
    const Move moves[] = { { 2, 1, 11 }, { 13, -1, 4 }, { 0, -1, 0 }, { 2, 5, 11 }, { 6, 1, 14 } };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.from);
        EXPECT_EQ(model.vertical_move(m.from, m.lines), m.to);
    }

    // At a wrap the caret stays on the line it is on: End and a far click stop before the last
    // byte, which the next line's start shares.
    EditModel wrapped = multiline_model("aaa bbb ccc", 70);
    EXPECT_EQ(wrapped.line_end(1), 7u);
    EXPECT_EQ(wrapped.position_at(0, 999), 7u);
    // Position 8, where the wrapped line starts, belongs to the second line.
    EXPECT_EQ(wrapped.line_from_char(8), 1u);
}

TEST(EditModelTest, LineEndsAreStepOverWhole)
{
    struct Case {
        const char* name;
        std::size_t caret;
        std::function<void(EditModel&)> step;
        const char* text;
        std::size_t expected_caret;
    };
    // Every case starts from "ab\r\ncd", so positions 2 and 4 sit on either side of the line end.
    // Backspace at 4 removes both CR and LF, and a caret placed at 3 falls back to 2. In the typed
    // case, inserting "x\r\ny" at 2 is 4 bytes, which puts the caret at 6.
    const Case cases[] = {
        { "backspace after a line end", 4, [](EditModel& m) { m.delete_backward(); }, "abcd", 2 },
        { "delete before a line end", 2, [](EditModel& m) { m.delete_forward(); }, "abcd", 2 },
        { "left over a line end", 4, [](EditModel& m) { m.move_caret(m.left_of_caret(false), false); }, "ab\r\ncd", 2 },
        { "right over a line end", 2, [](EditModel& m) { m.move_caret(m.right_of_caret(false), false); }, "ab\r\ncd",
            4 },
        { "the caret never rests inside a line end", 3, [](EditModel&) {}, "ab\r\ncd", 2 },
        { "typed line ends stay in a multi-line field", 2,
            [](EditModel& m) { m.replace_selection("x\r\ny", true); }, "abx\r\ny\r\ncd", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = multiline_model("ab\r\ncd");
        model.move_caret(c.caret, false);
        c.step(model);
        EXPECT_EQ(model.text(), c.text);
        EXPECT_EQ(model.caret(), c.expected_caret);
    }

    // A limit never keeps half of a line end.
    EditModel limited = multiline_model("ab");
    // With a limit of 3 and "ab" present, only one more byte fits, which would be the CR alone.
    // Nothing is inserted, and false reports the cut.
    limited.set_limit(3);
    limited.move_caret(2, false);
    EXPECT_FALSE(limited.replace_selection("\r\nc", true));
    EXPECT_EQ(limited.text(), "ab");
}

TEST(EditModelTest, TabsAdvanceToTheNextStopCountedFromTheLineStart)
{
    struct Case {
        const char* name;
        const char* text;
        int wrap_width;
        std::size_t position;
        int x;
    };
    // Bytes are 10 pixels wide, tab stops 80 apart.
    const Case cases[] = {
        { "a tab goes to the first stop", "ab\tc", 0, 3, 80 },
        { "text after a tab starts at the stop", "ab\tc", 0, 4, 90 },
        { "a tab at a stop goes on to the next", "abcdefgh\tx", 0, 9, 160 },
        { "tabs in a row", "\t\tx", 0, 2, 160 },
        { "each line counts from its own start", "abc\r\nd\te", 0, 7, 80 },
        { "a wrapped line counts from where it wraps", "abcdef\tgh\ti\tj", 100, 12, 80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = multiline_model(c.text, c.wrap_width);
        model.set_tab_width(80);
        EXPECT_EQ(model.x_of(c.position), c.x);
    }

    // The tab hangs at the end of the line it wraps after, like a blank; the caret lands on the
    // nearer side of its gap.
    EditModel wrapped = multiline_model("abcdef\tgh\ti\tj", 100);
    wrapped.set_tab_width(80);
    // "abcdef" is 60 pixels, the tab reaches 80 and "gh" reaches the 100-pixel width. The
    // following tab at byte 9 hangs on the first line, which therefore holds 10 bytes.
    EXPECT_EQ(wrapped.lines(), (std::vector<EditLine> { { 0, 10 }, { 10, 3 } }));
    EXPECT_EQ(wrapped.position_at(0, 65), 6u);
    // The tab at byte 6 spans 60 to 80 pixels. x 65 is nearer 60, which gives 6, and x 75 is
    // nearer 80, which gives 7.
    EXPECT_EQ(wrapped.position_at(0, 75), 7u);
    // Without a tab width a tab is measured like any byte.
    EXPECT_EQ(multiline_model("ab\tc").x_of(4), 40);
}

TEST(EditModelTest, WordsEndAtBlanksAndLineEnds)
{
    // "one  two\r\nx": words at 0, 5 and 10; the line end is at 8.
    EditModel model = multiline_model("one  two\r\nx");
    struct Case {
        std::size_t from;
        std::size_t before;
        std::size_t after;
        std::pair<std::size_t, std::size_t> word;
    };
    const Case cases[] = {
        { 1, 0, 5, { 0, 5 } },   // inside a word: the word and its blanks
        { 3, 0, 5, { 0, 5 } },   // just after a word still means it
        { 4, 0, 5, { 3, 5 } },   // inside blanks: the blanks
        { 6, 5, 8, { 5, 8 } },   // Ctrl+Right stops at the line end
        { 8, 5, 10, { 5, 8 } },  // from the line end to the next line's word
        { 10, 5, 11, { 10, 11 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(model.word_start_before(c.from), c.before);
        EXPECT_EQ(model.word_start_after(c.from), c.after);
        // word_at returns the start and end of the word under the position, with its trailing
        // blanks, or the run of blanks itself when the position is inside them.
        EXPECT_EQ(model.word_at(c.from), c.word);
    }
}

} // namespace

} // namespace edit_model_test
} // namespace
