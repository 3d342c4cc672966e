#pragma once

// Finding contacts of the current source by a text, as the search dialog lists them.

#include <vector>

#include "platform/mfc/mfc.h"

/// One contact that matched: what a row of the search list shows of it.
struct ContactSearchHit {
    DWORD id = 0;
    /// The salutation's icon-strip cell.
    int nImage = 0;
    CString firma;
    CString name;
    CString strasse;
    CString stadt;
};

/// Every contact of the current source that matches the text (CKontaktData::Matches), in the
/// source's order. Runs one whole iteration of the source, so nothing else may be iterating.
std::vector<ContactSearchHit> FindContacts(const char* pszText);
