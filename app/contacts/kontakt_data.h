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

    /// Every field 0 or empty.
    void Reset();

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

private:
    CString GetSalutation() const;
};

/// The one current contact of the process, created empty on first use; never null.
CKontaktData* GetCurrentContact();
