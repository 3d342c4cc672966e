/*
 * Fills fixed tables of 200 group or country names for the current contact source. LoadGroups and
 * LoadCountries first clear the table, then copy the options of the two newest invoicing versions,
 * or read a semicolon-separated file through ReadLines with a per-source lambda that decides which
 * field is the name and which the number, or fall back to built-in names. LoadContactNames
 * refreshes both global tables from g_ContactTyp and is called again after the source changes.
 */
#include "app/contacts/name_table.h"

#include <algorithm>

#include "app/contacts/b10_gruppen.h"
#include "app/contacts/sibling_folders.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

// The image strip cells of the groups every source starts with.
constexpr int kStandardGroupSymbol = 7;
constexpr int kPrivateGroupSymbol = 6;
constexpr int kBusinessGroupSymbol = 2;
/// The flag of a club-administration group line that stands for the standard group.
constexpr int kGremvoStandardFlag = 134;

// The contact source numbers that get special handling here; they are the same numbers
// g_ContactTyp holds and LoadContactNames passes in.
enum SourceType { kDomivar2 = 1, kDomivar3 = 4, kGremvo = 5, kBelvano10 = 11, kBelvano11 = 12 };

constexpr UINT kBuiltInCountries[] = {
    IDS_COUNTRY_GERMANY,     IDS_COUNTRY_AUSTRIA, IDS_COUNTRY_SWITZERLAND, IDS_COUNTRY_ENGLAND, IDS_COUNTRY_FRANCE,
    IDS_COUNTRY_ITALY,       IDS_COUNTRY_POLAND,  IDS_COUNTRY_PORTUGAL,    IDS_COUNTRY_TURKEY,  IDS_COUNTRY_NETHERLANDS,
    IDS_COUNTRY_SPAIN,       IDS_COUNTRY_DENMARK, IDS_COUNTRY_FINLAND,     IDS_COUNTRY_NORWAY,  IDS_COUNTRY_SWEDEN,
    IDS_COUNTRY_BELGIUM,     IDS_COUNTRY_GREECE,  IDS_COUNTRY_IRELAND,     IDS_COUNTRY_LUXEMBOURG,
};

CString Translated(UINT nId)
{
    CString strText;
    LoadTranslatedString(strText, nId);
    return strText;
}

BOOL IsAddressBook(int nType)
{
    return nType == kDomivar2 || nType == kDomivar3;
}

BOOL IsInvoicing10(int nType)
{
    return nType == kBelvano10 || nType == kBelvano11;
}

// Sources 2, 3 and 6 to 10 keep their lists as invoicing files, with the number first.
BOOL HasInvoicingFiles(int nType)
{
    return nType >= 1 && nType <= 10 && !IsAddressBook(nType) && nType != kGremvo;
}

BOOL FileExists(const CString& strPath)
{
    // An empty path is refused before the file system is asked, and a directory of that name
    // counts as missing.
    if (strPath.IsEmpty())
        return FALSE;
    const DWORD dwAttributes = GetFileAttributes(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Only the whole line is trimmed, not each field. Example: "  3;Kunden;x " becomes "3;Kunden;x"
// and gives "3", "Kunden", "x"; a line without ';' gives one field, and a trailing ';' adds an
// empty last field.
void SplitFields(CString strLine, CStringArray& fields)
{
    fields.RemoveAll();
    strLine.Trim(" \t");
    int nStart = 0;
    for (;;) {
        const int nSep = strLine.Find(';', nStart);
        if (nSep < 0) {
            fields.Add(strLine.Mid(nStart));
            return;
        }
        fields.Add(strLine.Mid(nStart, nSep - nStart));
        nStart = nSep + 1;
    }
}

} // namespace

CNameTable theContactGroups;
CNameTable theCountries;

// Starts with a relative file name; loading the groups of sources 1 to 10 replaces it with the
// source's own file.
CNameTable::CNameTable() : m_strPath("gruppen.txt")
{
    Clear();
}

void CNameTable::Clear()
{
    for (CString& strName : m_astrNames)
        strName.Empty();
    // -1 marks an entry without a number, the same value GetNumber returns for an index out of
    // range.
    std::fill(std::begin(m_anNumbers), std::end(m_anNumbers), -1);
}

CString CNameTable::GetName(int nIndex) const
{
    return nIndex >= 0 && nIndex < EntryCount ? m_astrNames[nIndex] : CString();
}

int CNameTable::GetNumber(int nIndex) const
{
    return nIndex >= 0 && nIndex < EntryCount ? m_anNumbers[nIndex] : -1;
}

BOOL CNameTable::ReadLines(void (*pfnLine)(CNameTable& table, int nEntry, const CStringArray& fields))
{
    CStdioFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::typeText))
        return FALSE;
    CString strLine;
    CStringArray fields;
    // Line n fills entry n: a line with fewer than two fields leaves its entry empty but still
    // uses up its index, and lines after the 200th are never read.
    for (int nEntry = 0; nEntry < EntryCount && file.ReadString(strLine); ++nEntry) {
        SplitFields(strLine, fields);
        if (fields.GetSize() >= 2)
            pfnLine(*this, nEntry, fields);
    }
    file.Close();
    return TRUE;
}

