/*
 * Runs one pass over the current source with one local record, copying the shown fields of each
 * contact that matches the text into a hit.
 */
#include "app/contacts/contact_search.h"

#include "app/contacts/kontakt_data.h"
#include "app/contacts/salutation_symbol.h"

std::vector<ContactSearchHit> FindContacts(const char* pszText)
{
    std::vector<ContactSearchHit> hits;
    CKontaktData contact;
    // Reset starts the pass at the first contact; LoadNext then refills the same record at each
    // step.
    contact.Reset();
    while (contact.LoadNext()) {
        if (!contact.Matches(pszText))
            continue;
        ContactSearchHit hit;
        hit.id = contact.id;
        hit.nImage = GetSalutationSymbol(contact.anrede);
        hit.firma = contact.firma;
        hit.name = contact.name;
        hit.strasse = contact.strasse;
        hit.stadt = contact.stadt;
        hits.push_back(hit);
    }
    return hits;
}
