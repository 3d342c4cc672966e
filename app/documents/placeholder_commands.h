#pragma once

// The commands of the placeholder menu and the bracketed name each one inserts, shared by the
// letter editor and the e-mail text of the options.

#include "platform/mfc/mfc.h"

/// The string of the placeholder nCommand inserts; 0 for a command that inserts none.
UINT PlaceholderStringOfCommand(UINT nCommand);
