/*
 * Covers the customer layouts of versions three to five against the outside model. It also checks
 * reading a record over one already filled, a version-four record whose flag leaves out its block,
 * and the creation date when a record ends at the very end of a stream buffer. The last test
 * checks what Init resets a filled record to.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/contacts/kunden.h"
#include "app/contacts/kunden6.h"
#include "framework/base/var_stream.h"
#include "tests/app/contacts/kunden_records.h"
#include "tests/app/contacts/record_read_over.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
namespace kunden_test {
using namespace contacts_test;
using test_support::read_file;

namespace {

/// Writes FillKunde's customer with the ids 1 and 2 through the record class and through the
/// model, reads the model's file through the source's store, and compares the two files.
template <class Record>
void CrossCheck(int nSource, const char* pszLayout, const char* pszFile, KundenLayout layout)
{
    SCOPED_TRACE(pszLayout);
    SiblingFolder folder(nSource);
    const std::string pyPath = folder.file(pszFile);
    // Two records, so both the record order and LoadRecord's lookup by id are tested.
    OracleWrite(pyPath, pszLayout, "[" + KundeJson(1) + ", " + KundeJson(2) + "]");
    Record first;
    Record second;
    FillKunde(first);
    FillKunde(second);
    const std::string cxxPath = folder.path() + "/written.vdt";
    WriteRecords(cxxPath, {&first, &second});
    EXPECT_EQ(read_file(cxxPath), read_file(pyPath));
    EXPECT_EQ(OracleRead(cxxPath, pszLayout), OracleRead(pyPath, pszLayout));

    Record read;
    // The ids come from the file, because FillKunde sets none.
    for (const DWORD dwId : {1u, 2u}) {
        ASSERT_TRUE(read.ReadNext());
        EXPECT_EQ(read.m_dwId, dwId);
        ExpectKunde(read, dwId, layout);
    }
    EXPECT_FALSE(read.ReadNext());
    Record loaded;
    // The store finds the second record by id 2.
    ASSERT_TRUE(loaded.GetStore()->LoadRecord(loaded, 2));
    ExpectKunde(loaded, 2, layout);
}

/// A customer read over another from its whole bytes and from none, at the end of a stream
/// buffer filled up to them: the first keeps the date it was written with, the second, ending
/// before any date, gets today's, as Init gives it.
template <class Record>
void ExpectCreationDateReadOrToday(const char* pszKind)
{
    SCOPED_TRACE(pszKind);
    Record source;
    FillKunde(source);
    CVarStream full(TRUE);
    source.Serialize(full);
    CDateValue today;
    today.SetToday();
    for (const bool bWhole : {true, false}) {
        const int nBytes = bWhole ? full.GetUsed() : 0;
        CVarStream bytes(TRUE);
        // The filler is sized so that it and the record bytes reach the end of the stream buffer,
        // leaving nothing behind the record.
        CString strFiller('x', CVarStream::BufferSize - nBytes - 1);
        bytes.SerializeString(strFiller);
        for (int i = 0; i < nBytes; ++i) {
            BYTE byValue = full.GetData()[i];
            bytes.SerializeByte(byValue);
        }
        bytes.RestartLoading();
        // Reading the filler first puts the read position at the record's start.
        bytes.SerializeString(strFiller);
        Record read;
        FillKunde(read);
        // A third date, so the check can tell a read date from a kept or reset one.
        read.m_Created = CDateValue(20190315);
        read.Serialize(bytes);
        EXPECT_EQ(read.m_Created, bWhole ? source.m_Created : today) << (bWhole ? "whole" : "none");
        // Only the empty record runs past the buffer end.
        EXPECT_EQ(bytes.Overflowed(), !bWhole);
    }
}

} // namespace

TEST(KundenTest, ARecordReadOverAnotherKeepsNothingOfIt)
{
    // Each record class is filled by FillKunde before the other is read over it.
    contacts_test::ExpectNothingLeftBehind<CKunden>("version 3", [](auto& record) { FillKunde(record); });
    contacts_test::ExpectNothingLeftBehind<CKunden4>("version 4", [](auto& record) { FillKunde(record); });
    contacts_test::ExpectNothingLeftBehind<CKunden6>("version 6", [](auto& record) { FillKunde(record); });
}

TEST(KundenTest, VersionsThreeToFiveAgreeWithTheOutsideModel)
{
    CrossCheck<CKunden>(2, "kunden3", "daten/belvano3.vdt", KundenLayout::Version3);
    CrossCheck<CKunden4>(3, "kunden4", "daten/belvano4.vdt", KundenLayout::Version4);
    // CKunden5 shares the "kunden4" layout and so the same expectations as version 4.
    CrossCheck<CKunden5>(6, "kunden4", "daten/belvano5.vdt", KundenLayout::Version4);
}

TEST(KundenTest, AVersionFourRecordWithoutItsBlockEndsThere)
{
    SiblingFolder folder(3);
    // A flag of 0 leaves out the block that holds firma2, lfirma2 and rabatt.
    OracleWrite(folder.file("daten/belvano4.vdt"), "kunden4", "[" + KundeJson(1, ", \"flag\": 0") + "]");
    CKunden4 kunde;
    ASSERT_TRUE(kunde.ReadNext());
    EXPECT_TRUE(kunde.GetText(CKundenFelder::firma2).IsEmpty());
    EXPECT_TRUE(kunde.GetText(CKundenFelder::lfirma2).IsEmpty());
    EXPECT_EQ(kunde.m_nRabatt, 0);
    // artpreis lies before that block and is still read.
    EXPECT_EQ(kunde.m_nArtpreis, 2);
}

TEST(KundenTest, ACreationDateIsReadOrTodayWhenTheRecordEndsBeforeIt)
{
    ExpectCreationDateReadOrToday<CKunden>("version 3");
    ExpectCreationDateReadOrToday<CKunden4>("version 4");
    ExpectCreationDateReadOrToday<CKunden6>("version 6");
}

TEST(KundenTest, InitGivesTodayAndNoSalutation)
{
    CKunden4 kunde;
    FillKunde(kunde);
    kunde.Init();
    CDateValue today;
    today.SetToday();
    EXPECT_EQ(kunde.m_Created, today);
    // A salutation of 2 is what Init gives and this test's name calls no salutation; the delivery
    // salutation gets the same value.
    EXPECT_EQ(kunde.m_nAnrede, 2);
    EXPECT_EQ(kunde.m_nLanrede, 2);
    EXPECT_EQ(kunde.m_nEuid, -1);
    EXPECT_TRUE(kunde.m_Zahlungen.m_Entries.empty());
    EXPECT_TRUE(kunde.GetText(CKundenFelder::name).IsEmpty());
    // Group 199 is one FillKunde sets, so Init clears the groups.
    EXPECT_EQ(kunde.m_anGruppen[199], 0);
}

} // namespace kunden_test
} // namespace
