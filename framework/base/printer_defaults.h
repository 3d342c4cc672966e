#pragma once

// What every print dialog of the program shares: its flags and the orientation kept in the
// application's printer defaults.

#include "platform/mfc/mfc.h"

/// The print dialog's flags: the printer DC back, copies and collation left to the device mode, no
/// selection; with page numbers to choose, and without.
inline constexpr DWORD PRINT_FLAGS_WITH_RANGE = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION;
inline constexpr DWORD PRINT_FLAGS_WITHOUT_RANGE = PRINT_FLAGS_WITH_RANGE | PD_NOPAGENUMS;

/// Writes the orientation into the application's printer defaults, where the next dialog starts
/// from it and later dialogs keep it. Nothing happens without an application or a device mode.
void SetDefaultPrinterOrientation(BOOL bLandscape);
