// The list view's costs on owner-data reports of 1,000 and 100,000 rows: paging down with the
// repaint, hit testing, finding the selected item, clearing the selection and bringing the last
// row into view, which must not grow with the row count; and sorting 100,000 stored items.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/support/sequence.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/virtual_keys.h"
#include "platform/win32/user/window.h"
#include "tests/support/headless/headless_render.h"

namespace {

using bench::Sequence;

// Every LVN_GETDISPINFOA text request gets the same fixed text, so the owner-data rows need no
// storage of their own. Every WM_NOTIFY returns 0 here, and all other messages go to the default
// procedure.
LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.code == LVN_GETDISPINFOA) {
            auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
            if (info.item.mask & LVIF_TEXT)
                std::strcpy(info.item.pszText, "Row text");
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// A visible parent with one report list filling it.
class Window {
public:
    // The style is added to the report style, so one class serves both owner-data lists and lists
    // with stored items.
    explicit Window(DWORD style)
    {
        platform::user::headless_host();
        platform::controls::register_standard_classes();
        // GetClassInfoA finds the parent class on every construction after the first, so
        // RegisterClassA runs once per process even though each benchmark builds a new window.
        WNDCLASSA existing {};
        if (!GetClassInfoA(nullptr, "ListViewBenchParent", &existing)) {
            WNDCLASSA wc {};
            wc.lpfnWndProc = parent_proc;
            wc.lpszClassName = "ListViewBenchParent";
            RegisterClassA(&wc);
        }
        m_parent = CreateWindowExA(0, "ListViewBenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
            nullptr, nullptr, nullptr);
        list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | style, 0, 0, 640,
            480, m_parent, nullptr, nullptr, nullptr);
        // A single 300-pixel column gives each report row a cell to paint and to hit.
        LVCOLUMNA column {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>("Name");
        column.cx = 300;
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    }
    // Destroying the parent also destroys its child list, so the list handle needs no call of its
    // own.
    ~Window() { DestroyWindow(m_parent); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND list = nullptr;

private:
    HWND m_parent = nullptr;
};

// An owner-data list: the item count alone decides the rows, and parent_proc supplies their text.
class OwnerData : public Window {
public:
    explicit OwnerData(int rows) : Window(LVS_OWNERDATA)
    {
        SendMessageA(list, LVM_SETITEMCOUNT, WPARAM(rows), 0);
        // This paints once before timing, so the first round does not also pay for the list's
        // first full paint.
        UpdateWindow(list);
    }
};

// Passing -1 as the item applies the state to every row. A mask bit whose state bit is clear
// removes that state.
void set_state(HWND list, int item, UINT state, UINT mask)
{
    LVITEMA info {};
    info.state = state;
    info.stateMask = mask;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&info));
}

void BM_PageDownWithPaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    OwnerData window(rows);
    SetFocus(window.list);
    // Row 0 starts focused, so LVM_GETNEXTITEM with LVNI_FOCUSED has a row to report from the
    // first round on.
    set_state(window.list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    for (auto _ : state) {
        const int focus = int(SendMessageA(window.list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        // On the last row, Home jumps back to the top. Otherwise every later Page Down would stay
        // at the end and do no scrolling work.
        SendMessageA(window.list, WM_KEYDOWN, focus == rows - 1 ? VK_HOME : VK_NEXT, 0);
        UpdateWindow(window.list);
    }
}

void BM_HitTest(benchmark::State& state)
{
    OwnerData window(int(state.range(0)));
    // Scrolling to the middle row makes the random points, spread over the whole 640 × 480 client
    // area, fall on rows deep in the list.
    SendMessageA(window.list, LVM_ENSUREVISIBLE, WPARAM(state.range(0) / 2), FALSE);
    Sequence random;
    for (auto _ : state) {
        LVHITTESTINFO info {};
        info.pt = { LONG(random.next(640)), LONG(random.next(480)) };
        benchmark::DoNotOptimize(SendMessageA(window.list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    }
}

void BM_GetNextSelected(benchmark::State& state)
{
    const int rows = int(state.range(0));
    OwnerData window(rows);
    // Only the middle row and the last row are selected. Each round searches from the start for
    // the first selected row and then from that row for the next, so the searches cover the
    // middle-to-end stretch.
    set_state(window.list, rows / 2, LVIS_SELECTED, LVIS_SELECTED);
    set_state(window.list, rows - 1, LVIS_SELECTED, LVIS_SELECTED);
    for (auto _ : state) {
        const auto first = SendMessageA(window.list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED);
        benchmark::DoNotOptimize(SendMessageA(window.list, LVM_GETNEXTITEM, WPARAM(first), LVNI_SELECTED));
    }
}

// Each round selects every row and deselects them again: the deselection is what a click on
// another row costs in a list where everything was selected.
void BM_SelectAndDeselectAll(benchmark::State& state)
{
    OwnerData window(int(state.range(0)));
    for (auto _ : state) {
        set_state(window.list, -1, LVIS_SELECTED, LVIS_SELECTED);
        set_state(window.list, -1, 0, LVIS_SELECTED);
    }
}

// Each round scrolls to the last row and back to the first, so that neither call is a no-op.
void BM_EnsureVisibleLastAndFirst(benchmark::State& state)
{
    const int rows = int(state.range(0));
    OwnerData window(rows);
    for (auto _ : state) {
        SendMessageA(window.list, LVM_ENSUREVISIBLE, WPARAM(rows - 1), FALSE);
        SendMessageA(window.list, LVM_ENSUREVISIBLE, 0, FALSE);
    }
}

// Wrapping the keys lets one pointer to them travel through the sort message's WPARAM to the
// comparison.
struct SortKeys {
    std::vector<std::uint32_t> keys;
};

// LVM_SORTITEMSEX passes the current positions of the two items as a and b, so the keys are looked
// up by position. The result is -1, 0 or 1, by the rule of an ascending unsigned order.
int compare_keys(LPARAM a, LPARAM b, LPARAM keys)
{
    const auto& values = reinterpret_cast<const SortKeys*>(keys)->keys;
    const std::uint32_t left = values[size_t(a)];
    const std::uint32_t right = values[size_t(b)];
    return left < right ? -1 : (left > right ? 1 : 0);
}

// The keys belong to positions, not items, so every round sorts a fresh random order.
void BM_SortItemsEx(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Window window(0);
    // With redraw off, the 100,000 inserts and the later sorts cause no repaint, so the sort
    // timing holds only the sort itself.
    SendMessageA(window.list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < rows; ++i) {
        LVITEMA item {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<char*>("item");
        item.lParam = i;
        SendMessageA(window.list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    Sequence random;
    SortKeys keys;
    for (int i = 0; i < rows; ++i)
        keys.keys.push_back(random.next(1'000'000));
    for (auto _ : state) {
        SendMessageA(window.list, LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(&keys),
            reinterpret_cast<LPARAM>(&compare_keys));
    }
}

} // namespace

// Each cost that must stay flat runs at both 1,000 and 100,000 rows, so any growth with the row
// count shows side by side. The sort runs only at 100,000 rows, in milliseconds.
BENCHMARK(BM_PageDownWithPaint)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->Arg(1'000)->Arg(100'000);
BENCHMARK(BM_GetNextSelected)->Arg(1'000)->Arg(100'000);
BENCHMARK(BM_SelectAndDeselectAll)->Arg(1'000)->Arg(100'000);
BENCHMARK(BM_EnsureVisibleLastAndFirst)->Arg(1'000)->Arg(100'000);
BENCHMARK(BM_SortItemsEx)->Arg(100'000)->Unit(benchmark::kMillisecond);