BOOL CNameTable::LoadGroups(int nType)
{
    Clear();
    if (IsInvoicing10(nType)) {
        // A source that is not installed reads no options: only the standard group stays.
        B10Gruppen groups;
        if (IsContactSourceInstalled(nType))
            groups.Load("kundengruppen.txt");
        // Entry 0 is set before the options, so an option with index 0 replaces the standard
        // group; options outside 0 to 199 are dropped.
        m_astrNames[0] = Translated(IDS_STANDARD_GROUP);
        m_anNumbers[0] = kStandardGroupSymbol;
        for (const auto& pItem : groups) {
            if (pItem->m_nIndex >= 0 && pItem->m_nIndex < EntryCount) {
                m_astrNames[pItem->m_nIndex] = pItem->m_strName;
                m_anNumbers[pItem->m_nIndex] = pItem->m_nSymbol;
            }
        }
        return TRUE;
    }
    // Sources 11 and 12 returned above; any other number outside 1 to 10, 0 included, leaves the
    // table cleared.
    if (nType < 1 || nType > 10)
        return FALSE;
    m_strPath = GetContactSource(nType).pfnPath(HasInvoicingFiles(nType) ? "daten/kundengruppen.txt" : "daten/gruppen.txt");
    // A source that is not installed reads no file.
    if (IsContactSourceInstalled(nType) && FileExists(m_strPath)) {
        if (IsAddressBook(nType)) {
            // Address book lines put the name first: "Freunde;4" gives name Freunde and number 4;
            // a number field that is not numeric reads as 0.
            return ReadLines([](CNameTable& table, int nEntry, const CStringArray& fields) {
                table.m_astrNames[nEntry] = fields[0];
                table.m_anNumbers[nEntry] = atoi(fields[1]);
            });
        }
        if (nType == kGremvo) {
            return ReadLines([](CNameTable& table, int nEntry, const CStringArray& fields) {
                table.m_astrNames[nEntry] = fields[0];
                table.m_anNumbers[nEntry] = atoi(fields[1]);
                // A line with an empty name whose third field is the standard flag is shown as the
                // translated standard group.
                if (fields[0].IsEmpty() && fields.GetSize() >= 3 && atoi(fields[2]) == kGremvoStandardFlag)
                    table.m_astrNames[nEntry] = Translated(IDS_STANDARD_GROUP);
            });
        }
        // The invoicing files put the number first: "3;Kunden" gives number 3 and name Kunden.
        return ReadLines([](CNameTable& table, int nEntry, const CStringArray& fields) {
            table.m_anNumbers[nEntry] = atoi(fields[0]);
            table.m_astrNames[nEntry] = fields[1];
        });
    }
    // Reached when the source is not installed or has no file; the club administration then gets
    // no defaults and stays empty.
    if (IsAddressBook(nType)) {
        m_astrNames[0] = Translated(IDS_PRIVATE_GROUP);
        m_anNumbers[0] = kPrivateGroupSymbol;
        m_astrNames[1] = Translated(IDS_BUSINESS_GROUP);
        m_anNumbers[1] = kBusinessGroupSymbol;
    } else if (nType != kGremvo) {
        m_astrNames[0] = Translated(IDS_STANDARD_GROUP);
        m_anNumbers[0] = kStandardGroupSymbol;
    }
    return TRUE;
}

BOOL CNameTable::LoadCountries(int nType)
{
    Clear();
    // IsContactSourceInstalled is FALSE outside 1 to 12 too, so any such number also leaves the
    // table empty.
    if (!IsContactSourceInstalled(nType))
        return FALSE;
    if (IsInvoicing10(nType)) {
        for (const auto& pItem : GetB10Countries()) {
            if (pItem->m_nIndex >= 0 && pItem->m_nIndex < EntryCount) {
                m_astrNames[pItem->m_nIndex] = pItem->m_strName;
                m_anNumbers[pItem->m_nIndex] = pItem->m_nSymbol;
            }
        }
        return TRUE;
    }
    if (HasInvoicingFiles(nType)) {
        m_strPath = GetContactSource(nType).pfnPath("daten/laender.txt");
        if (FileExists(m_strPath)) {
            // These files keep the country name in the second field; the numbers stay -1.
            return ReadLines([](CNameTable& table, int nEntry, const CStringArray& fields) {
                table.m_astrNames[nEntry] = fields[1];
            });
        }
    }
    // Reached by the address books, the club administration and the invoicing sources whose
    // country file is missing.
    SetBuiltInCountries();
    return TRUE;
}

void CNameTable::SetBuiltInCountries()
{
    // Only entries 0 to 18 get names; the rest stay empty from Clear.
    for (int i = 0; i < int(std::size(kBuiltInCountries)); ++i)
        m_astrNames[i] = Translated(kBuiltInCountries[i]);
}

void LoadContactNames()
{
    // The results are not checked: a failed load leaves its table cleared.
    theContactGroups.LoadGroups(g_ContactTyp);
    theCountries.Clear();
    theCountries.LoadCountries(g_ContactTyp);
}
