#pragma once

// The millimetre edits of the dialogs: a number followed by its unit, read by the data exchange
// and written back with the unit when the user leaves the edit.

#include "platform/mfc/mfc.h"

/// For the millimetre edits' EN_KILLFOCUS: re-reads the dialog and, when that succeeds, shows the
/// values again with their unit; the focus stays where the user moved it.
void RefreshUnitEdits(CDialog* pDlg);
/// The translated unit of the millimetre edits.
CString MillimetreUnit();
