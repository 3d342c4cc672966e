#pragma once

// The cloud bar's way onto the screen when the records go offline: the user chose to work without
// the drive, at a failed request or at the login, and the bar offers to connect again.

#include "platform/mfc/mfc.h"

/// Shows or hides the bar in the frame and lays the frame out anew around it.
void ShowBarInFrame(CFrameWnd* pFrame, CControlBar* pBar, BOOL bShow);

/// Shows the main frame's cloud bar, starts its reachability polling, updates its text and lays
/// the frame out anew. While the frame or its bar has no window yet, the frame is told to show the
/// bar once it creates it. Nothing happens without a main frame.
void ShowCloudBar();
