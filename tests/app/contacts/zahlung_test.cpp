/*
 * Checks the payment records: how a payment's kind and date are packed into one 32-bit word, and
 * how a payment list is read in its packed and plain forms. The stored count is tried correct,
 * negative and far too large.
 */
#include <gtest/gtest.h>

#include "app/contacts/zahlung.h"
#include "framework/base/var_stream.h"
#include "tests/support/cstring.h"

namespace {
namespace zahlung_test {
using test_support::std_string;

TEST(ZahlungTest, ThePackedWordHoldsKindAndDate)
{
    // The year starts at bit 16, the month takes bits 12 to 15, the day bits 7 to 11 and the kind
    // the bits below. So 2020, 3, 10 and 5 unpack to kind 5 and date 20200310, and packing them
    // gives the same word back.
    const DWORD dwWord = DWORD(2020) << 16 | 3u << 12 | 10u << 7 | 5u;
    int nArt = 0;
    CDateValue datum;
    UnpackZahlungWord(dwWord, nArt, datum);
    EXPECT_EQ(nArt, 5);
    EXPECT_EQ(datum.ToYyyymmdd(), 20200310u);
    EXPECT_EQ(PackZahlungWord(nArt, datum), dwWord);
    // A zero word unpacks to an empty date, which reads as 0.
    UnpackZahlungWord(0, nArt, datum);
    EXPECT_EQ(datum.ToYyyymmdd(), 0u);
}

TEST(ZahlungTest, BothFormsReadBackAndADamagedCountStaysBounded)
{
    struct Case {
        const char* pszTrace;
        CZahlungen::Form form;
        int nCount;
        size_t nEntriesWritten;
        size_t nExpected;
    };
    const Case cases[] = {
        {"packed", CZahlungen::Form::Packed, 2, 2, 2},
        {"plain", CZahlungen::Form::Plain, 2, 2, 2},
        {"packed, negative count", CZahlungen::Form::Packed, -5, 0, 0},
        {"plain, negative count", CZahlungen::Form::Plain, -5, 0, 0},
        // Zeros behind the one entry (26 or 30 bytes) read as empty payments (13 or 17 bytes) up
        // to the buffer's end, no further.
        {"packed, huge count", CZahlungen::Form::Packed, 0x7FFFFFFF, 1, 1 + (CVarStream::BufferSize - 4 - 26) / 13},
        {"plain, huge count", CZahlungen::Form::Plain, 0x7FFFFFFF, 1, 1 + (CVarStream::BufferSize - 4 - 30) / 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        CZahlungen written;
        for (size_t i = 0; i < c.nEntriesWritten; ++i) {
            CZahlung zahlung;
            zahlung.m_nRechnungId = int(i) + 10;
            zahlung.m_Datum = CDateValue(20200310 + int(i));
            zahlung.m_nArt = 5;
            zahlung.m_nBetrag = -1234;
            zahlung.m_strText = "Teilzahlung \xFC";
            written.m_Entries.push_back(zahlung);
        }
        int nCount = c.nCount;
        CVarStream full(TRUE);
        written.Serialize(full, c.form);
        // The entries as written, behind the count of the case.
        CVarStream input(TRUE);
        input.SerializeInt32(nCount);
        for (int i = 4; i < full.GetUsed(); ++i) {
            BYTE byValue = full.GetData()[i];
            input.SerializeByte(byValue);
        }
        // The marker behind the entries is read back after loading. Getting 77 shows that the
        // reader took exactly the counted entries, and none for a negative count. Huge counts read
        // to the buffer's end, so they get no marker.
        int nAfter = 77;
        if (c.nCount < 100)
            input.SerializeInt32(nAfter);
        input.RestartLoading();
        CZahlungen read;
        read.Serialize(input, c.form);
        // The customer id is set after loading and reaches every entry, as the check for 9 below
        // shows.
        read.SetKundenId(9);
        ASSERT_EQ(read.m_Entries.size(), c.nExpected);
        for (size_t i = 0; i < c.nEntriesWritten && i < c.nExpected; ++i) {
            EXPECT_EQ(read.m_Entries[i].m_nRechnungId, int(i) + 10);
            EXPECT_EQ(read.m_Entries[i].m_Datum.ToYyyymmdd(), 20200310u + i);
            EXPECT_EQ(read.m_Entries[i].m_nArt, 5);
            EXPECT_EQ(read.m_Entries[i].m_nBetrag, -1234);
            EXPECT_EQ(std_string(read.m_Entries[i].m_strText), "Teilzahlung \xFC");
            EXPECT_EQ(read.m_Entries[i].m_dwKundenId, 9u);
        }
        if (c.nCount < 100) {
            int nRead = 0;
            input.SerializeInt32(nRead);
            EXPECT_EQ(nRead, nAfter);
        }
    }
}

} // namespace zahlung_test
} // namespace
