#pragma once

// The page that the main frame's own page factory shows for the print page. Every frame registers
// the framework's own print page when it is made; a test or a program may register another.

class CMainChildDlg;

/// Returns a new print page on the heap, not yet created, or null.
using PrintPageFactory = CMainChildDlg* (*)();
