#include "framework/ui/help_pane_width.h"

void ApplyHelpPaneWidth(CWnd* pWindow, CNewHelpCtrl& pane, BOOL bCollapsed, int nExpandedWindowWidth,
                        int nExpandedPaneWidth, int nCollapsedPaneWidth)
{
    pane.m_bCollapsed = bCollapsed;
    CRect rcPane;
    pane.GetWindowRect(&rcPane);
    CRect rcWindow;
    pWindow->GetWindowRect(&rcWindow);
    const int nPaneWidth = bCollapsed ? nCollapsedPaneWidth : nExpandedPaneWidth;
    const int nWindowWidth = nExpandedWindowWidth - nExpandedPaneWidth + nPaneWidth;
    constexpr UINT nFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
    // Shrinking the pane before the window, and growing the window before the pane, keeps the pane
    // inside the window at every step.
    if (bCollapsed) {
        pane.SetWindowPos(nullptr, 0, 0, nPaneWidth, rcPane.Height(), nFlags);
        pWindow->SetWindowPos(nullptr, 0, 0, nWindowWidth, rcWindow.Height(), nFlags);
    } else {
        pWindow->SetWindowPos(nullptr, 0, 0, nWindowWidth, rcWindow.Height(), nFlags);
        pane.SetWindowPos(nullptr, 0, 0, nPaneWidth, rcPane.Height(), nFlags);
    }
    pWindow->Invalidate(TRUE);
    pWindow->UpdateWindow();
}
