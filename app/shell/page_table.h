#pragma once

// The seven pages of the main window: which object each page id gets.

#include "platform/mfc/mfc.h"

class CMainChildDlg;

/// A new page object for page ids 0 to 6, owned by the caller until the child frame takes it;
/// null for any other id.
CMainChildDlg* CreateShellPage(int nPageId);
