// Printing a 100-page page document shaped like a printed list (a title, 40 rows of texts with
// rules and row fills on every page) through the scripted print dialog and the printer DC of the
// headless host into a PDF file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "framework/base/page_document.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"

namespace {

// With kRowsPerPage this makes 4000 rows, numbered 0 to 3999 across the document.
constexpr int kPages = 100;
constexpr int kRowsPerPage = 40;
// Rows stack down from kTableTop: row 39 starts at 300 + 39 × 60 = 2640, and its rule lies at
// 2700.
constexpr int kRowHeight = 60;
constexpr int kTableTop = 300;
constexpr double kBytesPerKiB = 1024.0;

void FillListPages(CPageDocument& doc)
{
    for (int nPage = 0; nPage < kPages; ++nPage) {
        // Pages are separated by page-break elements, one before each page but the first, so 100
        // pages take 99 breaks.
        if (nPage > 0)
            doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
        const std::string title = "Kundenliste - Seite " + std::to_string(nPage + 1);
        doc.AddText(title.c_str(), RECT {150, 150, 1950, 250}, DT_LEFT | DT_SINGLELINE, 14, TRUE, 0, 0);
        for (int nRow = 0; nRow < kRowsPerPage; ++nRow) {
            const int top = kTableTop + nRow * kRowHeight;
            // Only odd rows get a fill, 20 per page, and each fill is added before that row's
            // texts.
            if (nRow % 2 == 1) {
                PageElement* pFill = doc.AddElement();
                pFill->m_nKind = PAGE_ELEMENT_FILLED_RECT;
                pFill->m_Rect = RECT {150, top, 1950, top + kRowHeight};
                pFill->m_crColor = RGB(235, 240, 250);
            }
            // Row numbers continue across pages: page index 2, row 5 gives 85, and an amount of 85
            // × 37 = 3145, shown as 3145,00.
            const int nNumber = nPage * kRowsPerPage + nRow;
            const std::string name = "Kunde " + std::to_string(nNumber) + " M\xFCller";
            // The three texts split the row into columns at 170–900, 920–1500 and 1520–1930, with
            // the amount right-aligned.
            doc.AddText(name.c_str(), RECT {170, top, 900, top + kRowHeight}, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 9,
                        FALSE, 0, 0);
            doc.AddText(nNumber % 2 ? "Berlin" : "K\xF6ln", RECT {920, top, 1500, top + kRowHeight},
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE, 9, FALSE, 0, 0);
            const std::string amount = std::to_string(nNumber * 37) + ",00";
            doc.AddText(amount.c_str(), RECT {1520, top, 1930, top + kRowHeight}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                        9, FALSE, 0, 0);
            PageElement* pRule = doc.AddElement();
            pRule->m_nKind = PAGE_ELEMENT_LINE;
            // A rule of zero height along the bottom edge of each row.
            pRule->m_Rect = RECT {150, top + kRowHeight, 1950, top + kRowHeight};
        }
    }
}

void BM_PrintHundredPages(benchmark::State& state)
{
    platform::user::headless_host();
    CWinApp app("Listendruck");
    CPageDocument doc;
    FillListPages(doc);
    // The process id keeps runs happening at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("scrivlo-print-" + std::to_string(getpid()) + ".pdf")).string();
    for (auto _ : state) {
        // Set before every job, so each iteration's dialog answer names the same file.
        platform::user::script::answer_print_dialog({path, {}, false, 0});
        if (!doc.Print(FALSE, nullptr, 0, 0)) {
            state.SkipWithError("the job failed");
            break;
        }
    }
    // The error_code overloads keep a missing file from throwing, and the file is removed once the
    // benchmark ends.
    std::error_code error;
    state.counters["pages"] = kPages;
    state.counters["pdf_KiB"] = static_cast<double>(std::filesystem::file_size(path, error)) / kBytesPerKiB;
    std::filesystem::remove(path, error);
}
BENCHMARK(BM_PrintHundredPages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
