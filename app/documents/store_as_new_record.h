#pragma once

// Storing a letter as a new record: "Speichern unter..." and the first save of a new letter.

#include "platform/mfc/mfc.h"

class CTextDocument;

/// Writes the body over the reserved file pszFileName of the data folder, then makes the record a
/// new one (stationery slot kept, so that the letterhead stays) with that file, the title, the
/// rubric and today as its last save, and inserts it under a fresh id; the earlier record, if any,
/// stays in the store as it was. TRUE with the modified flag cleared. FALSE, with the file
/// removed and the modified flag as it was, when the body or the record cannot be written; a
/// record that was not inserted leaves the document without record id and file name, so that the
/// next save asks for a title again. Shows nothing: the caller reports it.
BOOL StoreAsNewRecord(CTextDocument& document, const char* pszFileName, const char* pszTitle, int nRubric);
