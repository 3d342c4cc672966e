#pragma once

// What the contact-source dialog shows and stores: the source the contacts come from, each
// source's own folder with the switch that the folder is given by hand, and whether the last
// contact is made current at start. Storing a new source starts the contacts afresh.

#include "platform/mfc/mfc.h"

#include "app/contacts/sibling_folders.h"

struct ContactSourceChoice {
    /// 0 (not connected) to 12.
    int m_nSource = 0;
    int m_nRemember = 1;
    /// By source; entry 0 is unused.
    int m_anManual[ContactSourceCount] = {};
    CString m_astrFolder[ContactSourceCount];
};

/// The choice as the settings give it. A source 1 to 10 without a stored folder shows the folder
/// its lookup finds; sources 11 and 12 keep an empty one.
ContactSourceChoice LoadContactSourceChoice();

/// Stores every source's switch and folder, has the folder lookups read them again and stores the
/// remember switch. A source other than the stored or the current one becomes current: the
/// current contact, the hand-over file and its ids, the marks and the list filters are reset,
/// and the groups and countries of the new source are loaded. TRUE when the source changed.
BOOL StoreContactSourceChoice(const ContactSourceChoice& choice);

/// The default folder of source nSource: its folder lookup for 1 to 10, empty otherwise.
CString LookUpSourceFolder(int nSource);
