#pragma once

#include "framework/controls/new_help_ctrl.h"

/// Collapses or expands the help pane at the window's right edge and narrows or widens the window
/// with it, from the widths the window and the pane have when expanded.
void ApplyHelpPaneWidth(CWnd* pWindow, CNewHelpCtrl& pane, BOOL bCollapsed, int nExpandedWindowWidth,
                        int nExpandedPaneWidth, int nCollapsedPaneWidth);
