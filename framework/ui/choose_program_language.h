#pragma once

// The language command of an option page: every page that offers it runs this one function, so
// that the dialog, the stored choice and the rebuilt page behave alike wherever it is chosen.

#include "platform/mfc/mfc.h"

/// Runs the language dialog over the program's language file with pParent as its owner; after a
/// choice posts ID_CHANGELANGUAGE to the main window, which rebuilds the page in the new
/// language. Without a language file, or on Cancel, nothing happens and the result is FALSE.
BOOL ChooseProgramLanguage(CWnd* pParent);
