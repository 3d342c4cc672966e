/*
 * Loads the given contact into the current contact, resetting it when the load fails; id 0 changes
 * nothing.
 */
#include "app/shell/startup_contact.h"

#include "app/contacts/kontakt_data.h"

void RestoreCurrentContact(DWORD dwContactId)
{
    if (dwContactId == 0)
        return;
    CKontaktData& contact = *GetCurrentContact();
    if (!contact.Load(dwContactId))
        contact.Reset();
}
