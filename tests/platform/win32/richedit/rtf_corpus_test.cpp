#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "tests/platform/win32/richedit/pdf_pages.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/run_tool.h"

namespace {
namespace rtf_corpus_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

/// Where the independent reader differs from the file by design (see the corpus README): it
/// writes its own list labels, computes PAGE and NUMPAGES, drops paragraphs wrapped whole in
/// \listtext groups, and gives a table cell's lines together where our row shows every cell's
/// first line first.
enum class Allowance { None, ListLabels, ListLabelsAndNumbers, Numbers, TheirsIsSubsequence, CellLines };

Allowance allowance_for(const std::string& name)
{
    if (name == "lo_lists.rtf")
        return Allowance::ListLabels;
    if (name == "lo_long_handbuch.rtf")
        return Allowance::ListLabelsAndNumbers;
    if (name == "lo_fields.rtf")
        return Allowance::Numbers;
    if (name == "abw_tables_lists.rtf")
        return Allowance::TheirsIsSubsequence;
    if (name == "lo_tables.rtf" || name == "lo_placeholders.rtf" || name == "lo_table_cell_lines.rtf")
        return Allowance::CellLines;
    return Allowance::None;
}

bool is_list_label(const std::u32string& word)
{
    if (word == U"\u2022" || word == U"\u25e6" || word == U"\u2013" || word == U"\u25aa")
        return true;
    if (word.size() < 2 || word.size() > 4 || (word.back() != U'.' && word.back() != U')'))
        return false;
    return std::all_of(word.begin(), word.end() - 1, [](char32_t c) {
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    });
}

bool is_number(const std::u32string& word)
{
    return std::all_of(word.begin(), word.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

std::vector<std::u32string> comparable_words(Allowance allowance, std::vector<std::u32string> list)
{
    const bool labels = allowance == Allowance::ListLabels || allowance == Allowance::ListLabelsAndNumbers;
    const bool numbers = allowance == Allowance::Numbers || allowance == Allowance::ListLabelsAndNumbers;
    std::erase_if(list, [&](const std::u32string& word) {
        return (labels && is_list_label(word)) || (numbers && is_number(word));
    });
    return list;
}

/// The text with each row's cells one after the other, as the independent reader gives them: a
/// row's line after a soft break continues the cells its tabs lead to. In the files with this
/// allowance only table rows hold both soft breaks and tabs.
std::u32string text_by_cell(const DocumentContent& content)
{
    std::u32string text;
    for (const Paragraph& paragraph : content.paragraphs) {
        if (!text.empty())
            text += U'\r';
        if (paragraph.text.find(k_line_break) == std::u32string::npos) {
            text += paragraph.text;
            continue;
        }
        std::vector<std::u32string> cells(1);
        std::size_t cell = 0;
        for (const char32_t c : paragraph.text) {
            if (c == k_line_break || c == k_tab) {
                cell = c == k_tab ? cell + 1 : 0;
                if (cell == cells.size())
                    cells.emplace_back();
                cells[cell] += U' ';
            } else {
                cells[cell] += c;
            }
        }
        for (const std::u32string& part : cells)
            text += part + U'\t';
    }
    return text;
}

bool is_subsequence(const std::vector<std::u32string>& part, const std::vector<std::u32string>& whole)
{
    auto at = whole.begin();
    for (const std::u32string& word : part) {
        at = std::find(at, whole.end(), word);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

std::string first_difference(const std::vector<std::u32string>& ours, const std::vector<std::u32string>& theirs)
{
    const auto [a, b] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
    std::string context = "ours:";
    for (auto it = a; it != ours.end() && it - a < 6; ++it)
        context += " " + to_utf8(*it);
    context += " | theirs:";
    for (auto it = b; it != theirs.end() && it - b < 6; ++it)
        context += " " + to_utf8(*it);
    return "at word " + std::to_string(a - ours.begin()) + " " + context;
}

/// The page counts the files' producer gives them, by file name.
std::map<std::string, int> producer_page_counts()
{
    std::map<std::string, int> counts;
    std::istringstream lines(read_fixture("lo-pages.tsv"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (!line.empty() && line[0] != '#' && tab != std::string::npos)
            counts[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
    }
    return counts;
}

/// A word as a PDF shows it: visible characters between blanks, tabs and breaks, a
/// non-breaking space being a blank too; soft hyphens and pictures show nothing.
struct DocumentWord {
    std::string text; ///< UTF-8
    std::size_t paragraph;
    std::size_t line; ///< which soft-broken line of its paragraph
    std::size_t cell; ///< which TAB-separated part of its line
    LONG position;    ///< of its first character
};

std::vector<DocumentWord> visible_words(const RichTextDocument& document)
{
    std::vector<DocumentWord> found;
    for (std::size_t p = 0; p < document.paragraphs().size(); ++p) {
        const Paragraph& paragraph = document.paragraphs()[p];
        std::u32string word;
        LONG first = 0;
        std::size_t line = 0;
        std::size_t cell = 0;
        std::size_t offset = 0;
        auto end_word = [&] {
            if (!word.empty())
                found.push_back({to_utf8(word), p, line, cell, first});
            word.clear();
        };
        for (const Run& run : paragraph.runs) {
            for (std::size_t i = 0; i < run.length; ++i, ++offset) {
                const char32_t c = paragraph.text[offset];
                if (run.format.hidden || c == 0x00AD || run.object)
                    continue;
                if (c == U' ' || c == U'\t' || c == 0x00A0 || c == k_line_break || c == k_page_break) {
                    end_word();
                    cell += c == U'\t' ? 1 : 0;
                    if (c == k_line_break) {
                        ++line;
                        cell = 0;
                    }
                    continue;
                }
                if (word.empty())
                    first = document.paragraph_start(p) + LONG(offset);
                word.push_back(c);
            }
        }
        end_word();
    }
    return found;
}

bool is_blank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0 || c == k_line_break || c == k_page_break
           || c == U'\f';
}

/// Whether an installed font has a glyph for the character, as fontconfig sees it. Scripts from
/// CJK on and characters beyond the Basic Multilingual Plane may have none on a machine: the PDF
/// then shows a missing-glyph box in their place.
bool some_font_draws(char32_t c)
{
    if (c < 0x2E80)
        return true;
    static std::map<char32_t, bool> known;
    if (!known.contains(c)) {
        char charset[32];
        std::snprintf(charset, sizeof charset, ":charset=%x", unsigned(c));
        known[c] = !test_support::run_tool({ "fc-list", charset }).out.empty();
    }
    return known[c];
}

/// What each page should show: its range's visible characters without blanks and breaks (soft
/// hyphens and pictures show no character, nor does a character no font has).
std::vector<std::u32string> visible_page_texts(const RichTextDocument& document, const std::vector<LONG>& starts)
{
    std::vector<std::u32string> pages(starts.size());
    for (std::size_t p = 0; p < document.paragraphs().size(); ++p) {
        const Paragraph& paragraph = document.paragraphs()[p];
        std::size_t offset = 0;
        for (const Run& run : paragraph.runs) {
            for (std::size_t i = 0; i < run.length; ++i, ++offset) {
                const char32_t c = paragraph.text[offset];
                if (run.format.hidden || run.object || c == 0x00AD || is_blank(c) || !some_font_draws(c))
                    continue;
                const LONG position = document.paragraph_start(p) + LONG(offset);
                pages[std::size_t(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1].push_back(c);
            }
        }
    }
    return pages;
}

/// What pdftotext reads of each page, in the order it was drawn, without blanks.
std::vector<std::u32string> pdf_page_texts(const std::string& path)
{
    const auto result = test_support::run_tool({ "pdftotext", "-raw", path, "-" });
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::vector<std::u32string> pages(1);
    for (const char32_t c : from_utf8(result.out)) {
        if (c == U'\f')
            pages.emplace_back();
        else if (!is_blank(c))
            pages.back().push_back(c);
    }
    // The text ends with a form feed after the last page.
    pages.pop_back();
    return pages;
}

/// Where `ours` stops being a subsequence of `shown`: its length when it is one.
std::size_t first_missing(const std::u32string& ours, const std::u32string& shown)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        at = shown.find(ours[i], at);
        if (at == std::u32string::npos)
            return i;
        ++at;
    }
    return ours.size();
}

/// Pairs each document word with the PDF word that shows it, searching ahead from the last
/// match; words the PDF lacks pair with nothing.
std::vector<const PdfWord*> match_words(const std::vector<DocumentWord>& ours, const std::vector<PdfWord>& shown)
{
    std::vector<const PdfWord*> matches;
    std::size_t next = 0;
    for (const DocumentWord& word : ours) {
        const PdfWord* match = nullptr;
        for (std::size_t at = next; at < shown.size() && at < next + 40; ++at) {
            if (shown[at].text == word.text) {
                match = &shown[at];
                next = at + 1;
                break;
            }
        }
        matches.push_back(match);
    }
    return matches;
}

} // namespace

TEST(RtfCorpusTest, PagesOnEachFilesPaperShowAllTextAndCountAsTheirProducers)
{
    const std::map<std::string, int> producer_pages = producer_page_counts();
    for (const std::string& name : corpus_files()) {
        if (name.rfind("lo_", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        const std::string rtf = read_fixture(name);
        RichTextDocument document;
        document.replace_all(read_rtf(rtf, CharacterFormat{}));
        const PdfPages pdf(document, page_setup_of(rtf), name.substr(0, name.size() - 4) + ".pdf");

        const auto info = test_support::run_tool({ "pdfinfo", pdf.path() });
        const std::size_t pages_at = info.out.find("Pages:");
        ASSERT_NE(pages_at, std::string::npos) << info.out;
        const int pages = std::stoi(info.out.substr(pages_at + 6));
        EXPECT_EQ(pages, int(pdf.starts.size()));
        ASSERT_TRUE(producer_pages.contains(name));
        const int theirs = producer_pages.at(name);
        EXPECT_LE(std::abs(pages - theirs), theirs / 20) << "ours " << pages << ", theirs " << theirs;

        // Every page shows the characters of its range, in order; the PDF may add hyphens where
        // a line breaks inside a word.
        const std::vector<std::u32string> ours = visible_page_texts(document, pdf.starts);
        const std::vector<std::u32string> shown = pdf_page_texts(pdf.path());
        ASSERT_EQ(shown.size(), ours.size());
        for (std::size_t page = 0; page < ours.size(); ++page) {
            const std::size_t missing = first_missing(ours[page], shown[page]);
            EXPECT_EQ(missing, ours[page].size()) << "page " << page + 1 << " lacks \""
                                                  << to_utf8(std::u32string_view(ours[page]).substr(missing, 20)) << "\"";
        }
    }
}

TEST(RtfCorpusTest, TableRowsLineUpTheirCellsInColumns)
{
    for (const char* name : { "lo_tables.rtf", "lo_table_alignment.rtf", "lo_table_cell_lines.rtf", "lo_letter_mahnung.rtf",
                              "abw_tables_lists.rtf", "abw_letter_mahnung.rtf", "wp_pictures_table_link.rtf" }) {
        SCOPED_TRACE(name);
        const std::string rtf = read_fixture(name);
        RichTextDocument document;
        document.replace_all(read_rtf(rtf, CharacterFormat{}));
        const PdfPages pdf(document, page_setup_of(rtf));
        const std::vector<DocumentWord> ours = visible_words(document);
        const std::vector<PdfWord> shown = pdf.words();
        const std::vector<const PdfWord*> matches = match_words(ours, shown);

        // A table is a run of row paragraphs with the same column stops; each column's cells stand
        // on one edge (the left one, or the right one or middle of a right or centre stop), the
        // further lines of a cell with breaks too, and the cells of a row's line keep apart. A
        // cell whose text is wider than its column cannot wrap inside a row of one line: it pushes
        // the row's later cells to later stops, and those cells are left out of the column check.
        const double margin = page_setup_of(rtf).left / 20.0;
        struct ShownCell {
            std::vector<LONG> stops;
            std::size_t cell;
            TabKind kind;
            double x_min, x_max;
            bool counted;
        };
        std::vector<ShownCell> cells;
        std::size_t rows = 0;
        std::size_t overflowing_row = ~std::size_t{0};
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const DocumentWord& word = ours[i];
            const Paragraph& paragraph = document.paragraphs()[word.paragraph];
            if (paragraph.text.find(U'\t') == std::u32string::npos || paragraph.format.tabs.empty())
                continue;
            ASSERT_TRUE(matches[i]) << word.text;
            const std::vector<TabStop>& stops = paragraph.format.tabs;
            if (word.cell < stops.size() && matches[i]->x_max > margin + stops[word.cell].position / 20.0)
                overflowing_row = word.paragraph;
            const bool same_line = i > 0 && ours[i - 1].paragraph == word.paragraph && ours[i - 1].line == word.line;
            if (same_line && ours[i - 1].cell == word.cell) {
                cells.back().x_max = matches[i]->x_max;
                continue;
            }
            rows += word.cell == 0 && word.line == 0 ? 1 : 0;
            std::vector<LONG> positions;
            for (const TabStop& stop : stops)
                positions.push_back(stop.position);
            const TabKind kind = word.cell == 0 || word.cell > stops.size() ? TabKind::Left : stops[word.cell - 1].kind;
            cells.push_back({positions, word.cell, kind, matches[i]->x_min, matches[i]->x_max, overflowing_row != word.paragraph});
            if (same_line && matches[i - 1]) {
                EXPECT_LT(std::abs(matches[i - 1]->y_min - matches[i]->y_min), 1.0) << word.text;
                EXPECT_GE(matches[i]->x_min - matches[i - 1]->x_max, 2.0) << ours[i - 1].text << " | " << word.text;
            }
        }
        EXPECT_GT(rows, 1u);
        std::map<std::vector<LONG>, std::map<std::size_t, std::vector<double>>> column_edges;
        for (const ShownCell& cell : cells) {
            if (!cell.counted || cell.kind == TabKind::Decimal)
                continue;
            const double edge = cell.kind == TabKind::Right    ? cell.x_max
                                : cell.kind == TabKind::Center ? (cell.x_min + cell.x_max) / 2
                                                               : cell.x_min;
            column_edges[cell.stops][cell.cell].push_back(edge);
        }
        for (const auto& [stops, columns] : column_edges) {
            for (const auto& [cell, edges] : columns) {
                const auto [low, high] = std::minmax_element(edges.begin(), edges.end());
                EXPECT_LE(*high - *low, 1.0) << "column " << cell;
            }
        }
    }
}

TEST(RtfCorpusTest, EveryLineOfACellStaysInsideItsColumnBelowTheRowsFirstLine)
{
    const std::string rtf = read_fixture("lo_table_cell_lines.rtf");
    const PageSetup setup = page_setup_of(rtf);
    RichTextDocument document;
    document.replace_all(read_rtf(rtf, CharacterFormat{}));
    const PdfPages pdf(document, setup, "lo_table_cell_lines.pdf");
    const std::vector<DocumentWord> ours = visible_words(document);
    const std::vector<PdfWord> shown = pdf.words();
    const std::vector<const PdfWord*> matches = match_words(ours, shown);
    const double margin = setup.left / 20.0;
    std::size_t further_lines = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const DocumentWord& word = ours[i];
        const ParagraphFormat& format = document.paragraphs()[word.paragraph].format;
        if (format.tabs.empty())
            continue;
        SCOPED_TRACE(word.text);
        ASSERT_TRUE(matches[i]);
        // A column runs from its cell's stop (the row's indent for the first) to the next stop.
        const double left = margin + (word.cell == 0 ? format.start_indent : format.tabs[word.cell - 1].position) / 20.0;
        const double right
            = margin + (word.cell < format.tabs.size() ? format.tabs[word.cell].position : setup.paper_width - setup.right - setup.left) / 20.0;
        EXPECT_GE(matches[i]->x_min, left - 0.5);
        EXPECT_LE(matches[i]->x_max, right);
        if (word.line > 0) {
            ++further_lines;
            const auto first_line = std::find_if(ours.begin(), ours.end(), [&](const DocumentWord& other) {
                return other.paragraph == word.paragraph;
            });
            EXPECT_GT(matches[i]->y_min, matches[std::size_t(first_line - ours.begin())]->y_max - 1.0);
        }
    }
    // Both addresses and the remark of two lines.
    EXPECT_GE(further_lines, 4u);
}

TEST(RtfCorpusTest, ContentsLeadersRunFromEachEntryToItsPageNumber)
{
    // Entries with dot leaders to page numbers on a right stop, and to a name on a left stop.
    const std::string rtf = read_fixture("lo_tab_leaders.rtf");
    RichTextDocument document;
    document.replace_all(read_rtf(rtf, CharacterFormat{}));
    const PdfPages pdf(document, page_setup_of(rtf), "lo_tab_leaders.pdf");
    const std::vector<PdfWord> shown = pdf.words();
    // Two dots of 11 pt and the space the layout rounds to.
    constexpr double k_most_clearance = 7.0;
    const std::pair<const char*, const char*> entries[] = {
        {"Einleitung", "1"}, {"Preise", "3"}, {"Lieferbedingungen", "12"}, {"Name", "Muster"}};
    // The first word that is wanted on the anchor's line right of it.
    auto after = [&](const PdfWord& anchor, auto&& wanted) {
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const PdfWord& word) {
            return std::abs(word.y_max - anchor.y_max) < 1.0 && word.x_min > anchor.x_max && wanted(word);
        });
        return found == shown.end() ? PdfWord{} : *found;
    };
    for (const auto& [entry, number] : entries) {
        SCOPED_TRACE(entry);
        const PdfWord name = pdf.word(entry);
        const PdfWord page = after(name, [&](const PdfWord& word) { return word.text == number; });
        const PdfWord dots = after(name, [](const PdfWord& word) {
            return !word.text.empty() && word.text.find_first_not_of('.') == std::string::npos;
        });
        ASSERT_FALSE(dots.text.empty());
        EXPECT_LT(dots.x_min - name.x_max, k_most_clearance);
        EXPECT_GT(page.x_min, dots.x_max);
        EXPECT_LT(page.x_min - dots.x_max, k_most_clearance);
    }
}

TEST(RtfCorpusTest, TextMatchesIndependentReader)
{
    for (const std::string& name : corpus_files()) {
        SCOPED_TRACE(name);
        const DocumentContent content = read_rtf(read_fixture(name), CharacterFormat{});
        const std::string expected_name = name.substr(0, name.size() - 4) + ".txt";
        const Allowance allowance = allowance_for(name);
        const auto ours
            = comparable_words(allowance, words(allowance == Allowance::CellLines ? text_by_cell(content) : content.text()));
        const auto theirs = comparable_words(allowance, words(from_utf8(read_fixture(expected_name))));
        if (allowance == Allowance::TheirsIsSubsequence) {
            EXPECT_TRUE(is_subsequence(theirs, ours));
            EXPECT_GT(ours.size(), theirs.size());
        } else {
            EXPECT_TRUE(ours == theirs) << first_difference(ours, theirs);
        }
    }
}

TEST(RtfCorpusTest, ReadWriteReadIsStable)
{
    for (const std::string& name : corpus_files()) {
        SCOPED_TRACE(name);
        const CharacterFormat default_format;
        const DocumentContent first = read_rtf(read_fixture(name), default_format);
        const std::string written = write_rtf(first, default_format);
        const DocumentContent second = read_rtf(written, default_format);
        EXPECT_TRUE(first.same_content(second));
        EXPECT_EQ(write_rtf(second, default_format), written);
    }
}

} // namespace rtf_corpus_test
} // namespace
