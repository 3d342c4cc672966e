#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win32/controls/edit_model.h"

namespace {

using platform::controls::EditModel;

struct Script {
    const char* name;
    const char* text;
    long long start; ///< EM_SETSEL before the step
    long long end;
    std::function<void(EditModel&)> step;
    const char* expected_text;
    std::size_t expected_start;
    std::size_t expected_end;
    std::size_t expected_caret;
};

TEST(EditModelTest, EditingStepsGiveTextAndSelection)
{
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
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        EditModel model;
        model.set_text(s.text);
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
    model.set_text("abcdefgh"); // the program may set more
    EXPECT_EQ(model.text(), "abcdefgh");
    model.select(0, -1);
    EXPECT_FALSE(model.replace_selection("1234567", true));
    EXPECT_EQ(model.text(), "12345");
    EXPECT_FALSE(model.replace_selection("x", true));
    EXPECT_EQ(model.text(), "12345");
    model.select(1, 3);
    EXPECT_TRUE(model.replace_selection("yz", true));
    EXPECT_EQ(model.text(), "1yz45");
    model.set_limit(0);
    EXPECT_EQ(model.limit(), EditModel::largest_limit);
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
        model.remember_for_undo(true);
        model.replace_selection(typed, true);
    }
    model.move_caret(0, false);
    model.remember_for_undo(true);
    model.replace_selection("X", true);
    EXPECT_EQ(model.text(), "Xabcd");
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.text(), "abcd");
    EXPECT_EQ(model.caret(), 0u);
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
    model.set_text("new");
    EXPECT_FALSE(model.can_undo());
    EXPECT_FALSE(model.undo());
}

} // namespace
