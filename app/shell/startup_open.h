#pragma once

// The start with "/open": the open dialog asks which letter to begin with before the main window
// shows, offering "Neues Dokument" besides the stored letters.

#include "app/shell/startup_state.h"
#include "platform/mfc/mfc.h"

/// Runs the open dialog over pParent. TRUE after OK, with inputs' m_bOpen set and m_nOpenedDocId
/// the chosen record (0 for "Neues Dokument"); FALSE, inputs unchanged, for any other answer,
/// which ends the program.
BOOL AskStartupDocument(CWnd* pParent, StartupInputs& inputs);
