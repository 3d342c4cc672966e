#pragma once

// The page that the main frame's own page factory shows for the print page. Page output lives
// above the framework and registers it with the frame when it builds that page.

class CMainChildDlg;

/// Returns a new print page on the heap, not yet created, or null.
using PrintPageFactory = CMainChildDlg* (*)();
