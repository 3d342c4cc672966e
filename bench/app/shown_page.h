#pragma once

// A page of the real main window shown as a user opens it: the benchmarks of the program's pages
// measure from ShowPage until the UI thread is idle after the page's first paint.

#include <cstdio>
#include <cstdlib>

#include "app/shell/main_frame.h"
#include "bench/support/run_until_idle.h"
#include "framework/ui/main_child_frame.h"

namespace bench {

/// Shows the page of that slot and runs until idle; the page, which must be a TPage.
template <class TPage>
TPage& ShowShellPage(CMainFrame& frame, int nSlot)
{
    if (!frame.ShowPage(nSlot))
        std::abort();
    RunUntilIdle();
    auto* pPage = dynamic_cast<TPage*>(frame.GetChildFrame()->GetPage());
    if (pPage == nullptr) {
        std::fprintf(stderr, "the page of slot %d is not the one measured\n", nSlot);
        std::abort();
    }
    return *pPage;
}

} // namespace bench
