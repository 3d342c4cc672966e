#pragma once

// The recovery copy: when the program is ended from outside (a sibling program, the framework's
// restart) it must go at once and cannot ask, so a document with unsaved changes is written to
// "tmp/recovery.<computer>.<user>.rtf" (the body) and ".ini" (record id and stationery slot)
// instead. The next start on the same computer by the same user offers to bring the changes
// back. Several workstations share the data folder: each finds, offers and removes only its own
// copy, so that nobody is offered another's letter with another's record id.

#include "platform/mfc/mfc.h"

class CTextDocument;

/// Writes the document's body and its record id and stationery slot to the two recovery files,
/// each through a temporary file; the document itself is left as it is. FALSE when a file could
/// not be written.
BOOL WriteRecoveryCopy(CTextDocument& document);
/// When this workstation's recovery copy exists, asks whether to restore it. Yes makes its record current again
/// (a new document with the stored slot when the record is gone, a new document with slot 0 when
/// the id file is damaged), puts the recovered body in and marks the document modified. Either
/// answer removes both files. TRUE when a copy was restored.
BOOL OfferRecoveryCopy(CTextDocument& document);
