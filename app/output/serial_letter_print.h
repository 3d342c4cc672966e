#pragma once

// The current letter printed for the contact list's contacts, once the serial-letter choice is
// made (PrintLetterForContacts, beside the choice in rundbrief_dlg.h, asks it): one letter for
// the chosen contact or one for every marked row, as one print job. The merge lines the letter
// held before are put back once the job is done, so that a later print from the editor or the
// preview prints what it did before.

#include <vector>

#include "platform/mfc/mfc.h"

#include "app/contacts/contact_list_rules.h"
#include "app/contacts/kontakt_data.h"

/// The contact the single document is for: contact dwFirstId, or without one the current
/// contact while a contact source is set; an empty contact when it cannot be loaded.
void LoadLetterContact(CKontaktData& contact, DWORD dwFirstId);

/// Prints the current letter with pParent owning the print dialog: for the contact when
/// bSingleDocument, else one letter per row in row order (the row's cells stand in for a contact
/// the source no longer has), and without rows the letter once, unmerged. TRUE when the job was
/// sent; FALSE on cancel or when printing failed.
BOOL PrintLetterForChoice(CWnd* pParent, BOOL bSingleDocument, const CKontaktData& contact,
                          const std::vector<ContactListRow>& rows);
