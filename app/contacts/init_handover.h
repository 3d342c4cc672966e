#pragma once

// The hand-over file "init.txt" in the data folder. A sibling program (or a script) writes it
// before it starts this program with "/init", to open the contact list on its contacts: lines
// "key=value", keys without regard to case, anything not understood skipped. The file stays in
// place; the contact options remove it when the contact source changes.

#include "platform/mfc/mfc.h"

#include "framework/base/my_dword_array.h"

/// The contact ids handed over ("kid"), which limit the contact list; empty without a file.
extern CMyDWordArray g_HandoverIds;

/// Reads "init.txt": fills g_HandoverIds and the client numbers, stores the handed list filter
/// in the settings and switches the contact source to that of the handed contact. Returns the
/// contact to make current, 0 for none, which is also the answer when a list filter was handed
/// over (bFilter TRUE) or there is no file.
///
/// The file may be ANSI, UTF-8 or UTF-16LE: a byte-order mark decides; without one the file is
/// ANSI unless it is well-formed UTF-8 with at least one multi-byte character. Characters
/// outside the ANSI code page become "?".
DWORD ReadInitHandover(BOOL& bFilter);
