/*
 * Reads and writes a customer's payment list in one of two layouts through one Serialize that runs
 * both ways: each field call stores from the entry or loads into it, depending on the stream's
 * direction. The packed layout puts kind and date into one 32-bit word through PackZahlungWord and
 * UnpackZahlungWord. Loading caps the count by the bytes left and cuts the list where the stream
 * ran out. SetKundenId then gives the entries the carrying record's id, which is never stored.
 */
#include "app/contacts/zahlung.h"

#include <algorithm>

#include "framework/base/var_stream.h"

namespace {

// The fewest bytes an entry can take: the int32 fields and the NUL of an empty text, plus the
// date in the plain form.
constexpr int kPackedEntryBytes = 3 * 4 + 1;
constexpr int kPlainEntryBytes = 4 * 4 + 1;

} // namespace

DWORD PackZahlungWord(int nArt, const CDateValue& datum)
{
    // Each field is masked to its width, so a value that does not fit wraps rather than spilling
    // into its neighbour: a kind of 130 is stored as 2, and a month above 15 loses its high bits.
    return DWORD(nArt & 0x7F) | DWORD(datum.m_nDay & 0x1F) << 7 | DWORD(datum.m_nMonth & 0x0F) << 12 |
           DWORD(datum.m_nYear & 0xFFFF) << 16;
}

void UnpackZahlungWord(DWORD dwWord, int& nArt, CDateValue& datum)
{
    nArt = int(dwWord & 0x7F);
    datum = CDateValue();
    datum.SetChecked(int(dwWord >> 7 & 0x1F), int(dwWord >> 12 & 0x0F), int(dwWord >> 16));
}

void CZahlungen::Serialize(CVarStream& s, Form form)
{
    const BOOL bPacked = form == Form::Packed;
    // When storing, the count is the list's size; when loading, it starts at 0 and is then
    // replaced by the value read.
    int nCount = s.IsStoring() ? int(m_Entries.size()) : 0;
    s.SerializeInt32(nCount);
    if (!s.IsStoring()) {
        m_Entries.clear();
        // A count cannot exceed the entries the remaining bytes could hold at their smallest. With
        // 130 bytes left in the packed form, the limit is 130 / 13 = 10 entries. A negative count
        // becomes 0.
        const int nLimit = s.GetRemaining() / (bPacked ? kPackedEntryBytes : kPlainEntryBytes);
        nCount = std::clamp(nCount, 0, nLimit);
        m_Entries.resize(size_t(nCount));
    }
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        CZahlung& zahlung = m_Entries[i];
        if (bPacked) {
            // When loading, the word packed from the default entry is only a placeholder that the
            // read overwrites; it is then unpacked into kind and date.
            DWORD dwWord = PackZahlungWord(zahlung.m_nArt, zahlung.m_Datum);
            s.SerializeUInt32(dwWord);
            if (!s.IsStoring())
                UnpackZahlungWord(dwWord, zahlung.m_nArt, zahlung.m_Datum);
            s.SerializeInt32(zahlung.m_nRechnungId);
            s.SerializeInt32(zahlung.m_nBetrag);
            s.SerializeString(zahlung.m_strText);
        } else {
            s.SerializeInt32(zahlung.m_nRechnungId);
            s.SerializeDate(zahlung.m_Datum);
            s.SerializeString(zahlung.m_strText);
            s.SerializeInt32(zahlung.m_nArt);
            s.SerializeInt32(zahlung.m_nBetrag);
        }
        // The overflow check follows each complete entry. An entry cut short at index i leaves
        // exactly i entries after loading.
        if (s.Overflowed()) {
            // The stream ended inside this entry: it and any later ones were never there.
            if (!s.IsStoring())
                m_Entries.resize(i);
            break;
        }
    }
}

void CZahlungen::SetKundenId(DWORD dwId)
{
    for (CZahlung& zahlung : m_Entries)
        zahlung.m_dwKundenId = dwId;
}
