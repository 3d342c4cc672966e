/*
 * Tests the queries a RichTextDocument answers about its content. These are text lengths under the
 * GTL flags, text ranges converted to Windows-1252, downward find, format masks over mixed
 * selections, conversion to and from the CHARFORMAT and PARAFORMAT structures, selection types and
 * word stepping. Documents come from document_with on UTF-32 text, and positions count characters.
 * A picture inserted at the selection takes one position of its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/base/codepage.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rich_text_document.h"
#include "platform/win32/richedit/surface_formats.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/oracle.h"

namespace {
namespace document_queries_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

// A 1 x 1 picture wrapped as an embedded object. The pixel data is built with an explicit length
// of 4 so its final zero byte is kept.
ObjectPtr small_picture()
{
    return std::make_shared<EmbeddedObject>(
        EmbeddedObject{*make_dib_picture(1, 1, std::string("\1\2\3\0", 4), 15, 15), {}});
}

} // namespace

TEST(DocumentQueriesTest, CountsLengthsByFlags)
{
    // Eight characters: each of the two paragraph ends counts one, and so does the emoji beyond
    // the BMP. GTL_USECRLF counts each paragraph end as two, giving 10. The UTF-8 byte count comes
    // from an outside script, not from this code's own conversion.
    const std::u32string text = U"ab\rcd\u0142\r\U0001F600";
    const RichTextDocument document = document_with(text);
    const std::string utf8 = to_utf8(text);
    const std::size_t utf8_length = std::stoul(test_support::oracle_output(
        "utf8_length.py", {}, utf8));
    struct Case {
        DWORD flags;
        UINT code_page;
        LONG expected;
    };
    // GTL_PRECISE and GTL_CLOSE leave the count unchanged, and in CP_ACP each character counts as
    // one byte.
    const Case cases[] = {
        {GTL_DEFAULT, CP_ACP, 8},
        {GTL_PRECISE | GTL_CLOSE, CP_ACP, 8},
        {GTL_USECRLF, CP_ACP, 10},
        {GTL_NUMBYTES, CP_ACP, 8},
        {GTL_NUMBYTES | GTL_USECRLF, CP_ACP, 10},
        {GTL_NUMBYTES, CP_UTF8, static_cast<LONG>(utf8_length)},
        {GTL_NUMBYTES | GTL_USECRLF | GTL_PRECISE, CP_UTF8, static_cast<LONG>(utf8_length) + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(document.text_length(c.flags, c.code_page), c.expected);
    }
}

TEST(DocumentQueriesTest, GivesTextRangesInWindows1252)
{
    // Ten characters, 0 to 9, and the picture goes in at 10, the end. Characters with no
    // Windows-1252 byte, like the one at 6, come out as '?', and so does the object. A cpMax of -1
    // reads to the end, and 99 is cut back to the end.
    RichTextDocument document = document_with(U"Gr\u00FC\u00DFe \u0142\u20AC\r\u000B");
    document.set_selection(10, 10);
    document.insert_object(small_picture());
    EXPECT_EQ(document.text_range_ansi(0, -1), "Gr\xFC\xDF" "e ?\x80\r\x0B?");
    EXPECT_EQ(document.text_range_ansi(2, 4), "\xFC\xDF");
    EXPECT_EQ(document.text_range_ansi(5, 99), " ?\x80\r\x0B?");
}

TEST(DocumentQueriesTest, FindsDownwardsWithCaseFoldAndWholeWords)
{
    // 'Brief' is at 4, the next word at 11, the 'Stra' word at 18, and 'Briefe' at 26 and 34. The
    // picture goes in at 37, inside the second 'Briefe', which moves the paragraph end from 40 to
    // 41.
    RichTextDocument document = document_with(U"Der Brief: \u00E4rger, Stra\u00DFe, Briefe, Briefe\rab");
    document.set_selection(37, 37);
    document.insert_object(small_picture());
    struct Case {
        const char* name;
        const char* needle;
        DWORD flags;
        CHARRANGE range;
        LONG expected;
    };
    // 'Briefe' at 26 ends at 32, past a cpMax of 30, so a match must end inside the range. From
    // 27, the only other 'Briefe' is split by the picture. Whole-word 'brief' from 5 misses
    // because 26 only starts 'Briefe' and 34 is split.
    const Case cases[] = {
        {"case folded", "brief", 0, {0, -1}, 4},
        {"cp1252 letters folded", "\xC4RGER", 0, {0, -1}, 11},
        {"match case misses", "brief", FR_MATCHCASE, {0, -1}, -1},
        {"match case hits", "Brief", FR_MATCHCASE, {5, -1}, 26},
        {"sharp s left alone", "STRASSE", 0, {0, -1}, -1},
        {"sharp s itself", "STRA\xDF" "E", 0, {0, -1}, 18},
        {"whole word", "brief", FR_WHOLEWORD, {0, -1}, 4},
        {"whole word skips a longer word", "brief", FR_WHOLEWORD, {5, -1}, -1},
        {"whole word at its end", "briefe", FR_WHOLEWORD, {0, -1}, 26},
        {"limit by cpMax", "Briefe", 0, {0, 30}, -1},
        {"never spans an object", "Briefe", 0, {27, -1}, -1},
        {"across a paragraph end", "\rab", 0, {0, -1}, 41},
        {"not found", "xyz", 0, {0, -1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHARRANGE found{};
        EXPECT_EQ(document.find_text(c.flags, c.range, c.needle, found), c.expected);
        EXPECT_EQ(found.cpMin, c.expected);
        // On a match, found spans the needle, one byte per character; on a miss, both ends are -1.
        EXPECT_EQ(found.cpMax, c.expected < 0 ? -1 : c.expected + static_cast<LONG>(std::strlen(c.needle)));
    }
}

TEST(DocumentQueriesTest, ClearsMaskBitsOfMixedAttributes)
{
    // 'bold' runs from 6 to 10 and 'Times' from 11 to 16, with the paragraph end at 10 between
    // them.
    RichTextDocument document = document_with(U"plain bold\rTimes");
    document.set_selection(6, 10);
    CharacterFormat bold;
    bold.bold = true;
    document.set_character_format(bold, CFM_BOLD, FormatTarget::Selection);
    document.set_selection(11, 16);
    CharacterFormat times;
    times.face = "Times New Roman";
    document.set_character_format(times, CFM_FACE, FormatTarget::Selection);

    CharacterFormat format;
    document.set_selection(6, 10);
    DWORD mask = document.selection_character_format(format);
    EXPECT_TRUE((mask & CFM_BOLD) && format.bold);
    // 3 to 10 mixes plain and bold text, so CFM_BOLD is cleared, while the face is the same
    // throughout and CFM_FACE stays set.
    document.set_selection(3, 10);
    mask = document.selection_character_format(format);
    EXPECT_FALSE(mask & CFM_BOLD);
    EXPECT_TRUE(mask & CFM_FACE);
    document.set_selection(8, 16);
    mask = document.selection_character_format(format);
    EXPECT_FALSE(mask & CFM_FACE);
    // Even with the face mixed, format still names a face, here the one in use before the Times
    // run.
    EXPECT_EQ(format.face, "Arial");
    // An empty selection reports the format at that point, where every attribute is uniform.
    document.set_selection(12, 12);
    mask = document.selection_character_format(format);
    EXPECT_EQ(mask & (CFM_FACE | CFM_BOLD), CFM_FACE | CFM_BOLD);
    EXPECT_EQ(format.face, "Times New Roman");

    ParagraphFormat indent;
    indent.start_indent = 567;
    indent.alignment = Alignment::Center;
    document.set_selection(0, 0);
    // Paragraph 0 gets the 567 indent and centring, and the paragraph from 11 gets centring only.
    // Selection 2 to 13 spans both, so the indent bit is cleared and alignment stays, while
    // start_indent still shows 567 from the first paragraph.
    document.set_paragraph_format(indent, PFM_STARTINDENT | PFM_ALIGNMENT);
    document.set_selection(12, 12);
    document.set_paragraph_format(indent, PFM_ALIGNMENT);
    ParagraphFormat paragraph;
    document.set_selection(2, 13);
    mask = document.selection_paragraph_format(paragraph);
    EXPECT_FALSE(mask & PFM_STARTINDENT);
    EXPECT_TRUE(mask & PFM_ALIGNMENT);
    EXPECT_EQ(paragraph.start_indent, 567);
}

TEST(DocumentQueriesTest, ConvertsSurfaceStructures)
{
    CHARFORMAT2A surface{};
    surface.cbSize = sizeof surface;
    surface.dwMask = CFM_BOLD | CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BACKCOLOR | CFM_SUPERSCRIPT;
    surface.dwEffects = CFE_BOLD | CFE_AUTOCOLOR | CFE_SUPERSCRIPT;
    surface.yHeight = 240;
    surface.crTextColor = RGB(1, 2, 3);
    surface.crBackColor = RGB(255, 255, 0);
    std::strcpy(surface.szFaceName, "Courier New");
    // CFE_AUTOCOLOR leaves no explicit colour even though crTextColor is set, and crBackColor
    // becomes the highlight.
    const CharacterFormatChange change = character_format_from(surface);
    EXPECT_EQ(change.mask, surface.dwMask);
    EXPECT_TRUE(change.format.bold);
    EXPECT_FALSE(change.format.colour);
    EXPECT_EQ(change.format.highlight, RGB(255, 255, 0));
    EXPECT_EQ(change.format.vertical, VerticalPosition::Superscript);
    EXPECT_EQ(change.format.face, "Courier New");

    CHARFORMATA back{};
    back.cbSize = sizeof back;
    fill_character_format(change.format, CFM_ALL | CFM_BACKCOLOR, back);
    // Filling the smaller CHARFORMATA with every mask bit gives CFM_ALL without CFM_PROTECTED and
    // CFM_LINK.
    EXPECT_EQ(back.dwMask, CFM_ALL & ~(CFM_PROTECTED | CFM_LINK));
    EXPECT_EQ(back.dwEffects, CFE_BOLD | CFE_AUTOCOLOR);
    EXPECT_STREQ(back.szFaceName, "Courier New");

    CHARFORMATA wrong_size = back;
    wrong_size.cbSize = sizeof back + 4;
    // A structure with an unknown cbSize is refused, giving an empty mask.
    EXPECT_EQ(character_format_from(wrong_size).mask, 0u);

    const TabStop right_dots{2835, TabKind::Right, TabLeader::Dots};
    // 2835 is 0x000B13, the low 24 bits of the entry. The top byte holds kind and leader, and
    // tab_from_entry gives back the same stop.
    EXPECT_EQ(static_cast<DWORD>(tab_entry(right_dots)), 0x12000B13u);
    EXPECT_EQ(tab_entry(right_dots) & 0x00FFFFFF, 2835);
    EXPECT_EQ(tab_from_entry(tab_entry(right_dots)), right_dots);

    PARAFORMAT2 paragraph{};
    paragraph.cbSize = sizeof paragraph;
    paragraph.dwMask = PFM_TABSTOPS | PFM_LINESPACING | PFM_ALIGNMENT;
    paragraph.wAlignment = PFA_JUSTIFY;
    // 40 tab stops are asked for but only 32 are kept, both when reading the structure and when
    // filling it back.
    paragraph.cTabCount = 40;
    paragraph.rgxTabs[0] = 1000;
    // Rule 4 reads dyLineSpacing, 300 here, as an exact line spacing.
    paragraph.bLineSpacingRule = 4;
    paragraph.dyLineSpacing = 300;
    const ParagraphFormatChange paragraph_change = paragraph_format_from(paragraph);
    EXPECT_EQ(paragraph_change.format.tabs.size(), 32u);
    EXPECT_EQ(paragraph_change.format.alignment, Alignment::Justify);
    EXPECT_EQ(paragraph_change.format.line_spacing_rule, LineSpacingRule::Exactly);
    PARAFORMAT2 filled{};
    filled.cbSize = sizeof filled;
    fill_paragraph_format(paragraph_change.format, paragraph_change.mask, filled);
    EXPECT_EQ(filled.cTabCount, 32);
    EXPECT_EQ(filled.bLineSpacingRule, 4);
    EXPECT_EQ(filled.dyLineSpacing, 300);
    EXPECT_EQ(filled.wAlignment, PFA_JUSTIFY);
}

TEST(DocumentQueriesTest, TellsSelectionTypes)
{
    // The picture sits at 1, between 'a' and 'b'. So 1 to 2 is the object alone, and 0 to -1
    // covers text, several characters and the object.
    RichTextDocument document = document_with(U"ab");
    document.set_selection(1, 1);
    document.insert_object(small_picture());
    document.set_selection(1, 1);
    EXPECT_EQ(document.selection_type(), SEL_EMPTY);
    document.set_selection(1, 2);
    EXPECT_EQ(document.selection_type(), SEL_OBJECT);
    document.set_selection(0, 1);
    EXPECT_EQ(document.selection_type(), SEL_TEXT);
    document.set_selection(0, -1);
    EXPECT_EQ(document.selection_type(), SEL_TEXT | SEL_MULTICHAR | SEL_OBJECT);
}

TEST(DocumentQueriesTest, StepsByWords)
{
    // 'geehrte' starts at 5, the double space is at 12 and 13, 'Frau' is at 14, the next name at
    // 19, the comma at 25, 'bitte' at 27, the paragraph end at 32 and 'neu' runs from 33 to 36.
    RichTextDocument document = document_with(U"Sehr geehrte  Frau M\u00FCller, bitte\rneu");
    struct Case {
        LONG position;
        LONG previous;
        LONG next;
        CHARRANGE word;
    };
    // A word runs on to the next word's start, trailing spaces included: at 7 the word is 5 to 14,
    // with both spaces in it. The comma starts a word of its own, and at 26, the space after it,
    // word_at gives just 26 to 27. The paragraph end is a one-character word.
    const Case cases[] = {
        {0, 0, 5, {0, 5}},
        {7, 5, 14, {5, 14}},
        {14, 5, 19, {14, 19}},
        {25, 19, 27, {25, 27}},
        {26, 25, 27, {26, 27}},
        {32, 27, 33, {32, 33}},
        {33, 32, 36, {33, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(document.previous_word_start(c.position), c.previous);
        EXPECT_EQ(document.next_word_start(c.position), c.next);
        EXPECT_EQ(document.word_at(c.position).cpMin, c.word.cpMin);
        EXPECT_EQ(document.word_at(c.position).cpMax, c.word.cpMax);
    }
    document.set_selection(18, 18);
    // Deleting the previous word from 18 removes 'Frau', 14 to 18, which leaves three spaces and
    // puts the caret at 14. Undo brings back all 36 characters.
    document.delete_previous_word();
    EXPECT_EQ(document.text(), U"Sehr geehrte   M\u00FCller, bitte\rneu");
    EXPECT_EQ(document.selection().cpMin, 14);
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(document.length(), 36);
}

} // namespace document_queries_test
} // namespace
