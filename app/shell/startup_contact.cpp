#include "app/shell/startup_contact.h"

#include "app/contacts/kontakt_data.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"

void LoadContactNames()
{
    theContactGroups.LoadGroups(g_ContactTyp);
    theCountries.Clear();
    theCountries.LoadCountries(g_ContactTyp);
}

void RestoreCurrentContact(DWORD dwContactId)
{
    if (dwContactId == 0)
        return;
    CKontaktData& contact = *GetCurrentContact();
    if (!contact.Load(dwContactId))
        contact.Reset();
}
