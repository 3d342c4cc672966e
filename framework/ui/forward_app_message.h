#pragma once

// How an application message travels from a dialog or page down the chain of framework dialogs
// opened from it. Under the owner rules a dialog opened from a child window (a page of the main
// window, a property page) is owned by that child's top-level ancestor, not by the child; a
// top-level dialog owns the dialogs opened from it itself.

#include "platform/mfc/mfc.h"

/// Offers the message to each visible CNewDialog and CNewPropertySheet whose owner is pWnd (a
/// top-level window) or pWnd's top-level ancestor (a child window), in enumeration order and as
/// long as it stays visible, through its own ForwardAppMessage; TRUE at the first that handled
/// it, FALSE when none did or pWnd has no window.
BOOL ForwardAppMessageToOwnedDialogs(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
