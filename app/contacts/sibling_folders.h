#pragma once

// The contact source and what the program knows of the sibling programs' data folders on this
// computer. The sibling programs' data are only ever read.

#include "platform/mfc/mfc.h"

/// The current contact source, 0 (none) to 12; set at start-up and by the contact options.
extern int g_ContactTyp;

/// The client numbers of the invoicing program (0 = no client), one per client-capable version:
/// 7, 8, 9, and 10 and 11 together. They are only ever set together, from the hand-over file.
struct CMandantNumbers {
    ULONG nBelvano7 = 0;
    ULONG nBelvano8 = 0;
    ULONG nBelvano9 = 0;
    ULONG nBelvano10 = 0; ///< versions 10 and 11
};
extern CMandantNumbers g_Mandant;

/// Gives all four client numbers the same value.
void SetMandant(ULONG nMandant);

/// TRUE when the sibling program of contact source nType (1 to 12) has a data folder on this
/// computer; FALSE for every other value, 0 included. It looks only at settings and the
/// registry, never at the disk. No folder lookup stands yet, so no source counts as installed.
BOOL IsContactSourceInstalled(int nType);
