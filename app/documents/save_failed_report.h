#pragma once

// The message a user reads when a letter or its record could not be saved, shared by the editor's
// saves and the catalogue's changes to stored letters.

#include "platform/mfc/mfc.h"

/// Message 138: the document could not be saved under that body file name.
void ReportSaveFailed(const CString& strFileName);
