// Laying out a printed list: PrintList of a 1,000-row markup list of three columns into a fresh
// page document, with the font fitting, the row heights and every page's head.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/base/page_document.h"
#include "framework/controls/new_list_ctrl3.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr UINT kListId = 100;

/// A shown parent holding a markup list of n rows: names, places and amounts, with a group
/// heading every 50 rows.
class PrintedList {
public:
    explicit PrintedList(int nRows)
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        m_Parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
        m_List.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 600, 400), &m_Parent,
                      kListId);
        m_List.SetColumnCount(3);
        m_List.SetColumnHeader(0, "Name");
        m_List.SetColumnHeader(1, "Ort");
        m_List.SetColumnHeader(2, "Umsatz");
        for (int i = 0; i < nRows; ++i) {
            const std::string name = (i % 50 == 0 ? "<group>Gruppe " : "<tab>Kunde ") + std::to_string(i);
            const int nRow = m_List.InsertRow(name.c_str(), -1);
            m_List.SetCellText(nRow, 1, i % 2 == 0 ? "<green>Berlin" : "K\xF6ln");
            m_List.SetCellText(nRow, 2, std::to_string(i * 37).c_str());
        }
    }
    ~PrintedList()
    {
        m_List.DestroyWindow();
        m_Parent.DestroyWindow();
    }
    PrintedList(const PrintedList&) = delete;
    PrintedList& operator=(const PrintedList&) = delete;

    CNewListCtrl3 m_List;

private:
    CWnd m_Parent;
};

void BM_PrintList(benchmark::State& state)
{
    PrintedList printed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CPageDocument doc;
        benchmark::DoNotOptimize(printed.m_List.PrintList(&doc, "Kunden", 15, 15, 15, 15));
        benchmark::DoNotOptimize(doc.PageCount());
    }
}
BENCHMARK(BM_PrintList)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
