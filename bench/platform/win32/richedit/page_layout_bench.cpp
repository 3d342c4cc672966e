// Opening and paginating long letters, and the cost of one keystroke in a long document, which
// must stay at a one-page document's level because only the changed paragraph is laid out again.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/layout_cache.h"
#include "platform/win32/richedit/page_formatter.h"
#include "platform/win32/richedit/rtf_reader.h"

namespace {

using platform::richedit::RichTextDocument;

// About eighteen paragraphs fill a page: mixed faces, sizes and attributes, tabs, indents and a
// small picture now and then.
std::string letter_rtf(int pages)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                      "{\\colortbl ;\\red210\\green0\\blue0;}";
    const std::string picture = "{\\pict\\dibitmap0\\picw1\\pich1\\picwgoal600\\pichgoal600 "
                                "28000000010000000100000001001800000000000400000000000000000000000000000000000000ffffff00}";
    // Eighteen paragraphs are made per page, so 200 pages give 3600. The left indent, face, size
    // and justification cycle with i.
    for (int i = 0; i < pages * 18; ++i) {
        // For example, i = 4 gives a left indent of 1134 + 1 * 200 = 1334.
        rtf += "\\pard\\li" + std::to_string(1134 + (i % 3) * 200) + "\\ri566\\sa120\\tx4000";
        rtf += i % 5 == 0 ? "\\qj" : "";
        rtf += "\\f" + std::to_string(i % 2) + "\\fs" + std::to_string(20 + i % 4 * 2) + " Sehr geehrte Frau M\\'fcller, ";
        rtf += "\\b wir best\\'e4tigen\\b0  Ihren Auftrag\\tab vom " + std::to_string(i % 28 + 1) + ". M\\'e4rz ";
        rtf += "\\cf1\\i und liefern die Ware\\i0\\cf0  wie besprochen an die angegebene Anschrift, sobald sie ";
        rtf += "vollst\\'e4ndig eingetroffen ist. [Firma] bedankt sich f\\'fcr Ihr Vertrauen.";
        // A picture follows paragraphs 7, 31, 55 and so on, once in every 24.
        rtf += i % 24 == 7 ? picture : "";
        rtf += "\\par\n";
    }
    return rtf + "}";
}

// format_range returns where the next page starts, and the loop runs until that reaches the end.
// Because it is a do-while, an empty document still counts as one page.
int paginate(const RichTextDocument& document, HDC hdc)
{
    platform::richedit::PageFormatter formatter;
    FORMATRANGE range {};
    range.hdc = range.hdcTarget = hdc;
    range.rc = { 0, 1440, 11905, 16837 - 1440 };
    range.rcPage = { 0, 0, 11905, 16837 };
    range.chrg = { 0, -1 };
    int pages = 0;
    do {
        range.chrg.cpMin = formatter.format_range(document, range, false);
        ++pages;
    } while (range.chrg.cpMin < document.length());
    return pages;
}

void BM_OpenAndPaginate(benchmark::State& state)
{
    const std::string rtf = letter_rtf(int(state.range(0)));
    HDC hdc = CreateCompatibleDC(nullptr);
    int pages = 0;
    for (auto _ : state) {
        // The document is built inside the loop, so reading the RTF is timed together with the
        // pagination.
        RichTextDocument document;
        document.replace_all(platform::richedit::read_rtf(rtf, {}));
        pages = paginate(document, hdc);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    DeleteDC(hdc);
}
BENCHMARK(BM_OpenAndPaginate)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_TypeAndRelayout(benchmark::State& state)
{
    RichTextDocument document;
    document.replace_all(platform::richedit::read_rtf(letter_rtf(int(state.range(0))), {}));
    document.set_text_limit(0x7FFFFFFF);
    platform::richedit::LayoutCache cache;
    // Every paragraph is laid out once before timing, so each timed step finds all but the changed
    // paragraph already in the cache.
    for (const auto& paragraph : document.paragraphs())
        cache.layout(paragraph, 11905);
    const std::size_t index = document.paragraphs().size() / 2;
    // The caret goes ten characters into the middle paragraph.
    const LONG middle = document.paragraph_start(index) + 10;
    for (auto _ : state) {
        // The selection is collapsed at the same point before each keystroke, so every x lands in
        // the same paragraph and that paragraph grows by one character per iteration.
        document.set_selection(middle, middle);
        document.type_character(U'x');
        // Every other paragraph keeps its version and so its layout.
        benchmark::DoNotOptimize(cache.layout(document.paragraphs()[index], 11905));
    }
}
// 18 paragraphs against 1800: the two times should stay close if only the edited paragraph is laid
// out again.
BENCHMARK(BM_TypeAndRelayout)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
