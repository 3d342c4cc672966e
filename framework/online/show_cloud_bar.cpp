/*
 * Puts the main frame's cloud bar on screen. ShowCloudBar finds the frame and its bar and, while
 * either has no window, leaves a flag on the frame. Otherwise it shows the bar through
 * ShowBarInFrame, then starts the bar's polling and updates its text.
 */
#include "framework/online/show_cloud_bar.h"

#include "framework/online/cloud_drive_client.h"
#include "framework/ui/new_frame.h"

void ShowBarInFrame(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow)
{
    pFrame->ShowControlBar(pBar, bShow, FALSE);
    pFrame->RecalcLayout();
    // SWP_FRAMECHANGED without a move, size or z-order change only makes the frame recompute its
    // frame area after the new layout.
    pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void ShowCloudBar()
{
    auto* pFrame = dynamic_cast<CNewFrame*>(AfxGetMainWnd());
    if (pFrame == nullptr)
        return;
    CDialogBar* pBar = pFrame->GetCloudBar();
    if (pFrame->GetSafeHwnd() == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr) {
        pFrame->m_bShowCloudBar = TRUE;
        return;
    }
    ShowBarInFrame(pFrame, pBar, TRUE);
    if (auto* pControl = dynamic_cast<CloudBarControl*>(pBar)) {
        pControl->StartPolling();
        pControl->UpdateText();
    }
}
