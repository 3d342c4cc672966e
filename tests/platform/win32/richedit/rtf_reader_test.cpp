/*
 * Checks the RTF reader by parsing literal RTF strings and comparing the resulting text,
 * paragraphs, runs, formats, pictures and embedded objects with expected values. Most tests build
 * a table of named cases and loop over it, labelling each failure with SCOPED_TRACE. Some tests
 * write the parsed content back with write_rtf and read it again to check that a round trip keeps
 * the same text. The charset test takes its expected code points from an external oracle script
 * and compares them with the reader's output, one sequence per line. The tests share no state
 * beyond the read helper and hex_byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/oracle.h"

namespace {
namespace rtf_reader_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

// Every test parses against a default-constructed base format, so results depend only on the RTF
// input.
DocumentContent read(std::string_view rtf)
{
    return read_rtf(rtf, CharacterFormat{});
}

// Lowercase digits, indexed 0 to 15 by one nibble.
const char* hex_digits = "0123456789abcdef";

// Gives two lowercase hex digits of the low eight bits. For example, 0xA4 gives "a4", and because
// of the masking 0x1A4 also gives "a4".
std::string hex_byte(unsigned value)
{
    return std::string{hex_digits[(value >> 4) & 15], hex_digits[value & 15]};
}

} // namespace

TEST(RtfReaderTest, ReadsStructureAndEscapesAsText)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::u32string expected;
    };
    const Case cases[] = {
        {"unknown starred destination", R"({\rtf1 a{\*\foo hidden}b})", U"ab"},
        {"unknown plain destination", R"({\rtf1 a{\foo shown}b})", U"ashownb"},
        {"skipped tables", R"({\rtf1{\info{\title T}}{\stylesheet{\s1 Heading;}}{\header H}{\*\shpinst S}x})", U"x"},
        {"bin skips exactly", "{\\rtf1 a{\\*\\foo\\bin2 }}}b}", U"ab"},
        {"bin past the end", "{\\rtf1 a\\par{\\*\\foo\\bin1000 xyz", U"a"},
        {"uc2 skips two units", R"({\rtf1\uc2 \u8364 XYz\u8364\'80\'80z})", U"\u20ACz\u20ACz"},
        {"uc is group scoped", R"({\rtf1{\uc2 \u8364 ab}\u8364 cd})", U"\u20AC\u20ACd"},
        {"negative u", R"({\rtf1\u-3913?\u-4064?})", U"\uF0B7\uF020"},
        {"surrogate pair", R"({\rtf1\uc0 \u55357\uc1 \u56832\'3f.})", U"\U0001F600."},
        {"truncated hex", "{\\rtf1 a\\'4}b", U"a4"},
        {"missing closing braces", R"({\rtf1{\b bold)", U"bold"},
        {"bytes after the end", std::string("{\\rtf1 a}\r\n\0garbage{x}", 21), U"a"},
        {"special characters",
         R"({\rtf1 a\~b\-c\_d\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\{\}\\})",
         U"a\u00A0b\u00ADc\u2011d\u2014\u2013\u2022\u2018\u2019\u201C\u201D{}\\"},
        {"breaks and tabs", R"({\rtf1 a\tab b\line c\page d\par e\sect f})", U"a\tb\u000Bc\u000Cd\re\rf"},
        {"last par is the final mark", R"({\rtf1 a\par})", U"a"},
        {"an empty paragraph stays", R"({\rtf1 a\par\par})", U"a\r"},
        {"field result without instruction",
         R"({\rtf1 x{\field{\*\fldinst INCLUDEPICTURE "f.png"}{\fldrslt Result}}y})", U"xResulty"},
        {"list labels are text", R"({\rtf1{\listtext 1.\tab}Punkt\par{\pntext -}Zwei})", U"1.\tPunkt\r-Zwei"},
        {"table row as tabs", R"({\rtf1\trowd\cellx1\cellx2\cellx3\pard\intbl A\par B\cell\cell C\cell\row after})",
         U"A\t\tC\u000BB\rafter"},
        {"overlong word ignored", "{\\rtf1 a\\" + std::string(40, 'x') + " b}", U"ab"},
        {"huge parameter", R"({\rtf1\fs99999999999999999999999 a\li-99999999999999 b})", U"ab"},
        {"fallback picture only", R"({\rtf1 a{\*\shppict{\pict\pngblip 00}}{\nonshppict{\pict\wmetafile8 00}}b})",
         U"a\uFFFCb"},
        {"plain text", "Zeile 1\r\nZeile 2\nZ\xFCile\t3\rEnde", U"Zeile 1\rZeile 2\rZ\u00FCile\t3\rEnde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing as UTF-8 makes gtest print readable strings when the check fails.
        EXPECT_EQ(to_utf8(read(c.rtf).text()), to_utf8(c.expected));
    }
}

TEST(RtfReaderTest, BreaksInsideCellsPutTheirLinesBelowTheRowInTheirColumns)
{
    // Three columns; a row's first line holds every cell's first line, each further line of a
    // cell follows below after as many tabs as the cell's number.
    const std::string row = R"({\rtf1\trowd\cellx2000\cellx4000\cellx6000\pard\intbl )";
    // A row of many cells whose last one has a break; a row has 32 stops at most, so the 33rd
    // cell is the last with a column.
    auto last_of = [](int cells) {
        // Builds a row with `cells` boundaries 300 apart, `cells` minus one empty cells and a last
        // cell holding x\line y. With 33 cells this gives 32 tabs before x and again before y.
        // With 34 cells the break becomes a blank after 33 tabs.
        std::string rtf = R"({\rtf1\trowd)";
        for (int cell = 1; cell <= cells; ++cell)
            rtf += "\\cellx" + std::to_string(cell * 300);
        rtf += "\\pard\\intbl ";
        for (int cell = 1; cell < cells; ++cell)
            rtf += "\\cell ";
        return rtf + R"(x\line y\cell\row})";
    };
    struct Case {
        const char* name;
        std::string rtf;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a soft break in the first cell", row + R"(A1\line A2\cell B\cell C\cell\row})", U"A1\tB\tC\u000BA2"},
        {"paragraphs in a middle cell", row + R"(A\cell\pard\intbl B1\par\pard\intbl B2\par\pard\intbl B3\cell C\cell\row})",
         U"A\tB1\tC\u000B\tB2\u000B\tB3"},
        {"cells of different heights", row + R"(A1\line A2\cell B1\line B2\line B3\cell C\cell\row})",
         U"A1\tB1\tC\u000BA2\tB2\u000B\tB3"},
        {"a cell that starts with a break", row + R"(A\cell\line B2\cell C\cell\row})", U"A\t\tC\u000B\tB2"},
        {"a break in the last cell", row + R"(A\cell B\cell C1\line C2\cell\row after})", U"A\tB\tC1\u000B\t\tC2\rafter"},
        {"a row the file leaves open", row + R"(A\cell B1\line B2})", U"A\tB1\u000B\tB2"},
        {"the last cell with a column", last_of(33), std::u32string(32, U'\t') + U"x\u000B" + std::u32string(32, U'\t') + U"y"},
        {"a cell past the columns keeps a blank", last_of(34), std::u32string(33, U'\t') + U"x y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentContent content = read(c.rtf);
        EXPECT_EQ(to_utf8(content.text()), to_utf8(c.expected));
        // Written back, the row is a paragraph of tabbed lines with the same text.
        const std::string written = write_rtf(content, CharacterFormat{});
        EXPECT_EQ(to_utf8(read(written).text()), to_utf8(c.expected));
        EXPECT_EQ(written.find("\\cell"), std::string::npos);
    }
    // A further line keeps its own format.
    const DocumentContent bold = read(row + R"(A\cell{\b B1\line B2}\cell\row})");
    // B2 sits on a further line of the same paragraph but must keep the bold of its group, while
    // position 0 (A) stays plain.
    const Paragraph& paragraph = bold.paragraphs[0];
    EXPECT_TRUE(paragraph.format_at(paragraph.text.find(U"B2")).bold);
    EXPECT_FALSE(paragraph.format_at(0).bold);
}

TEST(RtfReaderTest, SurvivesDeepNesting)
{
    // 100000 nested groups; the test expects only a and c in the text, with the deeply nested b
    // absent.
    const std::string rtf = "{\\rtf1 a" + std::string(100000, '{') + "b" + std::string(100000, '}') + "c}";
    EXPECT_EQ(to_utf8(read(rtf).text()), "ac");
    // Input that ends with 100000 unclosed groups must still give the text before them.
    EXPECT_EQ(to_utf8(read("{\\rtf1 a" + std::string(100000, '{')).text()), "a");
}

TEST(RtfReaderTest, DecodesCharsetsLikePythonCodecs)
{
    struct Case {
        int charset;
        const char* codec;
        bool double_byte;
    };
    // Each charset number is paired with the codec the oracle uses; the double_byte flag selects
    // lead/trail pairs instead of single bytes.
    const Case cases[] = {
        {0, "cp1252", false},    {238, "cp1250", false}, {204, "cp1251", false}, {161, "cp1253", false},
        {162, "cp1254", false},  {186, "cp1257", false}, {128, "cp932", true},   {129, "cp949", true},
        {134, "gbk", true},      {136, "cp950", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        std::vector<std::string> sequences;
        if (c.double_byte) {
            // Seven lead bytes times trail bytes 0x40, 0x47, … up to 0xFD (28 values) gives 196
            // two-byte sequences. The single-byte branch gives 128 sequences, 0x80 to 0xFF.
            for (const unsigned lead : {0x81u, 0x88u, 0x8Fu, 0xA4u, 0xB0u, 0xC9u, 0xE0u})
                for (unsigned trail = 0x40; trail < 0xFF; trail += 7)
                    sequences.push_back(hex_byte(lead) + hex_byte(trail));
        } else {
            for (unsigned value = 0x80; value < 0x100; ++value)
                sequences.push_back(hex_byte(value));
        }
        // A font table entry with the case's \fcharset, selected by \f0, so every \' escape is
        // decoded under that charset.
        std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset" + std::to_string(c.charset) + " F;}}\\f0 ";
        std::string input;
        for (const std::string& sequence : sequences) {
            for (std::size_t i = 0; i < sequence.size(); i += 2)
                rtf += "\\'" + sequence.substr(i, 2);
            // Each sequence ends its own paragraph, so paragraph i lines up with oracle line i.
            rtf += "\\par ";
            input += sequence + "\n";
        }
        rtf += "}";
        const DocumentContent content = read(rtf);
        // The oracle is given the codec name and one hex sequence per line, and returns one line
        // per input. The size assertion guards the indexing below.
        const std::vector<std::string> expected = test_support::oracle_lines("decode_code_page.py", {c.codec}, input);
        ASSERT_EQ(expected.size(), sequences.size());
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            // "-" marks a sequence the oracle does not map to a result; it is skipped.
            if (expected[i] == "-")
                continue;
            const std::u32string& text = content.paragraphs[i].text;
            SCOPED_TRACE(sequences[i]);
            // Every mapped sequence, one or two bytes, must decode to exactly one character.
            ASSERT_EQ(text.size(), 1u);
            // Oracle lines are hex code points, parsed in base 16.
            EXPECT_EQ(std::stoul(expected[i], nullptr, 16), static_cast<unsigned long>(text[0]));
        }
    }
}

TEST(RtfReaderTest, DecodesDocumentAndSymbolCodePages)
{
    // \ansicpg sets the document code page used for \' bytes when no font charset applies.
    EXPECT_EQ(read(R"({\rtf1\ansi\ansicpg1251 \'c0})").text(), U"\u0410");
    EXPECT_EQ(read(R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 \'b7})").text(), U"\uF0B7");
    // The same byte \'b3 decodes differently under \f1 and \f0, so decoding follows the charset of
    // the current font.
    EXPECT_EQ(read(R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;}}\f1 \'b3\f0 \'b3})").text(),
              U"\u0142\u00B3");
}

TEST(RtfReaderTest, ReadsCharacterFormats)
{
    const DocumentContent content = read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\froman\\fprq2\\fcharset238 "
        "Times New Roman;}}{\\colortbl ;\\red210\\green0\\blue0;\\red255\\green255\\blue0;}"
        "plain {\\b\\i\\ul\\strike\\fs28\\cf1 all}{\\f1\\super\\highlight2 sup}{\\up6\\v hid}{\\cf0 auto}}");
    ASSERT_EQ(content.paragraphs.size(), 1u);
    const auto& runs = content.paragraphs[0].runs;
    // Five runs, one per group plus the leading plain text: plain, all, sup, hid and auto.
    ASSERT_EQ(runs.size(), 5u);
    CharacterFormat plain;
    // With no \fs, runs are expected to get height 240.
    plain.height = 240;
    EXPECT_EQ(runs[0].format, plain);
    CharacterFormat all = plain;
    all.bold = all.italic = all.underline = all.strikeout = true;
    all.height = 280;
    all.colour = RGB(210, 0, 0);
    EXPECT_EQ(runs[1].format, all);
    CharacterFormat sup = plain;
    sup.face = "Times New Roman";
    sup.pitch_and_family = 0x12;
    sup.charset = 238;
    sup.vertical = VerticalPosition::Superscript;
    sup.highlight = RGB(255, 255, 0);
    EXPECT_EQ(runs[2].format, sup);
    CharacterFormat hidden = plain;
    hidden.y_offset = 60;
    hidden.hidden = true;
    EXPECT_EQ(runs[3].format, hidden);
    EXPECT_EQ(runs[3].length, 3u);
    EXPECT_EQ(runs[4].length, 4u);
    // \cf0 leaves the colour unset rather than giving it a table colour.
    EXPECT_FALSE(runs[4].format.colour);
}

TEST(RtfReaderTest, ReadsParagraphFormats)
{
    const DocumentContent content = read(
        R"({\rtf1\pard\li1134\ri566\fi-567\qj\tqr\tldot\tx9000\tx2835\tqdec\tx5000\sb120\sa240\sl-300\slmult0 one\par)"
        R"(\pard\qc\sl360\slmult1 two\par\pard three})");
    ASSERT_EQ(content.paragraphs.size(), 3u);
    const ParagraphFormat& first = content.paragraphs[0].format;
    // \li1134 with \fi-567: the start indent is 1134 - 567 = 567, and the offset holds 567 as a
    // positive value.
    EXPECT_EQ(first.start_indent, 1134 - 567);
    EXPECT_EQ(first.offset, 567);
    EXPECT_EQ(first.right_indent, 566);
    EXPECT_EQ(first.alignment, Alignment::Justify);
    // Tab stops are expected sorted by position. \tqr\tldot apply to \tx9000 and \tqdec applies to
    // \tx5000, while the plain \tx2835 is Left.
    const std::vector<TabStop> tabs = {{2835, TabKind::Left, TabLeader::None},
                                       {5000, TabKind::Decimal, TabLeader::None},
                                       {9000, TabKind::Right, TabLeader::Dots}};
    EXPECT_EQ(first.tabs, tabs);
    EXPECT_EQ(first.space_before, 120);
    EXPECT_EQ(first.space_after, 240);
    // \sl-300 with \slmult0 gives Exactly with 300, the negative sign dropped.
    EXPECT_EQ(first.line_spacing_rule, LineSpacingRule::Exactly);
    EXPECT_EQ(first.line_spacing, 300);
    EXPECT_EQ(content.paragraphs[1].format.alignment, Alignment::Center);
    EXPECT_EQ(content.paragraphs[1].format.line_spacing_rule, LineSpacingRule::Multiple);
    // \pard with nothing after it resets the third paragraph to the default format.
    EXPECT_EQ(content.paragraphs[2].format, ParagraphFormat{});
}

TEST(RtfReaderTest, KeepsPicturesAndObjects)
{
    const DocumentContent content = read(
        "{\\rtf1 {\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1500\\pichgoal750\\picscalex50\\picscaley60 "
        "0102\r\n03}{\\pict\\pngblip\\bin3 \x89PN}"
        "{\\object\\objemb\\objw600\\objh300{\\*\\objdata 01050000}{\\result{\\pict\\dibitmap0 ff}}}}");
    ASSERT_EQ(content.paragraphs[0].runs.size(), 3u);
    const Picture& metafile = content.paragraphs[0].runs[0].object->picture;
    EXPECT_EQ(metafile.form, PictureForm::Wmetafile);
    EXPECT_EQ(metafile.form_words, "\\wmetafile8");
    // The hex data spans a CRLF ("0102\r\n03") and must come out as three bytes, with the line
    // break ignored.
    EXPECT_EQ(metafile.data, std::string("\x01\x02\x03"));
    EXPECT_EQ(metafile.goal_width, 1500);
    EXPECT_EQ(metafile.scale_y, 60);
    // \bin3 takes the next three raw bytes as picture data, not hex.
    EXPECT_EQ(content.paragraphs[0].runs[1].object->picture.data, "\x89PN");
    const EmbeddedObject& object = *content.paragraphs[0].runs[2].object;
    EXPECT_EQ(object.kept_group,
              "{\\object\\objemb\\objw600\\objh300{\\*\\objdata 01050000}{\\result{\\pict\\dibitmap0 ff}}}");
    EXPECT_EQ(object.picture.data, "\xff");
}

TEST(RtfReaderTest, KeptGroupsRoundTripUnchanged)
{
    // Text before the picture or object word in its group is ordinary text; keeping it inside the
    // group as well would double it at every save. What the kept group holds must not change the
    // document around it either, or the text after it reads differently once written back.
    struct Case {
        std::string source;
        std::string kept;
    };
    // The three sources are: text before \object, a control byte before \pict, and destination
    // words inside the object group followed by a byte after it.
    for (const Case& c : {Case{"{\\rtf1{e\\object}}", "{\\object}"}, Case{"{\\rtf1{\x01\\pict}}", "{\\pict}"},
                          Case{"{\\rtf1{\\object\\fonttbl\\f}\xff}", "{\\object\\fonttbl\\f}"}}) {
        const DocumentContent content = read(c.source);
        const std::vector<platform::richedit::Run>& runs = content.paragraphs[0].runs;
        const auto object = std::find_if(runs.begin(), runs.end(), [](const platform::richedit::Run& run) { return run.object; });
        ASSERT_NE(object, runs.end()) << c.source;
        EXPECT_EQ(object->object->kept_group, c.kept);
        const std::string written = write_rtf(content, CharacterFormat{});
        const DocumentContent again = read_rtf(written, CharacterFormat{});
        // Content read back must equal the first read.
        EXPECT_TRUE(again.same_content(content)) << written;
        // A second write must match the first byte for byte, so the output stays stable over
        // repeated saves.
        EXPECT_EQ(write_rtf(again, CharacterFormat{}), written);
    }
}

} // namespace rtf_reader_test
} // namespace
