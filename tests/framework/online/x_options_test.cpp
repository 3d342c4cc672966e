/*
 * Checks XOptions in two settings. In the first, JSON values stored in the ini file round-trip
 * through it. In the second, an option table on the peer answers lookups by section and name
 * without regard to case, and the ini file answers once the store is disabled. Setters send a PUT
 * for a changed existing row or a POST for a new key, and nothing when the value is unchanged. The
 * fixture seeds the peer with one GLOBAL row and one row for this computer's section. Beside it
 * lies an ini file with a different colour, so each check shows which source answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/base/computer_name.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/online/data_store.h"
#include "framework/online/x_options.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
namespace x_options_test {
TEST(XOptions, JsonValuesRoundTripThroughTheIniFile)
{
    test_support::TempDir dir;
    const std::string ini = dir.file("data.ini");
    XOptions options(ini.c_str(), "b10_option");
    EXPECT_EQ(options.m_strOptionTableName, CString("b10_option"));

    XJsonValue value;
    ASSERT_TRUE(value.Parse(R"({"items":[{"index":1,"name":"A"}]})"));
    // A JSON value is stored under the key and read back unchanged.
    EXPECT_TRUE(options.SetJson("groups", value));
    XJsonValue back;
    ASSERT_TRUE(options.GetJson("groups", back));
    EXPECT_EQ(back.ToJson(), value.ToJson());

    // Storing an empty value makes GetJson succeed with an empty result, overwriting whatever the
    // caller's value held.
    EXPECT_TRUE(options.SetJson("groups", XJsonValue()));
    back.SetString("stale");
    EXPECT_TRUE(options.GetJson("groups", back));
    EXPECT_EQ(back.m_nType, XJsonValue::typeEmpty);

    // The file is rewritten behind the options. A GLOBAL entry that is no JSON makes GetJson fail,
    // which shows the file is read again at each call.
    dir.write("data.ini", "[GLOBAL]\nbad={no json\n");
    EXPECT_FALSE(options.GetJson("bad", back));
}

constexpr const char* kTable = "t6_option";

/// Options over an option table of the peer, beside an ini file that holds other values.
class XOptionsOnlineTest : public data_store_fixture::StoreTestBase {
protected:
    void SetUp() override
    {
        StoreTestBase::SetUp();
        // The computer's section name is built the same way the computer lookups build it, so the
        // seeded row is the one GetComputerString finds.
        const std::string computer = MakeSectionName(GetComputerNameString()).GetString();
        // Row 1 is stored as section "global" and name "FARBE", so lookups by "Farbe" or "farbe"
        // test case-free matching.
        Command("table_set", "{\"table\":\"" + std::string(kTable) + "\",\"rows\":["
                                 R"x({"id":1,"_uuid":"Farbe:GLOBAL","section":"global","name":"FARBE","value":"rot"},)x"
                                 R"x({"id":2,"_uuid":"Drucker:)x" + computer + R"x(","section":")x" + computer
                                 + R"x(","name":"Drucker","value":"A"}]})x");
        Command("requests_clear");
        AddTable(kTable);
        GetDataStore()->m_bEnabled = TRUE;
    }

    test_support::TempDir dir;
    // The members are set up in declaration order: dir, then the ini file inside it, then options
    // over that file. The ini holds "blau" where the table holds "rot".
    const std::string ini = dir.write("data.ini", "[GLOBAL]\nFarbe=blau\n");
    XOptions options { ini.c_str(), kTable };
};

TEST_F(XOptionsOnlineTest, ValuesAreRowsFoundWithoutRegardToCase)
{
    EXPECT_EQ(options.GetString("Farbe", "x"), CString("rot"));
    EXPECT_EQ(options.GetString("Fehlt", "vorgabe "), CString("vorgabe "));
    EXPECT_EQ(options.GetComputerString("drucker", ""), CString("A"));
    // Section lookups read the ini file even while the table holds the key.
    EXPECT_EQ(options.GetSectionString("GLOBAL", "Farbe", ""), CString("blau")) << "always the ini file";

    // With the store disabled, reads and writes go to the ini file and no request is sent.
    GetDataStore()->m_bEnabled = FALSE;
    EXPECT_EQ(options.GetString("Farbe", "x"), CString("blau"));
    EXPECT_TRUE(options.SetString("Farbe", "gelb"));
    EXPECT_EQ(ReadProfileString("GLOBAL", "Farbe", "", ini.c_str()), CString("gelb"));
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(XOptionsOnlineTest, SettersWriteOnlyAChangedValue)
{
    struct Case {
        const char* name;
        std::function<BOOL()> set;
        std::vector<std::string> writes;
    };
    // The cases run in order on the same options, and each checks only the writes it caused. A
    // change of case alone counts as a change and keeps the stored uuid, section and name. A new
    // key is posted with id 0 and uuid name:section. An empty JSON value is stored as "".
    const Case cases[] = {
        { "the same value", [&] { return options.SetString("Farbe", "rot"); }, {} },
        { "the same on the computer", [&] { return options.SetComputerString("Drucker", "A"); }, {} },
        { "a value differing in case", [&] { return options.SetString("farbe", "Rot"); },
          { R"x(PUT [{"id":1,"stamp":"now()","_uuid":"Farbe:GLOBAL","section":"global","name":"FARBE","value":"Rot"}])x" } },
        { "a new key", [&] { return options.SetSectionString("Farben", "Hinten", "grau"); },
          { R"x(POST [{"id":0,"stamp":"now()","_uuid":"Hinten:Farben","section":"Farben","name":"Hinten","value":"grau"}])x" } },
        { "an empty JSON value", [&] { return options.SetJson("Leer", XJsonValue()); },
          { R"x(POST [{"id":0,"stamp":"now()","_uuid":"Leer:GLOBAL","section":"GLOBAL","name":"Leer","value":""}])x" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.set());
        EXPECT_EQ(TakeWrites(), c.writes);
    }
    EXPECT_EQ(options.GetString("Farbe", ""), CString("Rot"));
    XJsonValue value("stale");
    EXPECT_TRUE(options.GetJson("Leer", value));
    EXPECT_EQ(value.m_nType, XJsonValue::typeEmpty);
    // An existing row with an empty value answers empty, not with the default.
    EXPECT_EQ(options.GetString("Leer", "x"), CString()) << "the row exists, empty";
    EXPECT_EQ(ReadProfileString("GLOBAL", "Farbe", "", ini.c_str()), CString("blau")) << "the ini file untouched";

    client().m_bOffline = TRUE;
    // Offline the setter fails, nothing is sent, and the earlier value remains.
    EXPECT_FALSE(options.SetString("Farbe", "gelb")) << "offline nothing is written";
    client().m_bOffline = FALSE;
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(options.GetString("Farbe", ""), CString("Rot"));
}

} // namespace x_options_test
} // namespace
