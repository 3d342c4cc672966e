#pragma once

// The layer's extension for a program's entry point: where its windows show. Windows programs
// never choose; here a program runs on the desktop or, without one, off-screen.

#include "platform/mfc/string.h"

/// Shows the program's windows on the desktop that $DISPLAY names, and makes the headless host the
/// fallback, so that without a display the command-line modes run anywhere. *pbDesktop tells
/// whether the desktop is in use. FALSE, with the reason in strError, when a display is named but
/// cannot be opened or the desktop host's module beside the executable cannot be loaded. GTK is
/// loaded here, with that module, and only when a display is named. Call it once, before the first
/// window.
BOOL AfxInitHost(BOOL* pbDesktop, CString& strError);
