/*
 * Tests write_rtf: the exact header, colour table and per-run controls it emits, how characters
 * are escaped per charset, that "[Firma]" stays one unbroken span whatever edits produced it, and
 * how pictures are wrapped as hex. The remaining tests check that write, read and write again
 * gives the same content and byte-identical RTF, for the synthetic document and for forms other
 * programs write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"

namespace {
namespace rtf_writer_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

// Expected start of every document written in these tests: code page 1252, language 1031 and a
// single Arial font at index 0.
const std::string k_header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n";

std::string written(const RichTextDocument& document)
{
    return write_rtf(document.content(), document.default_format());
}

CharacterFormat with_bold(bool bold)
{
    CharacterFormat format;
    format.bold = bold;
    return format;
}

} // namespace

TEST(RtfWriterTest, WritesTheControlsForm)
{
    RichTextDocument document;
    CharacterFormat twelve_points;
    twelve_points.height = 240;
    // Height is in twips: 240 twips is 12 points, which RTF writes in half-points as \fs24.
    document.set_default_format(twelve_points, CFM_SIZE);
    document.replace_selection(U"Sehr geehrte Frau M\u00FCller,\r[Firma] \u0142", UndoMode::Undoable);
    document.set_selection(0, -1);
    ParagraphFormat indents;
    indents.start_indent = 1134;
    indents.right_indent = 566;
    document.set_paragraph_format(indents, PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET);
    // "Sehr geehrte Frau Müller," is 25 characters, so position 26 is just past its \r, in the
    // second paragraph; 26 to 33 is then exactly "[Firma]".
    document.set_selection(26, 26);
    ParagraphFormat right;
    right.alignment = Alignment::Right;
    document.set_paragraph_format(right, PFM_ALIGNMENT);
    document.set_selection(26, 33);
    CharacterFormat firma;
    firma.bold = true;
    firma.colour = RGB(210, 0, 0);
    document.set_character_format(firma, CFM_BOLD | CFM_COLOR, FormatTarget::Selection);

    EXPECT_EQ(written(document),
              k_header +
                  "{\\colortbl ;\\red210\\green0\\blue0;}\r\n"
                  "\\viewkind4\\uc1\\pard\\li1134\\ri566\\f0\\fs24\\cf0 Sehr geehrte Frau M\\'fcller,\\par\r\n"
                  "\\pard\\li1134\\ri566\\qr\\f0\\fs24\\cf1\\b [Firma]\\f0\\fs24\\cf0\\b0  \\u322?\\par\r\n"
                  "}\r\n");
}

TEST(RtfWriterTest, EmptyDocumentIsOneParagraphAndReadsBackEmpty)
{
    const RichTextDocument document;
    const std::string rtf = written(document);
    // Even an empty document writes one \par with the default \fs20; reading it back must give
    // length 0 and must write the same bytes again.
    EXPECT_EQ(rtf, k_header + "\\viewkind4\\uc1\\pard\\f0\\fs20\\cf0\\par\r\n}\r\n");
    RichTextDocument again;
    again.replace_all(read_rtf(rtf, again.default_format()));
    EXPECT_EQ(again.length(), 0);
    EXPECT_EQ(written(again), rtf);
}

TEST(RtfWriterTest, EscapesCharacters)
{
    struct Case {
        std::u32string text;
        BYTE charset;
        std::string expected;
    };
    const Case cases[] = {
        {U"\u00E9", 0, " \\'e9\\par"},
        {U"\u20AC\u201E", 0, " \\'80\\'84\\par"},
        {U"\u0142", 0, " \\u322?\\par"},
        {U"\u0142", 238, " \\'b3\\par"},
        {U"\U0001F600", 0, " \\u-10179?\\u-8704?\\par"},
        {U"a\\b{c}", 0, " a\\\\b\\{c\\}\\par"},
        {U"a\tb\u000Bc\u000Cd\u2011e", 0, " a\\tab b\\line c\\page d\\_e\\par"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        RichTextDocument document = document_with(c.text);
        CharacterFormat format;
        format.charset = c.charset;
        document.set_character_format(format, CFM_CHARSET, FormatTarget::All);
        const std::string rtf = written(document);
        EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
        EXPECT_EQ(read_rtf(rtf, CharacterFormat{}).text(), c.text);
    }
}

TEST(RtfWriterTest, StartsEveryRunWithFontSizeAndColourAndBreaksLinesOnlyAfterPar)
{
    RichTextDocument document = document_with(U"one two three four\rfive");
    document.set_selection(4, 7);
    document.set_character_format(with_bold(true), CFM_BOLD, FormatTarget::Selection);
    document.set_selection(8, 13);
    CharacterFormat italic;
    italic.italic = true;
    document.set_character_format(italic, CFM_ITALIC, FormatTarget::Selection);
    const std::string rtf = written(document);
    // Runs are "one ", bold "two" (4 to 7), " ", italic "three" (8 to 13) and " four"; effects end
    // with \b0 or \i0 at the next run's start.
    EXPECT_NE(rtf.find("\\f0\\fs20\\cf0 one \\f0\\fs20\\cf0\\b two\\f0\\fs20\\cf0\\b0  \\f0\\fs20\\cf0\\i three"
                       "\\f0\\fs20\\cf0\\i0  four\\par\r\n\\f0\\fs20\\cf0 five\\par\r\n}\r\n"),
              std::string::npos)
        << rtf;
    // Every output line must end with \par or a closing brace.
    std::size_t line_end = rtf.find("\r\n");
    for (int line = 0; line_end != std::string::npos; ++line) {
        const std::string_view before = std::string_view(rtf).substr(0, line_end);
        EXPECT_TRUE(before.ends_with("\\par") || before.ends_with("}")) << "line " << line;
        line_end = rtf.find("\r\n", line_end + 2);
    }
}

TEST(RtfWriterTest, KeepsPlaceholdersContiguous)
{
    const auto type = [](RichTextDocument& document, std::u32string_view text) {
        for (const char32_t c : text)
            document.type_character(c);
    };
    struct Script {
        const char* name;
        std::function<void(RichTextDocument&)> run;
    };
    // Each script builds "Sehr [Firma] x" by a different editing path; the output must contain
    // "[Firma]" unbroken, and a reopened copy must write the same bytes.
    const Script scripts[] = {
        {"typed in one go", [&](RichTextDocument& d) { type(d, U"Sehr [Firma] x"); }},
        {"caret moved away and back",
         [&](RichTextDocument& d) {
             type(d, U"Sehr [Fir");
             d.set_selection(0, 0);
             d.set_selection(9, 9);
             type(d, U"ma] x");
         }},
        {"undo in between",
         [&](RichTextDocument& d) {
             type(d, U"Sehr [Fir");
             d.set_selection(0, 0);
             type(d, U"Q");
             d.undo();
             d.set_selection(9, 9);
             type(d, U"ma] x");
         }},
        {"after a bold run",
         [&](RichTextDocument& d) {
             type(d, U"Sehr ");
             d.set_selection(0, 5);
             d.set_character_format(with_bold(true), CFM_BOLD, FormatTarget::Selection);
             d.set_selection(5, 5);
             d.set_character_format(with_bold(false), CFM_BOLD, FormatTarget::Selection);
             type(d, U"[Firma] x");
         }},
        {"bold toggled on and off over it",
         [&](RichTextDocument& d) {
             type(d, U"Sehr [Firma] x");
             d.set_selection(7, 9);
             d.set_character_format(with_bold(true), CFM_BOLD, FormatTarget::Selection);
             // Positions 7 to 9 are "ir"; bold on and then off there must not leave a run boundary
             // in the written word.
             d.set_character_format(with_bold(false), CFM_BOLD, FormatTarget::Selection);
         }},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        RichTextDocument document;
        script.run(document);
        const std::string rtf = written(document);
        EXPECT_NE(rtf.find("[Firma]"), std::string::npos) << rtf;
        RichTextDocument reopened;
        reopened.replace_all(read_rtf(rtf, reopened.default_format()));
        EXPECT_EQ(written(reopened), rtf);
    }
}

TEST(RtfWriterTest, WritesPicturesInTheirForm)
{
    // 16 hex digits of PNG signature, 120 'a' digits and "0102": 140 digits, split after 40 in the
    // source.
    const std::string png_hex = std::string("89504e470d0a1a0a") + std::string(120, 'a') + "0102";
    const std::string source = "{\\rtf1{\\pict\\picscalex50\\picscaley50\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30 " +
                               png_hex.substr(0, 40) + "\r\n" + png_hex.substr(40) + "}}";
    const std::string png_rtf = write_rtf(read_rtf(source, CharacterFormat{}), CharacterFormat{});
    // The writer puts \picscalex and \picscaley after the size and goal controls and writes 128
    // hex digits per line, so the 140 digits become lines of 128 and 12.
    EXPECT_NE(png_rtf.find("{\\pict\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30\\picscalex50\\picscaley50\r\n" +
                           png_hex.substr(0, 128) + "\r\n" + png_hex.substr(128) + "}"),
              std::string::npos)
        << png_rtf;

    // A 2×1 24-bit DIB has 6 pixel bytes padded to 8 per row (\wbmwidthbytes8); its hex starts
    // with the 40-byte header, 28000000 being 40 little-endian, then width 2, height 1, one plane
    // and 0x18 = 24 bits.
    const std::optional<Picture> dib = make_dib_picture(2, 1, std::string("\x01\x02\x03\x04\x05\x06\0\0", 8), 30, 15);
    ASSERT_TRUE(dib);
    RichTextDocument document;
    document.insert_object(std::make_shared<EmbeddedObject>(EmbeddedObject{*dib, {}}));
    EXPECT_NE(written(document).find("{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8\\picw2\\pich1"
                                     "\\picwgoal30\\pichgoal15\r\n28000000020000000100000001001800000000000800000000"
                                     "000000000000000000000000000000010203040506000"
                                     "0}"),
              std::string::npos)
        << written(document);
    EXPECT_FALSE(make_dib_picture(2, 1, "short", 30, 15));
    EXPECT_FALSE(make_dib_picture(20000, 20000, "", 30, 15));
}

TEST(RtfWriterTest, SyntheticDocumentWithEveryAttributeRoundTrips)
{
    const std::string source = synthetic_rtf();
    const DocumentContent first = read_rtf(source, CharacterFormat{});
    ASSERT_EQ(first.paragraphs.size(), 3u);
    const std::string rtf = write_rtf(first, CharacterFormat{});
    const DocumentContent second = read_rtf(rtf, CharacterFormat{});
    EXPECT_TRUE(second.same_content(first)) << rtf;
    EXPECT_EQ(write_rtf(second, CharacterFormat{}), rtf);
}

TEST(RtfWriterTest, ParagraphEffectsAndTableRowsSurviveWriteReadWrite)
{
    // Sources in the forms other programs write; what we write of them must read back to itself.
    const char* const sources[] = {
        R"({\rtf1\pard\keepn\keep Heading\par\pard\pagebb New page\par\pard Body\par})",
        R"({\rtf1\trowd\trgaph108\trleft-108\cellx2000\cellx5000\cellx9000)"
        R"(\pard\intbl\qc one\cell\pard\intbl\qr two\cell three\cell\row\pard after\par})",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        const DocumentContent first = read_rtf(source, CharacterFormat{});
        const std::string rtf = write_rtf(first, CharacterFormat{});
        const DocumentContent second = read_rtf(rtf, CharacterFormat{});
        EXPECT_TRUE(second.same_content(first)) << rtf;
        EXPECT_EQ(write_rtf(second, CharacterFormat{}), rtf);
    }
    const std::string effects = write_rtf(read_rtf(sources[0], CharacterFormat{}), CharacterFormat{});
    EXPECT_NE(effects.find("\\pard\\keep\\keepn\\f0"), std::string::npos) << effects;
    EXPECT_NE(effects.find("\\pard\\pagebb\\f0"), std::string::npos) << effects;
    const std::string row = write_rtf(read_rtf(sources[1], CharacterFormat{}), CharacterFormat{});
    // The table row is flattened into one paragraph with right tabs at 4892 and 8892, each 108
    // less than \cellx5000 and \cellx9000, and no \cell remains.
    EXPECT_NE(row.find("\\pard\\tqr\\tx4892\\tqr\\tx8892\\f0"), std::string::npos) << row;
    EXPECT_EQ(row.find("\\cell"), std::string::npos) << row;
}

} // namespace rtf_writer_test
} // namespace
