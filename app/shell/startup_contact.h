#pragma once

// The start-up's contact steps: the groups and countries of the current source, and the contact
// the last session or a sibling program's hand-over made current.

#include "platform/mfc/mfc.h"

/// Loads the groups and the countries of the current source g_ContactTyp.
void LoadContactNames();

/// Makes the contact with that id of the current source the current contact; a contact that
/// does not load leaves the current contact empty. 0 leaves the current contact as it is.
void RestoreCurrentContact(DWORD dwContactId);
