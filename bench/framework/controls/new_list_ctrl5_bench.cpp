// The coloured list's header-click sort: 10,000 stored rows ordered through CompareRows, which
// reads both cells through GetCellText (markup stripped) for every comparison, by a text, an
// integer and a date column.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/sequence.h"
#include "framework/controls/new_list_ctrl5.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr UINT kListId = 320;
constexpr int kRows = 10'000;
/// Column 0 holds the stored order, so that a sort by it puts the rows back.
constexpr int kOrderColumn = 0;
constexpr int kSortedColumn = 1;

using bench::Sequence;

/// A shown parent holding a coloured list of kRows rows whose column 1 has the texts of one sort
/// type, some with markup in front.
class ColoredList {
public:
    explicit ColoredList(ListSortType nType)
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        m_Parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
        m_List.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 600, 400), &m_Parent,
                      kListId);
        m_List.SetColumnCount(2);
        m_List.SetColumnHeader(kOrderColumn, "Nr.");
        m_List.SetColumnHeader(kSortedColumn, "Wert");
        m_List.m_SortTypes[kSortedColumn] = nType;
        Sequence random;
        char szText[40];
        for (int nRow = 0; nRow < kRows; ++nRow) {
            std::snprintf(szText, sizeof szText, "%05d", nRow);
            m_List.InsertRow(szText, -1);
            const char* pszMarkup = random.next(4) == 0 ? "<b>" : "";
            switch (nType) {
            case LIST_SORT_INTEGER:
                std::snprintf(szText, sizeof szText, "%s%d.%03u", pszMarkup, int(random.next(2000)) - 1000,
                              random.next(1000));
                break;
            case LIST_SORT_DATE:
                std::snprintf(szText, sizeof szText, "%s%02u.%02u.%u", pszMarkup, 1 + random.next(28),
                              1 + random.next(12), 1996 + random.next(30));
                break;
            default:
                std::snprintf(szText, sizeof szText, "%sName %c%c%u", pszMarkup, 'A' + random.next(26),
                              'a' + random.next(26), random.next(100000));
                break;
            }
            m_List.SetCellText(nRow, kSortedColumn, szText);
        }
    }
    ~ColoredList()
    {
        m_List.DestroyWindow();
        m_Parent.DestroyWindow();
    }
    ColoredList(const ColoredList&) = delete;
    ColoredList& operator=(const ColoredList&) = delete;

    /// What a click on the column's header sends the parent, which reflects it to the list.
    void ClickHeader(int nColumn)
    {
        NMLISTVIEW click {};
        click.hdr.hwndFrom = m_List.m_hWnd;
        click.hdr.idFrom = kListId;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = nColumn;
        m_Parent.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&click));
    }

    CNewListCtrl5 m_List;

private:
    CWnd m_Parent;
};

/// One header click on column 1 per round; the rows go back to their stored order outside the
/// timing, so that every round sorts the same input.
void BM_ColoredListHeaderSort(benchmark::State& state)
{
    ColoredList list(ListSortType(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        list.ClickHeader(kOrderColumn);
        state.ResumeTiming();
        list.ClickHeader(kSortedColumn);
    }
}

} // namespace

BENCHMARK(BM_ColoredListHeaderSort)
    ->Arg(LIST_SORT_TEXT)
    ->Arg(LIST_SORT_INTEGER)
    ->Arg(LIST_SORT_DATE)
    ->Unit(benchmark::kMillisecond);
