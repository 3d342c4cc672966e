#pragma once

// What every print job of the program shares: the dialog's flags, the orientation kept in the
// application's printer defaults, running the dialog and starting the document.

#include "platform/mfc/mfc.h"

/// The print dialog's flags: copies and collation left to the device mode, no selection, no "print
/// to file" box (the desktop's dialog offers its own file printer); with page numbers to choose, and
/// without. The dialog returns its printer DC in any case.
inline constexpr DWORD PRINT_FLAGS_WITH_RANGE = PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
inline constexpr DWORD PRINT_FLAGS_WITHOUT_RANGE = PRINT_FLAGS_WITH_RANGE | PD_NOPAGENUMS;

/// Writes the orientation into the application's printer defaults, where the next dialog starts
/// from it and later dialogs keep it. Nothing happens without an application or a device mode.
void SetDefaultPrinterOrientation(BOOL bLandscape);

/// Offers pages 1..nPages (no page numbers set when nPages is 0 or less), runs the dialog and
/// attaches the chosen printer's DC to dc. FALSE when the user cancels, with a DC the dialog made
/// anyway deleted, or when no DC comes.
BOOL RunPrintDialog(CPrintDialog& dialog, int nPages, CDC& dc);

/// Starts the job on dc under the application's name. On failure the DC is deleted and the result
/// is FALSE.
BOOL StartPrintDoc(CDC& dc);
