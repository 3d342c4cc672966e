#pragma once

// One contact as the rest of the program sees it, whatever sibling program it comes from: a
// record id, a salutation code, eight texts and 200 group flags.

#include "platform/mfc/mfc.h"

/// A contact of the current source: what the side bar, the letters and the lists show of it.
class CKontaktData {
public:
    /// The number of texts that GetField addresses.
    static constexpr int TextCount = 8;
    static constexpr int GroupCount = 200;
    /// The salutation codes; every other value salutes nobody, like a company.
    enum Salutation { AnredeHerr = 0, AnredeFrau = 1, AnredeFirma = 2, AnredeFamilie = 3, AnredeEhepaar = 4, AnredeFraeulein = 5 };

    CKontaktData();

    /// The record id in its source; 0 = no contact.
    DWORD id = 0;
    int anrede = 0;
    CString nummer;
    CString firma;
    CString firma2;
    /// First and last name in one text.
    CString name;
    CString strasse;
    /// Postcode and town.
    CString stadt;
    CString land;
    CString email;
    /// Nonzero = member of the source's group of that number.
    int gruppen[GroupCount] = {};

    /// Every field 0 or empty; then every source's iteration starts again at its first record.
    void Reset();
    /// Loads the contact with that record id from the current source g_ContactTyp. FALSE, with
    /// this object unchanged, for a source that is not installed, no source, or no such record.
    BOOL Load(DWORD dwId);
    /// The next contact of the current source, after Reset the first. FALSE at the end, for a
    /// source that is not installed and for no source, with this object unchanged. There is one
    /// iteration per source in the process: a caller finishes its loop before another starts.
    BOOL LoadNext();
    /// TRUE when the text, lower-cased, occurs in one of the eight texts, lower-cased; an empty
    /// text matches every contact.
    BOOL Matches(const char* pszText) const;
    /// Each non-empty text of company, second company line, name, street and town, each
    /// followed by "<br>" (bHtml, the texts escaped for the markup controls) or "\n"; empty when
    /// all five are empty.
    CString GetAddressBlock(BOOL bHtml) const;

    /// A copy of text 0 (nummer) to 7 (email); empty for any other index.
    CString GetField(int nIndex) const;

    /// The name as "Last, First": a company's name untouched; otherwise a name with an inner
    /// comma is taken as written "Last, First", else the last word is the last name.
    CString GetSortName() const;
    /// The text after the sort name's first comma; empty without one.
    CString GetFirstName() const;
    /// The text before the sort name's first comma; empty without one.
    CString GetLastName() const;

    /// The eleven merge fields joined by ";", with every ";" inside a value removed: number,
    /// company, second company line, name, street, town, country, the salutation sentence,
    /// today's date, first name, last name.
    CString GetMergeLine() const;

    /// Lets the user search a contact of the current source and loads it into this object:
    /// TRUE when one was loaded. A chosen contact that fails to load leaves this object reset;
    /// cancelling leaves it as it was. With no sibling program on this computer it shows the
    /// notice instead, unless the user turned the notice off. Defined beside the search dialog.
    BOOL SelectBySearch(CWnd* pParent);

private:
    /// Clears the fields only, leaving the iterations where they are.
    void ClearFields();
    CString GetSalutation() const;
};

/// The one current contact of the process, created empty on first use; never null.
CKontaktData* GetCurrentContact();
