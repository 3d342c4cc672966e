// The manual page in the real main window on the headless host, with the manual that ships beside
// the program. Measured: the page from ShowPage until it is idle after its first paint (the file
// opened, its outline listed, the visible pages rendered), and a double click on a chapter until
// the strip is repainted at that chapter's page, alternating between the first and the last
// chapter so that every jump renders pages the strip did not show. Each step runs in repetitions,
// reported as their median and maximum, with the goal beside it as the counter "goal_ms": the page
// in 300 ms, a jump in 100 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/manual/handbuch_dlg.h"
#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "bench/app/headless_program.h"
#include "bench/app/shown_page.h"
#include "bench/support/run_until_idle.h"
#include "bench/support/ui_step.h"
#include "framework/controls/new_list_ctrl2.h"
#include "platform/mfc/mfc.h"
#include "tests/app/show_main_frame.h"
#include "tests/support/headless/headless_render.h"

namespace {

namespace script = platform::user::script;
using bench::MedianAndMaxOfRuns;
using bench::RunUntilIdle;
using bench::StepTimer;

/// The main window at the size of the desktop the program is made for.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 1024;
/// The goals, in milliseconds.
constexpr double kPageShownGoalMs = 300;
constexpr double kChapterJumpGoalMs = 100;

bench::HeadlessProgram& TheProgram()
{
    static bench::HeadlessProgram program("manual_page_bench");
    return program;
}

/// The main window at the desktop's size on another page; the manual's position is given back at
/// the end.
class MainWindow {
public:
    MainWindow()
    {
        m_pFrame = new CMainFrame;
        if (!app_test::ShowMainFrame(TheProgram().m_app, m_pFrame, kFrameWidth, kFrameHeight))
            std::abort();
        LeaveManual();
    }
    ~MainWindow()
    {
        m_pFrame->DestroyWindow();
        TheProgram().m_app.m_pMainWnd = nullptr;
        RunUntilIdle();
        g_nHandbuchScrollPos = m_nScrollPos;
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void LeaveManual()
    {
        m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE);
        RunUntilIdle();
    }

    CHandbuchDlg& ShowManual() { return bench::ShowShellPage<CHandbuchDlg>(*m_pFrame, SHELL_PAGE_MANUAL); }

    CMainFrame* m_pFrame = nullptr;

private:
    const int m_nScrollPos = g_nHandbuchScrollPos;
};

/// The page from ShowPage until it is idle after its first paint, at the top of the manual.
void BM_ManualPageShown(benchmark::State& state)
{
    MainWindow window;
    int nChapters = 0;
    for (auto _ : state) {
        g_nHandbuchScrollPos = 0;
        const StepTimer timer;
        CHandbuchDlg& page = window.ShowManual();
        timer.Stop(state);
        nChapters = page.GetChapterList()->GetItemCount();
        window.LeaveManual();
    }
    state.counters["chapters"] = nChapters;
    state.counters["goal_ms"] = kPageShownGoalMs;
    if (nChapters == 0)
        state.SkipWithError("the manual's chapters are not listed: is manual/manual_de.pdf beside the benchmark?");
}

/// A double click on a chapter until the strip is repainted there, between the first and the last.
void BM_ManualChapterJump(benchmark::State& state)
{
    MainWindow window;
    g_nHandbuchScrollPos = 0;
    CHandbuchDlg& page = window.ShowManual();
    CNewListCtrl2& list = *page.GetChapterList();
    const int nRows = list.GetItemCount();
    if (nRows < 2) {
        state.SkipWithError("the manual has fewer than two chapters");
        return;
    }
    int nJump = 0;
    bool bMoved = true;
    for (auto _ : state) {
        const int nRow = nJump++ % 2 == 0 ? nRows - 1 : 0;
        CRect rc;
        list.GetItemRect(nRow, &rc, LVIR_LABEL);
        const int nBefore = page.m_Viewer.m_nScrollPos;
        const StepTimer timer;
        script::double_click(list.m_hWnd, rc.CenterPoint());
        if (!script::run_to_end())
            std::abort();
        RunUntilIdle();
        timer.Stop(state);
        bMoved = bMoved && page.m_Viewer.m_nScrollPos != nBefore;
    }
    state.counters["goal_ms"] = kChapterJumpGoalMs;
    if (!bMoved)
        state.SkipWithError("a double click did not move the strip");
}

} // namespace

BENCHMARK(BM_ManualPageShown)->Apply(MedianAndMaxOfRuns);
BENCHMARK(BM_ManualChapterJump)->Apply(MedianAndMaxOfRuns);
