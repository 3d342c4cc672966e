#pragma once

// Making a stored letter the current document, as opening it and the start-up both do, and the
// message for a body file that cannot be read.

#include "platform/mfc/mfc.h"

/// Makes record dwId of the document store the current document, unmodified. FALSE, with an
/// empty document, when the store has no such record. A body file that cannot be read is
/// reported and leaves the document empty, but the record still counts as loaded.
BOOL LoadCurrentDocument(DWORD dwId);

/// Message 139: the body file of a stored letter could not be read.
void ReportLoadFailed(const CString& strFileName);
