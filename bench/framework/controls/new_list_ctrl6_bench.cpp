// The virtual report list at 1,000 and 100,000 rows of three columns: filling it, paging down with
// the repaint at its top, middle and end, sorting by a header click per column type, and the
// type-ahead search, beside the bare owner-data list view paging the same rows. Paging must not
// grow with the row count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/support/peer_table.h"
#include "bench/support/sequence.h"
#include "framework/controls/new_list_ctrl6.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr UINT kListId = 310;
constexpr int kColumns = 3;

/// Sort types of the list's columns, as the header click passes them to the row table.
enum SortType : UINT { SORT_TEXT = 0, SORT_INTEGER = 1, SORT_DATE = 2 };

/// Which column a header-click benchmark sorts, with the texts its cells get.
enum SortCase : int { CASE_TEXT, CASE_INTEGER, CASE_DATES_30_YEARS, CASE_DATES_ONE_YEAR, CASE_ALL_EQUAL };

using bench::Sequence;

/// The parent answers the bare list view's text requests; the virtual list answers its own.
class CBenchParent : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            if (pInfo->hdr.code == LVN_GETDISPINFOA && pInfo->hdr.idFrom != kListId &&
                (pInfo->item.mask & LVIF_TEXT) != 0)
                std::snprintf(pInfo->item.pszText, size_t(pInfo->item.cchTextMax), "Row %d", pInfo->item.iItem);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

/// A shown parent holding one owner-data report list item of 640 × 480.
class ListWindow {
public:
    ListWindow()
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        m_Parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
        m_hItem = CreateWindowExA(0, WC_LISTVIEWA, "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_OWNERDATA,
                                  0, 0, 640, 480, m_Parent.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
    }
    ~ListWindow() { m_Parent.DestroyWindow(); }
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;

    CBenchParent m_Parent;
    HWND m_hItem = nullptr;
};

/// The text of a row's cell in the column that a sort case sorts.
void CaseCellText(SortCase nCase, Sequence& random, char (&szText)[32])
{
    switch (nCase) {
    case CASE_TEXT:
        std::snprintf(szText, sizeof szText, "Name %c%c%u", 'A' + random.next(26), 'a' + random.next(26),
                      random.next(100000));
        break;
    case CASE_INTEGER:
        std::snprintf(szText, sizeof szText, "%d", int(random.next(2000000)) - 1000000);
        break;
    case CASE_DATES_30_YEARS:
        std::snprintf(szText, sizeof szText, "%02u.%02u.%u", 1 + random.next(28), 1 + random.next(12),
                      1996 + random.next(30));
        break;
    case CASE_DATES_ONE_YEAR:
        std::snprintf(szText, sizeof szText, "%02u.%02u.2026", 1 + random.next(28), 1 + random.next(12));
        break;
    case CASE_ALL_EQUAL:
        std::snprintf(szText, sizeof szText, "42");
        break;
    }
}

/// The virtual list with three columns, subclassed as the dialog conversion does.
class VirtualList : public ListWindow {
public:
    VirtualList()
    {
        m_List.SubclassList(kListId, &m_Parent);
        m_List.ResetRows();
        for (int nColumn = 1; nColumn < kColumns; ++nColumn) {
            m_List.InsertColumn(nColumn, "");
            m_List.m_Rows.AddColumn();
            m_List.m_SortTypes.Add(SORT_TEXT);
            m_List.m_ColumnBack.Add(m_List.m_crBack);
            m_List.m_ColumnText.Add(m_List.m_crText);
            m_List.m_Widths.Add(0);
            ++m_List.m_nColumns;
        }
        for (int nColumn = 0; nColumn < kColumns; ++nColumn)
            m_List.SetColumnWidth(nColumn, 200);
    }

    /// Fills the rows: column 0 names, column 1 the sort case's texts, column 2 a second name.
    void Fill(int nRows, SortCase nCase)
    {
        m_List.m_Rows.RemoveAllRows();
        Sequence random;
        char szText[32];
        for (int nRow = 0; nRow < nRows; ++nRow) {
            std::snprintf(szText, sizeof szText, "Name %07d", nRow);
            m_List.m_Rows.AddRow(szText, -1, nRow);
            CaseCellText(nCase, random, szText);
            m_List.m_Rows.GetColumn(1).SetAt(nRow, szText);
            std::snprintf(szText, sizeof szText, "Ort %u", random.next(1000));
            m_List.m_Rows.GetColumn(2).SetAt(nRow, szText);
        }
        m_List.SetItemCountEx(m_List.m_Rows.GetRowCount());
    }

    CNewListCtrl6 m_List;
};

void BM_VirtualListFill(benchmark::State& state)
{
    VirtualList window;
    for (auto _ : state)
        window.Fill(int(state.range(0)), CASE_TEXT);
}

