/*
 * Decides what the contact list shows and does, working on plain data. IsListedContact filters
 * each contact a fill reads, using a CSortedContactIds built once from the hand-over ids.
 * RowsToMark picks the rows a mark command changes, and SalutationWordId and ContactRowImage give
 * a row's word and picture. BuildSerialMergeLines and CollectDistinctCountries each use up one
 * pass of a ContactFeed. ContactFromRow rebuilds a contact from a row's screen texts when the
 * source has none for it.
 */
#include "app/contacts/contact_list_rules.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "framework/base/ui_language.h"
#include "resources/resource.h"

// Sorted once here so that each Contains is a binary search through FindSorted instead of a scan.
CSortedContactIds::CSortedContactIds(const CDWordArray& ids)
{
    m_ids.Copy(ids);
    m_ids.Sort();
}

BOOL IsListedContact(const CKontaktData& contact, const ContactListFilter& filter,
                     const CSortedContactIds& handover)
{
    // Hand-over ids override both filters: a contact they name is listed even outside the selected
    // groups or country.
    if (!handover.IsEmpty())
        return handover.Contains(contact.id);
    // A group filter with no group selected lets no contact through. Example: anGroups[3] = 1 and
    // contact.gruppen[3] = 5 pass at i = 3 and end the loop.
    if (filter.bGroupFilter) {
        BOOL bInGroup = FALSE;
        for (int i = 0; i < CKontaktData::GroupCount && !bInGroup; ++i)
            bInGroup = filter.anGroups[i] != 0 && contact.gruppen[i] != 0;
        if (!bInGroup)
            return FALSE;
    }
    // With no country filter, or an empty filter country, every contact that got this far is
    // listed.
    if (filter.bCountryFilter && !filter.strCountry.IsEmpty())
        return contact.land.CompareNoCase(filter.strCountry) == 0;
    return TRUE;
}

std::vector<int> RowsToMark(const std::vector<BOOL>& checks, const std::vector<int>& selected, BOOL bState)
{
    std::vector<int> rows;
    const auto markIfDifferent = [&](int nRow) {
        // Rows outside checks are skipped, and both sides are reduced to true or false, so a
        // stored check of 2 counts as set. Example: checks {TRUE, FALSE, TRUE}, one selected row
        // and bState FALSE give rows 0 and 2.
        if (nRow >= 0 && nRow < static_cast<int>(checks.size()) && (checks[nRow] != FALSE) != (bState != FALSE))
            rows.push_back(nRow);
    };
    // A single selected row is where the user clicked, not a choice of rows.
    if (selected.size() >= 2) {
        for (const int nRow : selected)
            markIfDifferent(nRow);
    } else {
        for (int nRow = 0; nRow < static_cast<int>(checks.size()); ++nRow)
            markIfDifferent(nRow);
    }
    return rows;
}

UINT SalutationWordId(int nAnrede)
{
    // Code n maps to resource IDS_WORD_MR + n, so the word ids must follow IDS_WORD_MR in the
    // order of the codes.
    if (nAnrede < CKontaktData::AnredeHerr || nAnrede > CKontaktData::AnredeFraeulein)
        return IDS_WORD_NOBODY;
    return IDS_WORD_MR + static_cast<UINT>(nAnrede);
}

int ContactRowImage(int nAnrede)
{
    // Cells of the small salutation strip: man, woman, company, family.
    enum { ImageMan = 0, ImageWoman = 1, ImageCompany = 6, ImageFamily = 7 };
    // AnredeFirma and every unknown code fall to the company picture.
    switch (nAnrede) {
    case CKontaktData::AnredeHerr:
        return ImageMan;
    case CKontaktData::AnredeFrau:
    case CKontaktData::AnredeFraeulein:
        return ImageWoman;
    case CKontaktData::AnredeFamilie:
        return ImageFamily;
    default:
        return ImageCompany;
    }
}

CKontaktData ContactFromRow(const ContactListRow& row)
{
    CKontaktData contact;
    contact.id = row.id;
    contact.firma = row.astrCells[0];
    contact.name = row.astrCells[2];
    contact.strasse = row.astrCells[3];
    contact.stadt = row.astrCells[4];
    contact.land = row.astrCells[5];
    contact.nummer = row.astrCells[6];
    // The cell shows the word in the language of the screen; the German word counts as well.
    const auto isWord = [&](UINT nID, const char* pszGerman) {
        CString strWord;
        LoadTranslatedString(strWord, nID);
        return row.astrCells[1].CompareNoCase(strWord) == 0 || row.astrCells[1].CompareNoCase(pszGerman) == 0;
    };
    // Only the Herr and Frau words are recognised: a row showing any other salutation word comes
    // back as a company.
    if (isWord(IDS_WORD_MR, "Herr"))
        contact.anrede = CKontaktData::AnredeHerr;
    else if (isWord(IDS_WORD_MS, "Frau"))
        contact.anrede = CKontaktData::AnredeFrau;
    else
        contact.anrede = CKontaktData::AnredeFirma;
    return contact;
}

void BuildSerialMergeLines(const std::vector<ContactListRow>& rows, const ContactFeed& next, CStringArray& lines)
{
    lines.RemoveAll();
    if (rows.empty())
        return;
    // Keyed by every row's id, so source contacts that no row names are passed over without
    // building a line.
    std::unordered_map<DWORD, CString> found;
    for (const ContactListRow& row : rows)
        found.emplace(row.id, CString());
    std::unordered_set<DWORD> seen;
    CKontaktData contact;
    while (next(contact)) {
        const auto it = found.find(contact.id);
        // The first contact of an id wins. Example: rows 5 and 9 with a source giving 9, 5, 9 keep
        // the line of the first 9.
        if (it != found.end() && seen.insert(contact.id).second)
            it->second = contact.GetMergeLine();
    }
    // Rows sharing an id get the same line; a row whose id never came from the source falls back
    // to its cell texts.
    for (const ContactListRow& row : rows)
        lines.Add(seen.count(row.id) != 0 ? found[row.id] : ContactFromRow(row).GetMergeLine());
}

void CollectDistinctCountries(const ContactFeed& next, CStringArray& countries)
{
    countries.RemoveAll();
    std::unordered_set<std::string> folded;
    CKontaktData contact;
    while (next(contact)) {
        if (contact.land.IsEmpty())
            continue;
        // Lower-casing the key makes "Deutschland" and "DEUTSCHLAND" one entry, spelled as met
        // first.
        CString strKey = contact.land;
        strKey.MakeLower();
        if (folded.emplace(static_cast<const char*>(strKey), static_cast<size_t>(strKey.GetLength())).second)
            countries.Add(contact.land);
    }
}
