/*
 * Fills the letter's merge lines for one contact or for the list's rows, prints, and then puts
 * back the lines it replaced.
 */
#include "app/output/serial_letter_print.h"

#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"

void LoadLetterContact(CKontaktData& contact, DWORD dwFirstId)
{
    // Reset comes first so the contact stays empty in two cases: when no id is given, or when
    // there is a current contact but g_ContactTyp is 0.
    contact.Reset();
    const DWORD dwCurrentId = GetCurrentContact()->id;
    if (dwFirstId != 0)
        contact.Load(dwFirstId);
    else if (dwCurrentId != 0 && g_ContactTyp != 0)
        contact.Load(dwCurrentId);
}

BOOL PrintLetterForChoice(CWnd* pParent, BOOL bSingleDocument, const CKontaktData& contact,
                          const std::vector<ContactListRow>& rows)
{
    CTextDocument& document = *GetCurrentDocument();
    CStringArray before;
    before.Copy(document.m_mergeLines);
    document.m_mergeLines.RemoveAll();
    if (bSingleDocument) {
        document.m_mergeLines.Add(contact.GetMergeLine());
    } else {
        // Reset starts the source's one scan, which the feed's contact continues.
        CKontaktData().Reset();
        // The lambda pulls each next contact of the scan.
        BuildSerialMergeLines(rows, [](CKontaktData& next) { return next.LoadNext(); }, document.m_mergeLines);
    }
    const BOOL bPrinted = document.Print(pParent);
    // Restored whether or not printing succeeded.
    document.m_mergeLines.Copy(before);
    return bPrinted;
}
