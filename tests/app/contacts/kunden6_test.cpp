/*
 * Cross-checks the customer records of versions six to nine against the outside model's "kunden6"
 * layout. It then uses model-written files to show which optional blocks flag bytes a and b bring
 * in. Finally it reads a record cut in half from a zeroed buffer to show what each field becomes
 * behind the cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/contacts/kunden6.h"
#include "framework/base/var_stream.h"
#include "tests/app/contacts/kunden_records.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
namespace kunden6_test {
using namespace contacts_test;
using test_support::read_file;

TEST(Kunden6Test, VersionsSixToNineAgreeWithTheOutsideModel)
{
    struct Case {
        int nSource;
        const char* pszFile;
        // A factory, so one loop can build each record class. All of them are used as CKunden6
        // below.
        CVarData* (*pfnNew)();
    };
    const Case cases[] = {
        {7, "daten/belvano6.vdt", [] { return static_cast<CVarData*>(new CKunden6); }},
        {8, "daten/belvano7.vdt", [] { return static_cast<CVarData*>(new Kunden7); }},
        {9, "daten/belvano8.vdt", [] { return static_cast<CVarData*>(new Kunden8); }},
        {10, "daten/belvano9.vdt", [] { return static_cast<CVarData*>(new Kunden9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        SiblingFolder folder(c.nSource);
        const std::string pyPath = folder.file(c.pszFile);
        OracleWrite(pyPath, "kunden6", "[" + KundeJson(1) + "]");
        std::unique_ptr<CVarData> written(c.pfnNew());
        // The dynamic_cast to a reference throws if a class is not a CKunden6.
        FillKunde(dynamic_cast<CKunden6&>(*written));
        const std::string cxxPath = folder.path() + "/written.vdt";
        WriteRecords(cxxPath, {written.get()});
        EXPECT_EQ(read_file(cxxPath), read_file(pyPath));
        EXPECT_EQ(OracleRead(cxxPath, "kunden6"), OracleRead(pyPath, "kunden6"));

        // A fresh record reads the model's file from the source folder.
        std::unique_ptr<CVarData> read(c.pfnNew());
        ASSERT_TRUE(read->ReadNext());
        ExpectKunde(dynamic_cast<CKunden6&>(*read), 1, KundenLayout::Version6);
        EXPECT_FALSE(read->ReadNext());
    }
}

TEST(Kunden6Test, TheFlagBytesSayWhichPartsFollow)
{
    struct Case {
        int nA;
        int nB;
        bool bPacked;
    };
    // Each case sets a and b alike. The values 0 to 3 cover every combination of their two low
    // bits.
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, true}, Case{3, 3, true}, Case{2, 2, false}}) {
        SCOPED_TRACE("A " + std::to_string(c.nA) + ", B " + std::to_string(c.nB));
        SiblingFolder folder(7);
        OracleWrite(folder.file("daten/belvano6.vdt"), "kunden6",
                    "[" + KundeJson(4, ", \"a\": " + std::to_string(c.nA) + ", \"b\": " + std::to_string(c.nB)) + "]");
        CKunden6 kunde;
        ASSERT_TRUE(kunde.ReadNext());
        // The payments read alike in either form.
        ASSERT_EQ(kunde.m_Zahlungen.m_Entries.size(), 2u);
        EXPECT_EQ(kunde.m_Zahlungen.m_Entries[0].m_Datum.ToYyyymmdd(), 20200310u);
        EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_nArt, 6);
        EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_dwKundenId, 4u);
        // Bit 1 of b brings block C (rabatt, guthaben, firma2) and bit 2 the blackstatus. For b =
        // 2, rabatt reads 0 while blackstatus reads 1.
        const bool bBlockC = (c.nB & 1) != 0;
        EXPECT_EQ(kunde.m_nRabatt, bBlockC ? 10 : 0);
        EXPECT_EQ(kunde.m_nGuthaben, bBlockC ? 500 : 0);
        EXPECT_EQ(test_support::std_string(kunde.GetText(CKundenFelder::firma2)), bBlockC ? "K27 \xE4" : "");
        EXPECT_EQ(kunde.m_nBlackstatus, (c.nB & 2) != 0 ? 1 : 0);
        // Bit 1 of a brings the euid and bit 2 brings mandat and nosepa. Without them the euid
        // stays at its default of -1.
        EXPECT_EQ(kunde.m_nEuid, (c.nA & 1) != 0 ? 77 : -1);
        EXPECT_EQ(kunde.m_Mandat.ToYyyymmdd(), (c.nA & 2) != 0 ? 20230115u : 0u);
        EXPECT_EQ(kunde.m_nNosepa, (c.nA & 2) != 0 ? 1 : 0);
        // The salutations sit outside the flagged parts and are read in every case.
        EXPECT_EQ(kunde.m_nAnrede, 1);
        EXPECT_EQ(kunde.m_nLanrede, 5);
    }
}

TEST(Kunden6Test, ARecordCutShortReadsTheZeroedBufferBehindItsEnd)
{
    // The record ends inside its texts. The buffer behind it is zeros: the later texts read
    // empty, the numbers 0, the payment list empty, and flag byte B of zero skips block C.
    CKunden6 kunde;
    FillKunde(kunde);
    CVarStream full(TRUE);
    kunde.Serialize(full);
    CVarStream cut(TRUE);
    // Half the used bytes, which per the comment above ends inside the texts.
    const int nCut = full.GetUsed() / 2;
    for (int i = 0; i < nCut; ++i) {
        BYTE byValue = full.GetData()[i];
        cut.SerializeByte(byValue);
    }
    // Switches the stream from writing to reading from the start.
    cut.RestartLoading();
    CKunden6 read;
    // Filled first, so each field that reads as 0 or empty proves it was overwritten.
    FillKunde(read);
    read.Serialize(cut);
    // The type and the first text lie before the cut and survive.
    EXPECT_EQ(read.m_nTyp, 7);
    EXPECT_EQ(test_support::std_string(read.GetText(CKundenFelder::nummer)), "K0 \xE4");
    EXPECT_TRUE(read.GetText(CKundenFelder::lieferantnr).IsEmpty());
    EXPECT_EQ(read.m_nLand, 0);
    EXPECT_TRUE(read.m_Zahlungen.m_Entries.empty());
    // The euid is 0 and not -1, because it was read from the zeros and not left at its default.
    EXPECT_EQ(read.m_nEuid, 0);
    EXPECT_EQ(read.m_nRabatt, 0);
    EXPECT_TRUE(read.GetText(CKundenFelder::firma2).IsEmpty());
    EXPECT_EQ(read.m_nGuthaben, 0);
    EXPECT_EQ(read.m_nBlackstatus, 0);
}

} // namespace kunden6_test
} // namespace
