#pragma once

// The demo's import: a worker that counts to 100 on the clock, telling the progress dialog its
// status text and bar position at every step, and returns DEMO_IMPORT_RESULT unless cancelled
// (then the count reached).

#include "framework/ui/x_progress.h"
#include "platform/mfc/mfc.h"

inline constexpr int DEMO_IMPORT_RESULT = 7;
inline constexpr int DEMO_IMPORT_STEPS = 100;
/// Milliseconds between two steps, so that a person (or a screenshot) sees the bar move.
inline constexpr DWORD DEMO_IMPORT_STEP_MS = 40;

/// The worker; pUser is unused.
int DemoImportWorker(void* pUser, XProgress* pDlg);
/// Runs the import under the progress dialog owned by pParent's frame; logs open, close and result.
int RunDemoImport(CWnd* pParent);
