#pragma once

// The start-up's contact step: the contact the last session or a sibling program's hand-over made
// current.

#include "platform/mfc/mfc.h"

/// Makes the contact with that id of the current source the current contact; a contact that
/// does not load leaves the current contact empty. 0 leaves the current contact as it is.
void RestoreCurrentContact(DWORD dwContactId);