/// Pages down and back up from a start row, repainting after each key, so that every round does
/// the same work wherever it starts.
void PageDownAndUp(HWND hList, benchmark::State& state)
{
    for (auto _ : state) {
        SendMessageA(hList, WM_KEYDOWN, VK_NEXT, 0);
        UpdateWindow(hList);
        SendMessageA(hList, WM_KEYDOWN, VK_PRIOR, 0);
        UpdateWindow(hList);
    }
}

/// The start row for a position argument: 0 the top, 1 the middle, 2 a page pair before the end.
int StartRow(int nRows, int nPosition, int nPerPage)
{
    if (nPosition == 0)
        return 0;
    return nPosition == 1 ? nRows / 2 : nRows - 2 * nPerPage - 1;
}

void BM_VirtualListPageDown(benchmark::State& state)
{
    const int nRows = int(state.range(0));
    VirtualList window;
    window.Fill(nRows, CASE_TEXT);
    window.m_List.SetFocus();
    const int nStart = StartRow(nRows, int(state.range(1)), window.m_List.GetCountPerPage());
    window.m_List.EnsureRowVisible(nStart);
    UpdateWindow(window.m_hItem);
    PageDownAndUp(window.m_hItem, state);
}

void BM_BareListPageDown(benchmark::State& state)
{
    const int nRows = int(state.range(0));
    ListWindow window;
    LVCOLUMNA column {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>("Name");
    column.cx = 200;
    for (int nColumn = 0; nColumn < kColumns; ++nColumn)
        SendMessageA(window.m_hItem, LVM_INSERTCOLUMNA, WPARAM(nColumn), reinterpret_cast<LPARAM>(&column));
    SendMessageA(window.m_hItem, LVM_SETITEMCOUNT, WPARAM(nRows), 0);
    SetFocus(window.m_hItem);
    const int nPerPage = int(SendMessageA(window.m_hItem, LVM_GETCOUNTPERPAGE, 0, 0));
    const int nStart = StartRow(nRows, int(state.range(1)), nPerPage);
    LVITEMA item {};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(window.m_hItem, LVM_SETITEMSTATE, WPARAM(nStart), reinterpret_cast<LPARAM>(&item));
    SendMessageA(window.m_hItem, LVM_ENSUREVISIBLE, WPARAM(nStart), FALSE);
    UpdateWindow(window.m_hItem);
    PageDownAndUp(window.m_hItem, state);
}

/// One header click on column 1 per round; the rows go back to their stored order outside the
/// timing, so that every round sorts the same input.
void BM_VirtualListHeaderSort(benchmark::State& state)
{
    const auto nCase = SortCase(state.range(1));
    VirtualList window;
    window.Fill(int(state.range(0)), nCase);
    window.m_List.m_SortTypes[1] = nCase == CASE_TEXT ? SORT_TEXT
                                   : (nCase == CASE_INTEGER || nCase == CASE_ALL_EQUAL) ? SORT_INTEGER
                                                                                        : SORT_DATE;
    NMLISTVIEW click {};
    click.hdr.hwndFrom = window.m_hItem;
    click.hdr.idFrom = kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 1;
    for (auto _ : state) {
        state.PauseTiming();
        window.m_List.m_Rows.Sort(0, SORT_TEXT, FALSE);
        state.ResumeTiming();
        window.m_Parent.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&click));
    }
}

/// The list view's type-ahead search, answered by the list: an early hit and a miss.
void BM_VirtualListFindItem(benchmark::State& state)
{
    const int nRows = int(state.range(0));
    VirtualList window;
    window.Fill(nRows, CASE_TEXT);
    window.m_List.m_nSortColumn = 0;
    LVFINDINFOA find {};
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = state.range(1) == 0 ? "Name 00000" : "Zzz";
    for (auto _ : state)
        benchmark::DoNotOptimize(window.m_List.FindItem(&find, -1));
}

const bool g_peers =
    bench::ComparePeers("page down, 1,000 rows, top", "BM_VirtualListPageDown/1000/0", "BM_BareListPageDown/1000/0",
                        0) &&
    bench::ComparePeers("page down, 100,000 rows, middle", "BM_VirtualListPageDown/100000/1",
                        "BM_BareListPageDown/100000/1", 0) &&
    bench::ComparePeers("page down, 100,000 rows, end", "BM_VirtualListPageDown/100000/2",
                        "BM_BareListPageDown/100000/2", 0);

} // namespace

BENCHMARK(BM_VirtualListFill)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VirtualListPageDown)->ArgsProduct({{1'000, 100'000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareListPageDown)->ArgsProduct({{1'000, 100'000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualListHeaderSort)
    ->ArgsProduct({{1'000, 100'000},
                   {CASE_TEXT, CASE_INTEGER, CASE_DATES_30_YEARS, CASE_DATES_ONE_YEAR, CASE_ALL_EQUAL}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VirtualListFindItem)->ArgsProduct({{1'000, 100'000}, {0, 1}})->Unit(benchmark::kMicrosecond);
