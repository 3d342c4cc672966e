/*
 * Tests RichTextDocument's editing model: one index per character and per paragraph end, clamped
 * selections, paragraph split and join, merging format runs, undo grouping and limits, the text
 * limit, the modified flag, paragraph versions and picture resizing. Each test builds a document
 * with document_with or by typing, edits it through the public methods, and checks paragraphs,
 * runs, text, selection or history. The helpers drive every character through type_character, so
 * typing follows the same path, and is grouped for undo the same way, as a user's keystrokes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rich_text_document.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"

namespace {
namespace rich_text_document_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

// Sends each character through type_character, not replace_selection, so the typing undo step and
// its limit checks apply to every character.
void type(RichTextDocument& document, std::u32string_view text)
{
    for (const char32_t c : text)
        document.type_character(c);
}

CharacterFormat bold_format()
{
    CharacterFormat format;
    format.bold = true;
    return format;
}

ParagraphFormat indented(LONG start)
{
    ParagraphFormat format;
    format.start_indent = start;
    return format;
}

// Wraps a one-by-one DIB picture in a shared EmbeddedObject; the dereference assumes
// make_dib_picture returns a picture.
ObjectPtr small_picture()
{
    return std::make_shared<EmbeddedObject>(
        EmbeddedObject{*make_dib_picture(1, 1, std::string("\1\2\3\0", 4), 15, 15), {}});
}

} // namespace

TEST(RichTextDocumentTest, CountsOneIndexPerCharacterAndParagraphEnd)
{
    RichTextDocument document;
    EXPECT_EQ(document.length(), 0);
    // Here the emoji counts as one index, so "ab", "\r", the emoji, "d" and "\r" add up to 6. The
    // final "\r" opens a third, empty paragraph that starts at 6.
    document = document_with(U"ab\r\U0001F600d\r");
    EXPECT_EQ(document.length(), 6);
    EXPECT_EQ(document.paragraphs().size(), 3u);
    // A paragraph end belongs to the paragraph it closes, so index 2, the first "\r", is still in
    // paragraph 0.
    EXPECT_EQ(document.paragraph_index_at(2), 0u);
    EXPECT_EQ(document.paragraph_index_at(3), 1u);
    EXPECT_EQ(document.paragraph_start(2), 6);
    EXPECT_EQ(document.text(1, 5), U"b\r\U0001F600d");
    // Bounds outside the text are clamped, so -5 to 99 gives the whole text.
    EXPECT_EQ(document.text(-5, 99), U"ab\r\U0001F600d\r");
    // An end of -1 stands for the document's end, here 6.
    document.set_selection(0, -1);
    EXPECT_EQ(document.selection().cpMax, 6);
    // Positions are clamped to the length and put in order: (9, 2) becomes 2 to 6.
    document.set_selection(9, 2);
    EXPECT_EQ(document.selection().cpMin, 2);
    EXPECT_EQ(document.selection().cpMax, 6);
    // A negative start collapses the selection to a caret; only the equality is checked.
    document.set_selection(-1, 0);
    EXPECT_EQ(document.selection().cpMin, document.selection().cpMax);
}

TEST(RichTextDocumentTest, SplitCopiesAndJoinKeepsTheLaterMark)
{
    // The paragraphs are "abcd" and "xy"; the indent is set on the first one only.
    RichTextDocument document = document_with(U"abcd\rxy");
    document.set_selection(1, 1);
    document.set_paragraph_format(indented(567), PFM_STARTINDENT);
    document.set_selection(2, 2);
    // Enter at 2 splits "abcd" into "ab" and "cd", and both halves copy the indent.
    document.type_character(U'\r');
    ASSERT_EQ(document.paragraphs().size(), 3u);
    EXPECT_EQ(document.paragraphs()[0].format.start_indent, 567);
    EXPECT_EQ(document.paragraphs()[1].format.start_indent, 567);
    EXPECT_EQ(document.paragraphs()[1].text, U"cd");
    // With "ab", "cd" and "xy" the second paragraph end is at 5; deleting it joins "cd" and "xy",
    // and the result takes the format of "xy", which is 0.
    document.set_selection(5, 6);
    document.delete_forward();
    ASSERT_EQ(document.paragraphs().size(), 2u);
    EXPECT_EQ(document.paragraphs()[1].text, U"cdxy");
    EXPECT_EQ(document.paragraphs()[1].format.start_indent, 0);
}

TEST(RichTextDocumentTest, MergesRunsAndFollowsTheInsertionFormat)
{
    RichTextDocument document = document_with(U"abcd");
    document.set_selection(1, 3);
    // Bolding "bc" splits the single run into a, bc and d.
    document.set_character_format(bold_format(), CFM_BOLD, FormatTarget::Selection);
    EXPECT_EQ(document.paragraphs()[0].runs.size(), 3u);
    // A caret takes the format of the character before it: 'c' at 3 is bold, 'a' at 1 is not, and
    // at 0 there is none.
    document.set_selection(3, 3);
    EXPECT_TRUE(document.insertion_format().bold);
    document.set_selection(1, 1);
    EXPECT_FALSE(document.insertion_format().bold);
    document.set_selection(0, 0);
    EXPECT_FALSE(document.insertion_format().bold);
    document.set_selection(1, 4);
    EXPECT_TRUE(document.insertion_format().bold) << "typing over a selection takes its first character's format";
    document.set_selection(1, 3);
    // Clearing bold makes all runs equal again, and they merge back into one.
    document.set_character_format(CharacterFormat{}, CFM_BOLD, FormatTarget::Selection);
    EXPECT_EQ(document.paragraphs()[0].runs.size(), 1u);

    document.set_selection(4, 4);
    document.set_modified(false);
    // Formatting a bare caret only sets the format for the next character typed, so the document
    // is not marked modified.
    document.set_character_format(bold_format(), CFM_BOLD, FormatTarget::Selection);
    EXPECT_FALSE(document.modified());
    document.type_character(U'e');
    EXPECT_TRUE(document.paragraphs()[0].runs.back().format.bold);
    document.set_selection(2, 2);
    document.set_character_format(bold_format(), CFM_BOLD, FormatTarget::Selection);
    // Setting the selection again, even to the same place, drops the format pending at the caret,
    // so 'x' comes out plain.
    document.set_selection(2, 2);
    document.type_character(U'x');
    EXPECT_FALSE(document.paragraphs()[0].format_at(2).bold) << "the caret moved, so the set format is gone";
}

TEST(RichTextDocumentTest, UndoRestoresEachStep)
{
    struct Case {
        const char* name;
        std::function<void(RichTextDocument&)> script;
        int undos;
        // The script's starting caret; format and picture cases start from a range set inside the
        // script, and undo must restore that range.
        CHARRANGE selection_before = {7, 7};
    };
    // In "Erste\rZweite" index 7 lies between 'Z' and 'w', so five backspaces reach back over the
    // paragraph end at 5.
    const Case cases[] = {
        {"typing is one step", [](RichTextDocument& d) { type(d, U"Hallo"); }, 1},
        {"a caret move ends the step",
         [](RichTextDocument& d) {
             type(d, U"Hal");
             d.set_selection(0, 0);
             d.set_selection(7, 7);
             type(d, U"lo");
         },
         2},
        {"enter stays in the typing step", [](RichTextDocument& d) { type(d, U"ab\rcd"); }, 1},
        {"backspaces are one step, across paragraphs",
         [](RichTextDocument& d) {
             for (int i = 0; i < 5; ++i)
                 d.delete_backward();
         },
         1},
        {"change of direction",
         [](RichTextDocument& d) {
             type(d, U"xy");
             d.delete_backward();
         },
         2},
        {"deletes are one step",
         [](RichTextDocument& d) {
             d.delete_forward();
             d.delete_forward();
             d.delete_forward();
         },
         1},
        {"format changes",
         [](RichTextDocument& d) {
             d.set_selection(0, 7);
             d.set_character_format(bold_format(), CFM_BOLD | CFM_SIZE, FormatTarget::Selection);
             d.set_paragraph_format(indented(300), PFM_STARTINDENT);
             d.set_character_format(CharacterFormat{}, CFM_ALL, FormatTarget::All);
         },
         3,
         {0, 7}},
        {"picture insertion",
         [](RichTextDocument& d) {
             d.set_selection(2, 4);
             d.insert_object(small_picture());
         },
         1,
         {2, 4}},
        {"replace selection", [](RichTextDocument& d) { d.replace_selection(U"x\ry\rz", UndoMode::Undoable); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextDocument document = document_with(U"Erste\rZweite");
        document.set_selection(7, 7);
        const DocumentContent before = document.content();
        c.script(document);
        // Checks that each script really changes the content before it is undone.
        EXPECT_FALSE(document.content().same_content(before));
        for (int i = 0; i < c.undos; ++i)
            EXPECT_TRUE(document.undo());
        EXPECT_TRUE(document.content().same_content(before));
        EXPECT_EQ(document.selection().cpMin, c.selection_before.cpMin);
        EXPECT_EQ(document.selection().cpMax, c.selection_before.cpMax);
        // Exactly undos steps were recorded; an extra undo would have nothing to take back.
        EXPECT_FALSE(document.can_undo());
    }
}

TEST(RichTextDocumentTest, HistoryRespectsModesAndLimits)
{
    RichTextDocument document = document_with(U"abc");
    type(document, U"x");
    EXPECT_TRUE(document.can_undo());
    // A change that cannot be undone clears the whole history, not just its own step.
    document.replace_selection(U"y", UndoMode::NotUndoable);
    EXPECT_FALSE(document.can_undo());

    // Each caret move ends a step, so the three inserts make three steps, and with a limit of 2
    // the step for '1' is dropped.
    document.set_undo_limit(2);
    for (const char32_t c : {U'1', U'2', U'3'}) {
        document.set_selection(0, 0);
        document.type_character(c);
    }
    EXPECT_TRUE(document.undo());
    EXPECT_TRUE(document.undo());
    EXPECT_FALSE(document.undo());
    EXPECT_EQ(document.text(), U"1abcxy");

    // A limit of 0 keeps no steps at all.
    document.set_undo_limit(0);
    type(document, U"z");
    EXPECT_FALSE(document.can_undo());
}

TEST(RichTextDocumentTest, RefusesGrowthPastTheLimitWhole)
{
    RichTextDocument document = document_with(U"abc");
    document.set_text_limit(5);
    document.set_selection(3, 3);
    // 3 + 3 would be 6, over the limit of 5, so the insert is refused as a whole rather than cut
    // short.
    EXPECT_FALSE(document.replace_selection(U"xyz", UndoMode::Undoable));
    EXPECT_EQ(document.text(), U"abc");
    EXPECT_TRUE(document.type_character(U'd'));
    EXPECT_TRUE(document.type_character(U'e'));
    EXPECT_FALSE(document.type_character(U'f'));
    // The picture would count as a sixth index.
    EXPECT_FALSE(document.insert_object(small_picture()));
    document.set_selection(0, 2);
    // Replacing two characters with one gives 5 - 2 + 1 = 4, which fits.
    EXPECT_TRUE(document.replace_selection(U"X", UndoMode::Undoable));
    EXPECT_EQ(document.text(), U"Xcde");
    // replace_all is not bound by the text limit: the document grows to 16.
    document.replace_all(read_plain_text("longer than five", CharacterFormat{}));
    EXPECT_EQ(document.length(), 16);
}

TEST(RichTextDocumentTest, ModifiedFlagFollowsChanges)
{
    struct Case {
        const char* name;
        std::function<void(RichTextDocument&)> operation;
        bool modified;
    };
    const Case cases[] = {
        {"typing", [](RichTextDocument& d) { d.type_character(U'a'); }, true},
        {"backspace", [](RichTextDocument& d) { d.delete_backward(); }, true},
        {"replace selection", [](RichTextDocument& d) { d.replace_selection(U"x", UndoMode::Undoable); }, true},
        {"empty replace at the caret", [](RichTextDocument& d) { d.replace_selection(U"", UndoMode::Undoable); }, false},
        {"format on a range",
         [](RichTextDocument& d) {
             d.set_selection(0, 2);
             d.set_character_format(bold_format(), CFM_BOLD, FormatTarget::Selection);
         },
         true},
        {"format on the caret only",
         [](RichTextDocument& d) { d.set_character_format(bold_format(), CFM_BOLD, FormatTarget::Selection); },
         false},
        {"default format", [](RichTextDocument& d) { d.set_default_format(bold_format(), CFM_BOLD); }, false},
        {"paragraph format", [](RichTextDocument& d) { d.set_paragraph_format(indented(5), PFM_STARTINDENT); }, true},
        {"picture", [](RichTextDocument& d) { d.insert_object(small_picture()); }, true},
        {"undo",
         [](RichTextDocument& d) {
             d.type_character(U'a');
             // Undo counts as a change even after modified was cleared.
             d.set_modified(false);
             d.undo();
         },
         true},
        {"whole content replaced",
         [](RichTextDocument& d) {
             d.type_character(U'a');
             // Replacing the whole content clears the flag that typing set.
             d.replace_all(read_plain_text("new", CharacterFormat{}));
         },
         false},
        {"selection only", [](RichTextDocument& d) { d.set_selection(0, -1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextDocument document = document_with(U"text");
        document.set_selection(2, 2);
        c.operation(document);
        EXPECT_EQ(document.modified(), c.modified);
    }
}

TEST(RichTextDocumentTest, VersionsChangeOnlyForChangedParagraphs)
{
    RichTextDocument document = document_with(U"one\rtwo\rthree");
    std::vector<std::uint64_t> before;
    for (const Paragraph& paragraph : document.paragraphs())
        before.push_back(paragraph.version);
    // Index 5 is the 'w' of "two", so only paragraph 1 is touched.
    document.set_selection(5, 5);
    document.type_character(U'x');
    EXPECT_EQ(document.paragraphs()[0].version, before[0]);
    EXPECT_NE(document.paragraphs()[1].version, before[1]);
    EXPECT_EQ(document.paragraphs()[2].version, before[2]);
}

TEST(RichTextDocumentTest, DefaultFormatFormatsAnEmptyDocument)
{
    RichTextDocument document;
    CharacterFormat times;
    times.face = "Times New Roman";
    times.pitch_and_family = 0x12;
    times.height = 240;
    // Only face and size are in the mask, so the other fields of times do not reach the text, and
    // charset comes out 0.
    document.set_default_format(times, CFM_FACE | CFM_SIZE);
    type(document, U"a");
    EXPECT_EQ(document.paragraphs()[0].runs[0].format.face, "Times New Roman");
    EXPECT_EQ(document.paragraphs()[0].runs[0].format.height, 240);
    EXPECT_EQ(document.paragraphs()[0].runs[0].format.charset, 0);
}

TEST(RichTextDocumentTest, PlainTextReplacesAllButKeepsTheFirstParagraphsProperties)
{
    RichTextDocument document = document_with(U"erste\rzweite");
    document.set_selection(0, 0);
    document.set_paragraph_format(indented(1134), PFM_STARTINDENT);
    document.set_selection(8, 8);
    document.set_paragraph_format(indented(99), PFM_STARTINDENT);
    // The first paragraph's indent of 1134 survives, not the second's 99; history and the modified
    // flag are reset as well.
    document.set_plain_text(U"");
    EXPECT_EQ(document.length(), 0);
    EXPECT_EQ(document.paragraphs()[0].format.start_indent, 1134);
    EXPECT_FALSE(document.modified());
    EXPECT_FALSE(document.can_undo());
    // Every paragraph of the new text takes the first paragraph's properties.
    document.set_plain_text(U"a\rb");
    EXPECT_EQ(document.paragraphs()[1].format.start_indent, 1134);
}

TEST(RichTextDocumentTest, ResizesPicturesAsScaleInOneStep)
{
    RichTextDocument document = document_with(U"ab");
    document.set_selection(1, 1);
    // Inserting at 1 gives the runs "a", the picture and "b", so the picture is run 1 and index 1.
    document.insert_object(small_picture());
    document.set_modified(false);
    EXPECT_FALSE(document.resize_picture(0, 30, 30)) << "no picture at 0";
    // The picture is 15 by 15, so 30 by 45 gives scales of 200 and 300 percent.
    EXPECT_TRUE(document.resize_picture(1, 30, 45));
    const Picture& picture = document.paragraphs()[0].runs[1].object->picture;
    EXPECT_EQ(picture.scale_x, 200);
    EXPECT_EQ(picture.scale_y, 300);
    EXPECT_TRUE(document.modified());
    // The resize is its own undo step, separate from the insertion: the first undo restores the
    // scale of 100, and the second removes the picture.
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(document.paragraphs()[0].runs[1].object->picture.scale_x, 100);
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(document.text(), U"ab");
}

} // namespace rich_text_document_test
} // namespace
