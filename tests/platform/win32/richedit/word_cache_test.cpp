#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/richedit/paragraph_layout.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/word_cache.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"

namespace {
namespace word_cache_test {
namespace {

using platform::richedit::Alignment;
using platform::richedit::CharacterFormat;
using platform::richedit::LineBox;
using platform::richedit::Paragraph;
using platform::richedit::ParagraphLayout;
using platform::richedit::WordCache;

const std::u32string k_text = U"Die Rechnung vom 12. März über 1.250,00 € ist seit dem 1. April fällig; bitte überweisen Sie "
                              U"den Betrag — abzüglich 2 % Skonto — auf das angegebene Konto.  Mit freundlichen Grüßen ";

CharacterFormat format(const char* face, LONG height, bool bold = false, bool italic = false, bool underline = false,
                       bool strikeout = false)
{
    CharacterFormat result;
    result.face = face;
    result.height = height;
    result.bold = bold;
    result.italic = italic;
    result.underline = underline;
    result.strikeout = strikeout;
    return result;
}

/// The text cut into runs of `size` characters that take the formats in turn.
Paragraph alternating(const std::u32string& text, const std::vector<CharacterFormat>& formats, std::size_t size)
{
    Paragraph paragraph;
    for (std::size_t first = 0, i = 0; first < text.size(); first += size, ++i)
        paragraph.append(std::u32string_view(text).substr(first, size), formats[i % formats.size()]);
    return paragraph;
}

Paragraph plain(const std::u32string& text, const CharacterFormat& character_format)
{
    return alternating(text, {character_format}, text.size());
}

/// Lays the paragraph out without and with the cache at each width and expects the same lines,
/// and the same caret positions from the layout a measured paragraph makes when first asked.
void expect_same_lines(const Paragraph& paragraph, WordCache& words, const std::string& name)
{
    for (LONG width = 900; width <= 9000; width += 437) {
        SCOPED_TRACE(name + " at " + std::to_string(width));
        const ParagraphLayout engine(paragraph, width);
        const ParagraphLayout cached(paragraph, width, &words);
        const std::vector<LineBox>& expected = engine.lines();
        const std::vector<LineBox>& found = cached.lines();
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(found[i].first, expected[i].first) << "line " << i;
            EXPECT_EQ(found[i].end, expected[i].end) << "line " << i;
            EXPECT_EQ(found[i].x, expected[i].x) << "line " << i;
            EXPECT_EQ(found[i].height, expected[i].height) << "line " << i;
            EXPECT_EQ(found[i].baseline, expected[i].baseline) << "line " << i;
            EXPECT_EQ(found[i].page_break, expected[i].page_break) << "line " << i;
        }
        for (std::size_t offset = 0; offset <= paragraph.text.size(); offset += 7)
            EXPECT_EQ(cached.x_at(offset), engine.x_at(offset)) << "offset " << offset;
    }
}

TEST(WordCacheTest, ParagraphsMeasuredFromCachedWordsBreakAsTheTextEngineBreaksThem)
{
    // One cache for all cases, as a document keeps one: a word met in one face, size or effect
    // must not answer for another.
    WordCache words;
    const CharacterFormat sans = format("Arial", 220);
    Paragraph indented = plain(k_text, sans);
    indented.format.start_indent = 700;
    Paragraph hanging = plain(k_text, sans);
    hanging.format.start_indent = 1200;
    hanging.format.offset = -900;
    hanging.format.right_indent = 400;
    Paragraph justified = plain(k_text, format("Times New Roman", 240));
    justified.format.alignment = Alignment::Justify;
    Paragraph exactly = plain(k_text, format("Courier New", 200));
    exactly.format.line_spacing_rule = platform::richedit::LineSpacingRule::Exactly;
    exactly.format.line_spacing = 300;
    // A list item's number before a tab to its hanging indent, then tabs to explicit and default
    // stops, two in a row, and tabs that wrap.
    const std::u32string tabbed = U"1.\tDie Rechnung\tvom 12. März\t\tüber 1.250,00 €\tist fällig; bitte überweisen Sie "
                                  U"den Betrag\tauf das angegebene Konto.\tMit freundlichen Grüßen\t";
    Paragraph left_tabs = plain(tabbed, sans);
    left_tabs.format.start_indent = 1000;
    left_tabs.format.offset = -1000;
    left_tabs.format.tabs = {{1000}, {2500}, {2600}, {5100}};
    Paragraph one_stop = plain(tabbed, format("Times New Roman", 260));
    one_stop.format.tabs = {{1300}};
    Paragraph right_stop = plain(tabbed, sans);
    right_stop.format.tabs = {{1000}, {4000, platform::richedit::TabKind::Right}};
    Paragraph leader = plain(tabbed, sans);
    leader.format.tabs = {{3000, platform::richedit::TabKind::Left, platform::richedit::TabLeader::Dots}};
    Paragraph right = plain(k_text, sans);
    right.format.alignment = Alignment::Right;
    Paragraph centred = plain(k_text, sans);
    centred.format.alignment = Alignment::Center;
    Paragraph right_hanging = hanging;
    right_hanging.format.alignment = Alignment::Right;
    Paragraph right_indented = indented;
    right_indented.format.alignment = Alignment::Right;
    Paragraph centred_indented = indented;
    centred_indented.format.alignment = Alignment::Center;

    const struct {
        const char* name;
        Paragraph paragraph;
    } cases[] = {
        {"sans", plain(k_text, sans)},
        {"the same words bold", plain(k_text, format("Arial", 220, true))},
        {"italic", plain(k_text, format("Arial", 220, false, true))},
        {"underlined and struck", plain(k_text, format("Arial", 220, false, false, true, true))},
        {"larger", plain(k_text, format("Arial", 320))},
        {"serif", plain(k_text, format("Times New Roman", 220))},
        {"an unknown face", plain(k_text, format("No Such Face", 220))},
        // Runs change within words and between them, so that one word is measured in two faces
        // and a line is as tall as its tallest run.
        {"faces by turns", alternating(k_text, {sans, format("Times New Roman", 300, true), format("Courier New", 160)}, 5)},
        // Whether a line may break after spaces depends on the characters either side of them.
        {"punctuation by spaces",
         plain(U"Er sagte: « Ja » , ( siehe oben ) und „ so “ ; 5 % von 1 000 € – also - 50 ! Ende / Anfang ... "
               U"\"Zitat\" [ 1 ] { x } ? ¿ Qué ? 3 x 4 = 12 + 1 ' a ' # 7 @ b • c — d",
               sans)},
        // A list item's text set in by spaces, and spaces wider than a line.
        {"spaces that start it", plain(U"    • " + k_text, sans)},
        {"spaces alone", plain(U"      ", sans)},
        {"spaces wider than a line", plain(std::u32string(80, U' ') + k_text, sans)},
        {"pairs that kern", plain(U"AV AVA Ta To Ty Yo LT P. F, W. AWAY VAT Tw Te ", format("Times New Roman", 480))},
        {"indented", indented},
        {"hanging", hanging},
        {"justified", justified},
        {"exact spacing", exactly},
        {"left tabs", left_tabs},
        {"one stop", one_stop},
        {"right", right},
        {"right and hanging", right_hanging},
        {"right and indented", right_indented},
        {"centred", centred},
        {"centred and indented", centred_indented},
        {"default stops", plain(tabbed, format("Arial", 180, false, true))},
        // Left to the text engine: a word wider than a line, breaks, a soft hyphen, joining and
        // right-to-left scripts, stops that align otherwise or carry leaders.
        {"a word wider than a line", plain(U"Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichen ist lang", sans)},
        {"tabs and breaks", plain(U"Menge\tPreis\v1 Stück\t2,50 €\fSumme", sans)},
        {"soft hyphen", plain(U"Versicherungs\u00adgesellschaft Versicherungs\u00adgesellschaft", sans)},
        {"joining script", plain(U"مرحبا بالعالم مرحبا بالعالم مرحبا بالعالم", sans)},
        {"a right stop", right_stop},
        {"a leader", leader},
    };
    for (const auto& test : cases)
        expect_same_lines(test.paragraph, words, test.name);
}

TEST(WordCacheTest, EveryParagraphOfTheCorpusKeepsItsLines)
{
    // The corpus holds documents of other programs in their own faces, sizes and effects; each
    // paragraph at a letter's and at a narrow column's width.
    for (const std::string& name : richedit_test::corpus_files()) {
        const platform::richedit::RichTextDocument document = [&name] {
            platform::richedit::RichTextDocument read;
            read.replace_all(platform::richedit::read_rtf(richedit_test::read_fixture(name), {}));
            return read;
        }();
        WordCache words;
        for (const Paragraph& paragraph : document.paragraphs()) {
            for (const LONG width : {9638, 3000}) {
                const ParagraphLayout engine(paragraph, width);
                const ParagraphLayout cached(paragraph, width, &words);
                ASSERT_EQ(cached.lines().size(), engine.lines().size()) << name << " at " << width;
                for (std::size_t i = 0; i < engine.lines().size(); ++i) {
                    const LineBox& expected = engine.lines()[i];
                    const LineBox& found = cached.lines()[i];
                    EXPECT_TRUE(found.first == expected.first && found.end == expected.end && found.x == expected.x
                                && found.height == expected.height && found.baseline == expected.baseline)
                        << name << " at " << width << ", line " << i << " of \""
                        << richedit_test::to_utf8(paragraph.text.substr(0, 40)) << "\"";
                }
            }
        }
    }
}

} // namespace
} // namespace word_cache_test
} // namespace
