#pragma once

// The contacts the user marked in the contact list. The marks outlive the page and the program:
// the page reads them from "listen.txt" in the data folder when it opens and writes them back
// when it closes.

#include "platform/mfc/mfc.h"

#include "framework/base/my_dword_array.h"

/// The ids of the marked contacts, created empty on first use; never null.
CMyDWordArray* MarkedContactIds();

/// The file the marks are kept in: "listen.txt" in the data folder.
CString MarkedContactsFile();
/// Empties the marks and reads them from their file when it exists; FALSE when it does not.
BOOL LoadMarkedContacts();
/// Writes the marks to their file; FALSE when it cannot be written.
BOOL SaveMarkedContacts();
