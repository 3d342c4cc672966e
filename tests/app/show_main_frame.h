#pragma once

// Puts up the program's main window for a test the way the program does, minus the menu bar the
// program never shows.

#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/support/process_queue.h"

namespace app_test {

/// Loads a new main window object from the program's resources, makes it the application's main
/// window and shows it at the given size; false when its window could not be made.
inline bool ShowMainFrame(CWinApp& app, CFrameWnd* pFrame, int nWidth, int nHeight)
{
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return false;
    pFrame->SetMenu(nullptr);
    app.m_pMainWnd = pFrame;
    pFrame->SetWindowPos(nullptr, 0, 0, nWidth, nHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    return true;
}

/// Destroys the main window when it still stands, takes it from the application and runs what
/// its destruction queued; the frame object deletes itself with its window.
inline void CloseMainFrame(CWinApp& app, CFrameWnd* pFrame)
{
    if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
        pFrame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    test_support::ProcessQueue();
}

} // namespace app_test
