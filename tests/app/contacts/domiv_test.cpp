/*
 * Tests for the two contact record layouts, CDomiv and CDomiv3. The first test checks that each
 * layout writes the same bytes as an outside model script and that both files read back the same
 * way. The second builds a stream by hand to see how the text list handles a wrong count. The
 * third checks that reading one record over another leaves none of the old values. Fill and
 * ExpectFilled share one set of values, and TextsJson gives the model the same texts in its JSON
 * form.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/contacts/contact_stores.h"
#include "app/contacts/domiv.h"
#include "framework/base/var_stream.h"
#include "tests/app/contacts/record_read_over.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/cstring.h"
#include "tests/support/temp_dir.h"

namespace {
namespace domiv_test {
using contacts_test::OracleRead;
using contacts_test::OracleWrite;
using contacts_test::SiblingFolder;
using contacts_test::WriteRecords;
using test_support::read_file;
using test_support::std_string;

namespace {

// Sets the dates, the salutation, three group flags, every text and the value field. Each text
// ends in three bytes above 0x7F, so the round trip also checks how those bytes are encoded.
template <class Record>
void Fill(Record& record)
{
    record.m_Created = CDateValue(20240229);
    record.m_nAnrede = 3;
    record.m_Datum2 = CDateValue(19991231);
    // ExpectFilled expects exactly groups 0, 57 and 99 to be set and every other group to be 0.
    record.m_anGruppen[0] = record.m_anGruppen[57] = record.m_anGruppen[99] = 1;
    for (int i = 0; i < Record::Texts; ++i)
        record.m_astrTexts[i].Format("T%d \xE4\xF6\xFC", i);
    record.m_nWert = 41;
}

// Builds a JSON array of nCount strings, putting a comma before each one after the first. For
// example, nCount 2 gives ["T0 …", "T1 …"]. Its three trailing characters are the UTF-8 sequences
// the model gets for the bytes that Fill writes.
std::string TextsJson(int nCount)
{
    std::string json;
    for (int i = 0; i < nCount; ++i)
        json += (i ? ", \"T" : "\"T") + std::to_string(i) + " \xC3\xA4\xC3\xB6\xC3\xBC\"";
    return "[" + json + "]";
}

// Checks every field that Fill sets. The texts are read through GetText rather than the array, so
// the record's own accessor is tested.
template <class Record>
void ExpectFilled(const Record& record)
{
    EXPECT_EQ(record.m_Created.ToYyyymmdd(), 20240229u);
    EXPECT_EQ(record.m_nAnrede, 3);
    EXPECT_EQ(record.m_Datum2.ToYyyymmdd(), 19991231u);
    for (int i = 0; i < Record::GroupCount; ++i)
        EXPECT_EQ(record.m_anGruppen[i], i == 0 || i == 57 || i == 99 ? 1 : 0) << i;
    for (int i = 0; i < Record::Texts; ++i)
        EXPECT_EQ(std_string(record.GetText(i)), "T" + std::to_string(i) + " \xE4\xF6\xFC") << i;
    EXPECT_EQ(record.m_nWert, 41);
}

} // namespace

// For each layout, the model writes the source's file from JSON while the C++ record writes
// written.vdt from Fill. The bytes and the model's own reading of both files must then agree.
TEST(DomivTest, BothVersionsAgreeWithTheOutsideModelInBothDirections)
{
    struct Case {
        int nSource;
        const char* pszLayout;
        const char* pszFile;
    };
    for (const Case& c : {Case{1, "domivar2", "daten/kontakte.vdt"}, Case{4, "domivar3", "daten/kontakte3.vdt"}}) {
        SCOPED_TRACE(c.pszLayout);
        SiblingFolder folder(c.nSource);
        // Version 3 has one more text than version 2 and an extra array of four values, m_anWerte,
        // so its JSON gains an entry for them.
        const bool bVersion3 = c.nSource == 4;
        const std::string json = std::string("[{\"id\": 1, \"created\": 20240229, \"anrede\": 3, \"datum2\": 19991231, ") +
                                 "\"gruppen\": [0, 57, 99], \"wert\": 41, \"texts\": " + TextsJson(bVersion3 ? 18 : 17) +
                                 (bVersion3 ? ", \"werte\": [5, -6, 7, 8]" : "") + "}]";
        const std::string pyPath = folder.file(c.pszFile);
        OracleWrite(pyPath, c.pszLayout, json);
        const std::string cxxPath = folder.path() + "/written.vdt";
        if (bVersion3) {
            CDomiv3 written;
            Fill(written);
            const int anWerte[] = {5, -6, 7, 8};
            std::copy(std::begin(anWerte), std::end(anWerte), written.m_anWerte);
            WriteRecords(cxxPath, {&written});
            CDomiv3 read;
            ASSERT_TRUE(read.ReadNext());
            ExpectFilled(read);
            EXPECT_EQ(std::vector<int>(std::begin(read.m_anWerte), std::end(read.m_anWerte)), std::vector<int>({5, -6, 7, 8}));
            EXPECT_EQ(read.m_dwId, 1u);
            // The file holds exactly one record, so a second read must fail.
            EXPECT_FALSE(read.ReadNext());
        } else {
            CDomiv written;
            Fill(written);
            WriteRecords(cxxPath, {&written});
            CDomiv read;
            ASSERT_TRUE(read.ReadNext());
            ExpectFilled(read);
            EXPECT_FALSE(read.ReadNext());
        }
        EXPECT_EQ(read_file(cxxPath), read_file(pyPath));
        // Comparing the model's decoded view as well as the raw bytes makes a difference show up
        // field by field.
        EXPECT_EQ(OracleRead(cxxPath, c.pszLayout), OracleRead(pyPath, c.pszLayout));
    }
}

// Writes the stream that CDomiv::Serialize reads, field by field, and puts an arbitrary value in
// the text-count field.
TEST(DomivTest, TheTextListKeepsItsFirstTextsAndSurvivesADamagedCount)
{
    struct Case {
        const char* pszTrace;
        int nCount;
        int nTextsWritten;
        bool bLaterFieldsRead;
    };
    const Case cases[] = {
        {"more texts than kept", 20, 20, true},
        {"fewer texts than kept", 3, 3, true},
        {"a negative count reads none", -5, 0, true},
        // The count claims more than the buffer holds: empty texts run to the buffer's end, at
        // once, and the value behind them keeps its initial value.
        {"a huge count", 0x7FFFFFFF, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTrace);
        // The stream is written first, and RestartLoading then turns it round so that Serialize
        // reads it from the start.
        CVarStream s(TRUE);
        CDateValue created(20200102);
        int nAnrede = 1;
        CDateValue none;
        int anGruppen[100] = {};
        // These four fields come before the text count, in the order Serialize reads them.
        s.SerializeDate(created);
        s.SerializeInt32(nAnrede);
        s.SerializeDate(none);
        s.SerializeFlags(anGruppen, 100);
        // The count is written as the case gives it, apart from how many texts really follow, to
        // model a damaged file.
        int nCount = c.nCount;
        s.SerializeInt32(nCount);
        for (int i = 0; i < c.nTextsWritten; ++i) {
            CString strText;
            strText.Format("t%d", i);
            s.SerializeString(strText);
        }
        int nWert = 8;
        if (c.bLaterFieldsRead)
            s.SerializeInt32(nWert);
        s.RestartLoading();
        CDomiv record;
        record.Serialize(s);
        // The salutation comes before the count, so it reads correctly in every case, even with a
        // damaged count.
        EXPECT_EQ(record.m_nAnrede, 1);
        for (int i = 0; i < CDomiv::Texts; ++i)
            EXPECT_EQ(std_string(record.GetText(i)), i < c.nTextsWritten ? "t" + std::to_string(i) : "") << i;
        // The value 7 is what the test expects from the written 8 once the list is read past; -1
        // is what the record keeps when the stream ends inside the text list.
        EXPECT_EQ(record.m_nWert, c.bLaterFieldsRead ? 7 : -1);
    }
}

// Each version is filled through Fill and then read over by ExpectNothingLeftBehind.
TEST(DomivTest, ARecordReadOverAnotherKeepsNothingOfIt)
{
    contacts_test::ExpectNothingLeftBehind<CDomiv>("version 2", [](auto& record) { Fill(record); });
    contacts_test::ExpectNothingLeftBehind<CDomiv3>("version 3", [](auto& record) { Fill(record); });
}

} // namespace domiv_test
} // namespace
