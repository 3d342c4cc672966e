/*
 * Checks the Kunden10 record against an outside Python model in both directions. The model writes
 * a file from JSON, the record class writes the same customer, and the test compares both the
 * bytes and the model's own reading of each file. The record's JSON rows are also exchanged with
 * Python's json module: ToJson output is parsed there, and FromJson takes what Python prints.
 * Records read from these sources are read-only, so Save and Delete return false and leave the
 * file untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/contacts/kunden10.h"
#include "framework/base/var_stream.h"
#include "tests/app/contacts/kunden_records.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"

namespace {
namespace kunden10_test {
using namespace contacts_test;
using test_support::read_file;
using test_support::std_string;

namespace {

// Two sibling sources whose files hold the same layout under different names.
constexpr int kBelvano10Source = 11;
constexpr int kBelvano11Source = 12;

// The model writes a JSON list of records into path in the named layout.
void OnlineWrite(const std::string& path, const std::string& layout, const std::string& json)
{
    test_support::oracle_output("online_records.py", {"write", path, layout}, json);
}

// The model's reading of the file as lines, so two files can be compared by content as well as by
// bytes.
std::vector<std::string> OnlineRead(const std::string& path, const std::string& layout)
{
    return test_support::oracle_lines("online_records.py", {"read", path, layout});
}

/// What Python's json makes of a text: the keys in order, then each value as Python prints it.
std::string PythonView(const std::string& json)
{
    // stdin is decoded as cp1252, so ToJson's text must decode in that code page. The first
    // printed line is the key list in order, the second a fixed choice of values.
    return test_support::run_tool({"python3", "-c",
                                   "import json,sys; d=json.loads(sys.stdin.buffer.read().decode('cp1252'));"
                                   "print(list(d)); print(d['created'], d['gruppen'], d['zahlungen'], d['mandat'],"
                                   " d['euid'], d['nummer'], d['leitcode'])"},
                                  json)
        .out;
}

} // namespace

TEST(Kunden10Test, LocalFormAgreesWithTheOutsideModel)
{
    for (const int nSource : {kBelvano10Source, kBelvano11Source}) {
        SCOPED_TRACE(nSource);
        SiblingFolder folder(nSource);
        const std::string pyPath = folder.file(nSource == kBelvano11Source ? "daten/belvano11.vdt" : "daten/belvano10.vdt");
        // The same leitcode is given twice: once as JSON text for the model, once in the record's
        // own byte form on the next lines.
        OnlineWrite(pyPath, "kunden10", "[" + KundeJson(1, ", \"leitcode\": \"LC-\xC3\xBC\"") + "]");

        Kunden10 written;
        FillKunde(written);
        written.m_strLeitcode = "LC-\xFC";
        const std::string cxxPath = folder.path() + "/written.vdt";
        WriteRecords(cxxPath, {&written});
        // Byte equality first, then the model's reading of both, so a mismatch shows whether
        // layout or content differs.
        EXPECT_EQ(read_file(cxxPath), read_file(pyPath));
        EXPECT_EQ(OnlineRead(cxxPath, "kunden10"), OnlineRead(pyPath, "kunden10"));

        Kunden10 read;
        // Reads back the file the model wrote, found through the source folder.
        ASSERT_TRUE(read.ReadNext());
        ExpectKunde(read, 1, KundenLayout::Version6);
        EXPECT_EQ(std_string(read.m_strLeitcode), "LC-\xFC");
        EXPECT_TRUE(read.m_bReadOnly);
        // The file holds exactly one record.
        EXPECT_FALSE(read.ReadNext());
    }
}

TEST(Kunden10Test, WithoutBitTwoTheLeitcodeIsEmptyAndTheFileIsNeverWritten)
{
    SiblingFolder folder(kBelvano10Source);
    const std::string path = folder.file("daten/belvano10.vdt");
    // Flag byte a of 3 leaves out the part that holds the leitcode, so the model's "nie" is never
    // read, while the euid part is read.
    OnlineWrite(path, "kunden10", "[" + KundeJson(4, ", \"a\": 3, \"leitcode\": \"nie\"") + "]");
    const std::string before = read_file(path);

    Kunden10 kunde;
    // A stale value shows that Load clears the leitcode and does not merely skip it.
    kunde.m_strLeitcode = "alt";
    ASSERT_TRUE(kunde.Load(4));
    EXPECT_EQ(std_string(kunde.m_strLeitcode), "");
    EXPECT_EQ(kunde.m_nEuid, 77);
    // No record has id 5.
    EXPECT_FALSE(kunde.Load(5));
    EXPECT_FALSE(kunde.Save());
    EXPECT_FALSE(kunde.Delete());
    EXPECT_EQ(read_file(path), before);
}

TEST(Kunden10Test, ToJsonIsTheRowPythonReads)
{
    Kunden10 kunde;
    FillKunde(kunde);
    kunde.m_dwId = 12;
    kunde.m_strLeitcode = "L1";
    XJsonValue row;
    ASSERT_TRUE(kunde.ToJson(row));
    // ToJson emits each text under its own key between "gruppen" and "land", where the model's
    // JSON uses one "texts" list. It also adds id, stamp and _uuid at the front.
    std::string keys = "['id', 'stamp', '_uuid', 'typ', 'created', 'gebdat', 'anrede', 'gruppen'";
    for (int i = 0; i < CKundenFelder::TextCount; ++i)
        keys += std::string(", '") + GetKundenTextKey(i) + "'";
    keys += ", 'land', 'lland', 'lanrede', 'zahlungen', 'artpreis', 'rabatt', 'preisangabe', 'papier', 'frist', "
            "'mwsttyp', 'guthaben', 'blackstatus', 'euid', 'mandat', 'nosepa', 'leitcode']\n";
    // Groups come out as the list of set indices: FillKunde sets 0, 99, 100 and 199. Dates come
    // out as yyyymmdd numbers, and the payments as objects with short keys.
    EXPECT_EQ(PythonView(std_string(row.ToJson())),
              keys + "20240229 [0, 99, 100, 199] [{'rid': 100, 'dt': 20200310, 'za': 5, 'bt': -250, 'tx': "
                     "'Anzahlung'}, {'rid': 101, 'dt': 20200311, 'za': 6, 'bt': -249, 'tx': ''}] 20230115 77 K0 \xC3\xA4 L1\n");

    Kunden10 empty;
    XJsonValue emptyRow;
    // An unset date writes 0, and a fresh record's euid writes -1.
    empty.m_Created = CDateValue();
    empty.ToJson(emptyRow);
    EXPECT_EQ(emptyRow.Get("created").GetInt(), 0);
    EXPECT_EQ(emptyRow.Get("euid").GetInt(), -1);
}

TEST(Kunden10Test, FromJsonReadsRowsWrittenByPython)
{
    // Python passes several numbers as strings ('8', '3', '2', '5', '-3'), which FromJson must
    // accept as numbers. The second payment is an empty object.
    const std::string json =
        test_support::run_tool({"python3", "-c",
                                "import json; print(json.dumps({'id': '8', 'typ': '3', 'created': 20240229,"
                                " 'gruppen': [0, 5, 250], 'name': 'M\\u00fcller', 'land': '2',"
                                " 'zahlungen': [{'rid': 4, 'dt': 20200310, 'za': '5', 'bt': 100, 'tx': 'x'}, {}],"
                                " 'euid': '-3', 'mandat': 0}))"})
            .out;
    XJsonValue row;
    ASSERT_TRUE(row.ParseUtf8(json.c_str()));
    Kunden10 kunde;
    // Preset values show that keys missing from the row reset fields to their defaults instead of
    // keeping them.
    kunde.m_nRabatt = 9;
    kunde.m_astrTexts[CKundenFelder::firma] = "alt";
    ASSERT_TRUE(kunde.FromJson(row));
    EXPECT_EQ(kunde.m_dwId, 8u);
    EXPECT_EQ(kunde.m_nTyp, 3);
    EXPECT_EQ(kunde.m_Created, CDateValue(29, 2, 2024));
    EXPECT_EQ(kunde.m_Gebdat.m_nDay, 0) << "a missing date is no date";
    for (int i = 0; i < CKundenFelder::GroupCount; ++i)
        EXPECT_EQ(kunde.m_anGruppen[i], i == 0 || i == 5 ? 1 : 0) << i;
    EXPECT_EQ(std_string(kunde.GetText(CKundenFelder::name)), "M\xFCller");
    EXPECT_EQ(std_string(kunde.GetText(CKundenFelder::firma)), "");
    EXPECT_EQ(kunde.m_nLand, 2);
    EXPECT_EQ(kunde.m_nRabatt, 0);
    EXPECT_EQ(kunde.m_nEuid, -3);
    // A mandat of 0 reads as no date.
    EXPECT_EQ(kunde.m_Mandat.m_nDay, 0);
    ASSERT_EQ(kunde.m_Zahlungen.m_Entries.size(), 2u);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[0].m_nArt, 5);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[0].m_Datum, CDateValue(10, 3, 2020));
    // The empty payment takes the record's id 8 as its customer id and an amount of 0.
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_dwKundenId, 8u);
    EXPECT_EQ(kunde.m_Zahlungen.m_Entries[1].m_nBetrag, 0);
}

} // namespace kunden10_test
} // namespace
