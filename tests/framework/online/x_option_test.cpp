// Option rows: their form, their table's name, and the copies between an ini file and the table
// against the peer.

#include "framework/online/x_option.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "framework/base/program_folders.h"
#include "framework/base/program_version.h"
#include "framework/base/uni_app_config.h"
#include "framework/online/data_store.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
namespace x_option_test {
namespace {

using data_store_fixture::StoreTestBase;

// The table every copy test uses; SetUp empties it on the peer before each test.
constexpr const char* kTable = "t5_option";

TEST(XOptionName, IsTheShortNamesLetterAndTheMajorVersionTakenOnce)
{
    // The short name's first letter and the major version, 1105/100 = 11, give "a11_option". An
    // empty short name gives plain "option".
    EXPECT_EQ(MakeOptionTableName("abc", 1105), CString("a11_option"));
    EXPECT_EQ(MakeOptionTableName("", 1105), CString("option"));

    // The first call fixes the name. Changing the short name afterwards, to a letter that differs
    // from the first result, must not change what is returned.
    const CString strFirst = GetOptionTableName();
    const CString strSaved = GetAppConfig().m_strShortName;
    GetAppConfig().m_strShortName = strFirst == "z1_option" ? "y" : "z";
    EXPECT_EQ(GetOptionTableName(), strFirst) << "the configuration is read once";
    // Restored so later tests see the configuration as it was.
    GetAppConfig().m_strShortName = strSaved;
    XOption option;
    // A default-made option uses the same cached table name.
    EXPECT_EQ(option.m_strTableName, strFirst) << "the default table";
}

TEST(XOptionRow, CarriesSectionNameAndValueUnderItsOwnUuid)
{
    XOption option(kTable, "");
    EXPECT_EQ(option.m_nObjectType, XOption::RecordType);
    EXPECT_EQ(option.m_dwRefreshInterval, XOption::OptionRefreshInterval);
    EXPECT_FALSE(option.m_bReadOnly);
    EXPECT_TRUE(XOptionReadonly(kTable).m_bReadOnly);
    // The display name is the same whatever table the option was made for.
    EXPECT_EQ(option.GetTableName(), CString("Optionen"));

    option.SetSection("GLOBAL");
    option.SetName("Farbe");
    option.SetValue(nullptr);
    // The uuid is name:section; the value plays no part, even when null.
    EXPECT_EQ(option.NewUuid(), CString("Farbe:GLOBAL"));
    option.SetValue("rot");
    // ToJson writes m_strUuid, so it is filled from NewUuid first.
    option.m_strUuid = option.NewUuid();
    XJsonValue row;
    ASSERT_TRUE(option.ToJson(row));
    // An unsaved row carries id 0 and an all-zero stamp.
    EXPECT_EQ(row.ToJson(), CString(R"({"id":0,"stamp":"0000-00-00 00:00:00","_uuid":"Farbe:GLOBAL",)"
                                     R"("section":"GLOBAL","name":"Farbe","value":"rot"})"));
    XJsonValue field("x");
    // The value column is mediumtext whatever the case of its name; other fields, such as "name",
    // are text.
    for (const char* pszField : { "value", "VALUE" }) {
        field.m_strName = pszField;
        EXPECT_EQ(option.GetColumnType(field), CString("mediumtext")) << pszField;
    }
    EXPECT_EQ(option.GetColumnType(row.Get("name")), CString("text"));

    XOption back(kTable, "");
    ASSERT_TRUE(back.FromJson(row));
    EXPECT_EQ(back.GetSection() + "|" + back.GetName() + "|" + back.GetValue(), CString("GLOBAL|Farbe|rot"));
    // Init clears section, name and value.
    back.Init();
    EXPECT_EQ(back.GetSection() + back.GetName() + back.GetValue(), CString());
}

class XOptionCopyTest : public StoreTestBase {
protected:
    void SetUp() override
    {
        StoreTestBase::SetUp();
        // Empties the peer's table and its request log, so TakeWrites sees only this test's
        // writes. It then registers the table and enables the store.
        Command("table_set", "{\"table\":\"" + std::string(kTable) + "\",\"rows\":[]}");
        Command("requests_clear");
        AddTable(kTable);
        GetDataStore()->m_bEnabled = TRUE;
    }

    test_support::TempDir dir;
};

TEST_F(XOptionCopyTest, AnIniFileGoesToTheTableAndComesBackSortedBySection)
{
    // A key before any section header lands in section "Global".
    const std::string ini = dir.write("data.ini", "vorher=1\r\n[S]\r\nb=2\r\n[Farben]\r\nFarbe=rot\r\n");
    XOption option(kTable, ini.c_str());
    // A batch size of 2 sends the three rows as two POSTs, of two rows and one row.
    option.m_nBatchSize = 2;
    ASSERT_TRUE(option.CopyLocalToOnline(nullptr));
    EXPECT_EQ(TakeWrites(),
              (std::vector<std::string>{
                  R"x(POST [{"id":0,"stamp":"now()","_uuid":"vorher:Global","section":"Global","name":"vorher","value":"1"},)x"
                  R"x({"id":0,"stamp":"now()","_uuid":"b:S","section":"S","name":"b","value":"2"}])x",
                  R"x(POST [{"id":0,"stamp":"now()","_uuid":"Farbe:Farben","section":"Farben","name":"Farbe","value":"rot"}])x" }));

    const std::string copy = dir.file("copy.ini");
    XOption back(kTable, copy.c_str());
    // Makes the table due at once, so the copy back reads the rows just posted.
    GetTableArray()->Find(kTable).m_dwNextRefreshTick = 0;
    ASSERT_TRUE(back.CopyOnlineToLocal(nullptr));
    // The copy is written sorted by section name: Farben, Global, S.
    EXPECT_EQ(test_support::read_file(copy), "[Farben]\r\nFarbe=rot\r\n[Global]\r\nvorher=1\r\n[S]\r\nb=2\r\n");
}

TEST_F(XOptionCopyTest, AnEmptyIniPathIsNoFileAndTheDriveMustBeOnline)
{
    XOption option(kTable, "");
    // An empty path gives nothing to read, so the upload succeeds. The download fails, with no
    // fallback to the program's own data.ini.
    EXPECT_TRUE(option.CopyLocalToOnline(nullptr)) << "nothing to read";
    EXPECT_FALSE(option.CopyOnlineToLocal(nullptr)) << "nowhere to write";
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_NE(access(DataFolderFile("data.ini"), F_OK), 0) << "never this program's data.ini";

    const std::string ini = dir.write("data.ini", "[S]\r\nb=2\r\n");
    XOption fromFile(kTable, ini.c_str());
    // Offline, neither direction works. With the store disabled, uploading fails too; no request
    // goes out and the ini file stays as it was.
    client().m_bOffline = TRUE;
    EXPECT_FALSE(fromFile.CopyLocalToOnline(nullptr));
    EXPECT_FALSE(fromFile.CopyOnlineToLocal(nullptr));
    client().m_bOffline = FALSE;
    GetDataStore()->m_bEnabled = FALSE;
    EXPECT_FALSE(fromFile.CopyLocalToOnline(nullptr));
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(test_support::read_file(ini), "[S]\r\nb=2\r\n");
}

} // namespace
} // namespace x_option_test
} // namespace
