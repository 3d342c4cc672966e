#pragma once

// The seven pages of the main window: which object each page id gets. A page's own class takes
// the place of the placeholder in its row once it is built.

#include "platform/mfc/mfc.h"

class CMainChildDlg;

/// A new page object for page ids 0 to 6, owned by the caller until the child frame takes it;
/// null for any other id.
CMainChildDlg* CreateShellPage(int nPageId);
