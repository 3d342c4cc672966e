#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <memory>
#include <string>
#include <utility>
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

/// The paragraph's lines drawn one under the other at 96 dpi, leaders and all.
std::vector<unsigned char> pixels_of(const ParagraphLayout& layout, LONG width)
{
    constexpr double twips_per_pixel = 15;
    double height = 0;
    for (const LineBox& line : layout.lines())
        height += line.height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width / twips_per_pixel) + 1,
                                                          int(height / twips_per_pixel) + 1);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 1 / twips_per_pixel, 1 / twips_per_pixel);
    double top = 0;
    for (std::size_t i = 0; i < layout.lines().size(); ++i) {
        layout.draw_line(cr, i, 0, top);
        top += layout.lines()[i].height;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + std::size_t(cairo_image_surface_get_stride(surface))
                                                       * std::size_t(cairo_image_surface_get_height(surface)));
    cairo_surface_destroy(surface);
    return pixels;
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

/// The paragraphs' lines drawn into a PDF, a page each: the glyphs, their positions and the text
/// behind them, which the pixels alone do not show. The date is fixed, so that only what was
/// drawn decides the bytes.
std::string pdf_of(const std::vector<const ParagraphLayout*>& layouts)
{
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &bytes, 600, 800);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2020-01-01T00:00:00Z");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 1 / 20.0, 1 / 20.0);
    for (const ParagraphLayout* layout : layouts) {
        double top = 0;
        for (std::size_t i = 0; i < layout->lines().size(); ++i) {
            layout->draw_line(cr, i, 0, top);
            top += layout->lines()[i].height;
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

/// Lays the paragraph out without and with the cache at each width and expects the same lines,
/// the same caret positions from the layout a measured paragraph makes when first asked, and the
/// same pixels and PDF drawn, the lines of a measured paragraph drawn before anything makes its
/// layout.
void expect_same_lines(const Paragraph& paragraph, WordCache& words, const std::string& name)
{
    for (LONG width = 900; width <= 9000; width += 437) {
        SCOPED_TRACE(name + " at " + std::to_string(width));
        const ParagraphLayout engine(paragraph, width);
        EXPECT_TRUE(pixels_of(ParagraphLayout(paragraph, width, &words), width) == pixels_of(engine, width));
        EXPECT_TRUE(pdf_of({&engine}) == pdf_of({std::make_unique<ParagraphLayout>(paragraph, width, &words).get()}));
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
    // A justified line spreads its room differently where its text goes on in another item:
    // phrases that end before a long word of another run or script.
    Paragraph justified_runs;
    for (const auto& [text, bold] : {std::pair<std::u32string, bool>{U"Die Rechnung vom 12. März über 1.250,00 € ", false},
                                     {U"Versicherungsgesellschaft ", true},
                                     {U"ist seit dem 1. April fällig; bitte überweisen Sie den Betrag ", false},
                                     {U"Donaudampfschifffahrt ", true},
                                     {U"auf das angegebene Konto.", false}})
        justified_runs.append(text, format("Times New Roman", 240, bold));
    justified_runs.format.alignment = Alignment::Justify;
    Paragraph justified_scripts =
        plain(U"Die Rechnung vom 12. März über 1.250,00 € Κωνσταντινούπολη ist seit dem 1. April fällig; bitte "
              U"überweisen Sie den Betrag Παπαδοπούλου auf das angegebene Konto.",
              format("Arial", 220));
    justified_scripts.format.alignment = Alignment::Justify;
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
    // Rows of a table set with tabs: amounts on right and decimal stops, a centred column, a
    // page number on a right stop after dots, and text that reaches past the stop it aligns to.
    using platform::richedit::TabKind;
    using platform::richedit::TabLeader;
    const std::vector<platform::richedit::TabStop> amounts = {{600}, {5200, TabKind::Right}, {7400, TabKind::Right}};
    const std::vector<platform::richedit::TabStop> decimals = {{900}, {3800, TabKind::Center}, {6900, TabKind::Decimal}};
    const auto row = [&sans](const std::u32string& text, const std::vector<platform::richedit::TabStop>& stops,
                             const CharacterFormat& character_format) {
        Paragraph paragraph = alternating(text, {character_format, sans}, 9);
        paragraph.format.tabs = stops;
        return paragraph;
    };
    const CharacterFormat bold_sans = format("Arial", 220, true);
    CharacterFormat coloured = format("Arial", 220);
    coloured.colour = RGB(0x1f, 0x6b, 0xc3);
    CharacterFormat highlighted = coloured;
    highlighted.highlight = RGB(0xff, 0xf2, 0x00);
    // A tab after a space may start a line, or end one whose text before it fits without that
    // space; a tab may start the paragraph.
    Paragraph line_start_tabs = plain(U"\tDie Rechnung vom 12. März \tüber 1.250,00 € ist seit dem \t1. April fällig; bitte "
                                      U"überweisen Sie \tden Betrag auf das angegebene \tKonto.",
                                      sans);
    line_start_tabs.format.tabs = {{1800}, {4200}};
    // Lines with tabs are drawn from glyphs, each tab an item of its own: runs that change
    // within the text between tabs and at them, tabs that are runs of their own (in their run's
    // font and colour), tabs that run past the line's end, and a justified paragraph's.
    Paragraph tabbed_runs = alternating(tabbed, {sans, coloured, format("Times New Roman", 300, true)}, 7);
    tabbed_runs.format.tabs = {{1000}, {2500}, {5100}};
    Paragraph tab_runs;
    for (const auto& [text, run_format] : {std::pair<std::u32string, CharacterFormat>{U"Menge", sans},
                                           {U"\t", format("Times New Roman", 360, true)},
                                           {U"Preis je Stück", coloured},
                                           {U"\t\t", format("Courier New", 160)},
                                           {U"Summe", sans}})
        tab_runs.append(text, run_format);
    Paragraph tabs_past_the_end = plain(U"Summe\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1.250,00 €\t\t\t\t\t\t\t\t\t\t\t\t Ende",
                                        sans);
    tabs_past_the_end.format.tabs = {{2000}};
    Paragraph justified_tabs = plain(tabbed, format("Times New Roman", 240));
    justified_tabs.format.alignment = Alignment::Justify;
    justified_tabs.format.tabs = {{1300}, {2900}};
    // Underlines go on across runs where the font's position and thickness stay, end at a
    // change of colour or of them, under the ink where it reaches past a glyph's advance, over
    // the spaces a justified line widens and the tabs a line holds, short of the space a line
    // wraps at.
    const CharacterFormat underlined = format("Arial", 220, false, false, true);
    CharacterFormat underlined_coloured = underlined;
    underlined_coloured.colour = RGB(0xc0, 0x1f, 0x2a);
    Paragraph underlined_justified = plain(k_text, format("Times New Roman", 240, false, false, true));
    underlined_justified.format.alignment = Alignment::Justify;
    const CharacterFormat underlined_serif = format("Times New Roman", 300, true, false, true);
    Paragraph underlined_tabs = alternating(tabbed, {underlined, sans, underlined_coloured, underlined_serif}, 7);
    underlined_tabs.format.tabs = {{1000}, {2500}, {5100}};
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
        {"underlined", plain(k_text, underlined)},
        {"underlined italic", plain(k_text, format("Times New Roman", 260, false, true, true))},
        {"underlines by colours", alternating(k_text, {underlined, underlined_coloured}, 11)},
        {"underlines by faces",
         alternating(k_text, {underlined, underlined_serif, format("Courier New", 160, false, false, true)}, 5)},
        {"underlined words among plain ones",
         alternating(k_text, {sans, underlined, underlined_coloured, coloured, underlined}, 6)},
        {"underlined and justified", underlined_justified},
        {"underlines by tabs", underlined_tabs},
        {"coloured", plain(k_text, coloured)},
        {"coloured and highlighted", plain(k_text, highlighted)},
        {"colours by turns", alternating(k_text, {sans, coloured}, 11)},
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
        {"justified by runs", justified_runs},
        {"justified in two scripts", justified_scripts},
        {"exact spacing", exactly},
        {"left tabs", left_tabs},
        {"one stop", one_stop},
        {"right", right},
        {"right and hanging", right_hanging},
        {"right and indented", right_indented},
        {"centred", centred},
        {"centred and indented", centred_indented},
        {"default stops", plain(tabbed, format("Arial", 180, false, true))},
        {"tabs that start lines", line_start_tabs},
        {"runs around tabs", tabbed_runs},
        {"tabs as runs", tab_runs},
        {"tabs past the line's end", tabs_past_the_end},
        {"justified with tabs", justified_tabs},
        // Left to the text engine: a word wider than a line, breaks, a soft hyphen, joining and
        // right-to-left scripts, stops that align otherwise on lines that wrap.
        {"a word wider than a line", plain(U"Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichen ist lang", sans)},
        {"tabs and breaks", plain(U"Menge\tPreis\v1 Stück\t2,50 €\fSumme", sans)},
        {"soft hyphen", plain(U"Versicherungs\u00adgesellschaft Versicherungs\u00adgesellschaft", sans)},
        {"joining script", plain(U"مرحبا بالعالم مرحبا بالعالم مرحبا بالعالم", sans)},
        {"a right stop", right_stop},
        // Leaders are drawn where the layout made on first use puts the tabs.
        {"a leader", leader},
        {"a heading row", row(U"Pos.\tBezeichnung\tMenge\tBetrag", amounts, bold_sans)},
        {"an amounts row", row(U"6\tSchlüsselübergabe\t314\t2432,97 €", amounts, sans)},
        {"a decimal comma", row(U"3.3.1\tGewährleistung\t12348,09", decimals, sans)},
        {"a decimal point", row(U"3.3.2\tRahmenvertrag\t97013.38 €", decimals, format("Times New Roman", 260))},
        // The text after a centred or decimal stop in several runs, each moving the tab apart.
        {"runs after a centred stop", row(U"Summe\tnetto zuzüglich der Umsatzsteuer", {{4600, TabKind::Center}}, bold_sans)},
        {"runs after a decimal stop", row(U"Betrag\t1 234 567,89 €", {{5000, TabKind::Decimal}}, format("Times New Roman", 300))},
        {"a page number after dots",
         row(U"Kapitel 12\t80", {{8000, TabKind::Right, TabLeader::Dots}}, format("Arial", 240, false, true))},
        {"hyphens to a centred stop", row(U"Summe\tnetto", {{4000, TabKind::Center, TabLeader::Hyphens}}, sans)},
        {"text past its stop", row(U"Lieferung\tfrei Haus ab einem Bestellwert von 250,00 €", {{1500, TabKind::Right}}, sans)},
        {"tabs past the last stop", row(U"a\tb\tc\td\te\tf", {{1500, TabKind::Right}}, sans)},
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
        for (const LONG width : {9638, 3000}) {
            // Every paragraph drawn, the measured ones before anything makes their layouts.
            std::vector<std::unique_ptr<ParagraphLayout>> engines;
            std::vector<std::unique_ptr<ParagraphLayout>> measured;
            for (const Paragraph& paragraph : document.paragraphs()) {
                const ParagraphLayout& engine = *engines.emplace_back(std::make_unique<ParagraphLayout>(paragraph, width));
                const ParagraphLayout& cached =
                    *measured.emplace_back(std::make_unique<ParagraphLayout>(paragraph, width, &words));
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
            const auto pdf = [](const std::vector<std::unique_ptr<ParagraphLayout>>& layouts) {
                std::vector<const ParagraphLayout*> pages;
                for (const std::unique_ptr<ParagraphLayout>& layout : layouts)
                    pages.push_back(layout.get());
                return pdf_of(pages);
            };
            EXPECT_TRUE(pdf(measured) == pdf(engines)) << name << " at " << width;
        }
    }
}

} // namespace
} // namespace word_cache_test
} // namespace
