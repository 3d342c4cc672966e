#pragma once

// The contacts' process-wide state that a change of contact source rewrites, given back at the end
// of a test: the source, the current contact, the marks, the handed-over ids and the source's
// groups and countries.

#include "app/contacts/init_handover.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/marked_contacts.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"

namespace app_test {

class ContactStateRestored {
public:
    ContactStateRestored() { m_handoverIds.Append(g_HandoverIds); }
    ~ContactStateRestored()
    {
        g_ContactTyp = m_nContactTyp;
        *GetCurrentContact() = m_contact;
        MarkedContactIds()->RemoveAll();
        g_HandoverIds.RemoveAll();
        g_HandoverIds.Append(m_handoverIds);
        LoadContactNames();
    }
    ContactStateRestored(const ContactStateRestored&) = delete;
    ContactStateRestored& operator=(const ContactStateRestored&) = delete;

private:
    int m_nContactTyp = g_ContactTyp;
    CKontaktData m_contact = *GetCurrentContact();
    CMyDWordArray m_handoverIds;
};

} // namespace app_test
