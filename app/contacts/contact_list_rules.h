#pragma once

// The decisions of the contact list and its filter dialog, kept apart from any window so that
// they can be checked on plain data: which contacts are listed, which rows a mark command
// touches, the merge lines of a serial letter and the countries offered for the filter.

#include <functional>
#include <vector>

#include "platform/mfc/mfc.h"

#include "app/contacts/kontakt_data.h"
#include "framework/base/my_dword_array.h"

/// Gives the next contact of a pass over the source into its argument; FALSE at the end.
/// CKontaktData::LoadNext after Reset in the program, a table in tests.
using ContactFeed = std::function<BOOL(CKontaktData&)>;

/// Ids in ascending order, so that a list fill asks membership in O(log n) per contact.
class CSortedContactIds {
public:
    explicit CSortedContactIds(const CDWordArray& ids);
    BOOL Contains(DWORD dwId) const { return m_ids.FindSorted(dwId) >= 0; }
    BOOL IsEmpty() const { return m_ids.IsEmpty(); }

private:
    CMyDWordArray m_ids;
};

/// The filter settings of the list.
struct ContactListFilter {
    BOOL bGroupFilter = FALSE;
    BOOL bCountryFilter = FALSE;
    CString strCountry;
    /// Nonzero = group i selected.
    int anGroups[CKontaktData::GroupCount] = {};
};

/// TRUE when the contact belongs in the list: with hand-over ids exactly those contacts,
/// otherwise those passing the group filter (any selected group the contact is in) and the
/// country filter (an empty filter country passes everyone; case is folded).
BOOL IsListedContact(const CKontaktData& contact, const ContactListFilter& filter,
                     const CSortedContactIds& handover);

/// The rows a mark command sets to bState: with two or more selected rows only those, otherwise
/// every row; rows already in that state are left out.
std::vector<int> RowsToMark(const std::vector<BOOL>& checks, const std::vector<int>& selected, BOOL bState);

/// The resource id of the salutation word of column 1; a code outside the known ones shows "-".
UINT SalutationWordId(int nAnrede);
/// The image of a contact's row by salutation: man, woman, family, otherwise company.
int ContactRowImage(int nAnrede);

/// A marked row of the list as it stands on the screen: the contact id and the texts of the
/// seven columns (company, salutation word, name, street, town, country, number).
struct ContactListRow {
    DWORD id = 0;
    CString astrCells[7];
};

/// The contact that a row's cells describe, used when the source no longer returns its id.
/// The salutation word "Herr" or "Frau" (case folded) gives that code, anything else a company.
CKontaktData ContactFromRow(const ContactListRow& row);

/// One merge line per row, in row order, read in a single pass of the source; a row whose id the
/// source does not return gets the line of ContactFromRow. No rows give no lines.
void BuildSerialMergeLines(const std::vector<ContactListRow>& rows, const ContactFeed& next,
                           CStringArray& lines);

/// Every distinct non-empty country of the source in the order met; texts equal but for case
/// count once, the first spelling kept.
void CollectDistinctCountries(const ContactFeed& next, CStringArray& countries);
