/*
 * Checks the online data store reached through GetDataStore inside a ScopedDataStore.
 * LoadCloudSettings reads this computer's account entry from an ini file, and SaveCloudSettings
 * writes it to the program's own local.ini. It also checks how registered record types are owned
 * and looked up, what StopWorkers resets, and that the client id is made once per process. Entries
 * are written with CUniStammdaten, and the saved file is read back by the cloud_account.py oracle,
 * so the stored format is checked from outside the store.
 */
#include "framework/online/data_store.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/uni_stammdaten.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock_at.h"

namespace {
namespace data_store_test {

using data_store_fixture::ScopedDataStore;

/// A record type of the online path, counted so that the store's ownership shows.
class CountedRecord : public VarData3 {
public:
    // Counts up in the shared counter when built and down when destroyed, so the test sees when
    // the store deletes a record it owns; the counter must outlive every instance.
    explicit CountedRecord(int& nLive) : VarData3(7, "counted_t"), m_nLive(nLive) { ++m_nLive; }
    ~CountedRecord() override { --m_nLive; }

private:
    int& m_nLive;
};

TEST(DataStoreTest, ReadsTheAccountOfThisComputer)
{
    ScopedDataStore scope;
    test_support::TempDir folder;
    const std::string ini = folder.file("local.ini");
    struct Case {
        const char* value; ///< the "clouddrive" value as the file holds it
        BOOL enabled;
        const char* user;
    };
    // Only 1, "1" and true switch the account on; 2, false and a missing key leave it off. A value
    // that is not JSON, and an empty one, also give an empty user. The third case shows the file's
    // UTF-8 user arriving as single-byte text.
    const Case cases[] = {
        { "{\"enabled\":1,\"user\":\"anna\"}", TRUE, "anna" },
        { "{\"enabled\":\"1\",\"user\":\"anna\"}", TRUE, "anna" },
        { "{\"enabled\":true,\"user\":\"Gr\xC3\xBC\xC3\x9F" "e\"}", TRUE, "Gr\xFC\xDF" "e" },
        { "{\"enabled\":2,\"user\":\"anna\"}", FALSE, "anna" },
        { "{\"enabled\":false,\"user\":\"anna\"}", FALSE, "anna" },
        { "{\"user\":\"anna\"}", FALSE, "anna" },
        { "enabled=1", FALSE, "" },
        { "", FALSE, "" },
    };
    PtrArray<VarData3>& store = *GetDataStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CUniStammdaten settings(ini.c_str());
        ASSERT_TRUE(settings.SetComputerString(PtrArray<VarData3>::AccountKey, c.value));
        // These are values no case produces, so each load must overwrite both the switch and the
        // password rather than keep them.
        store.m_bEnabled = TRUE;
        store.m_strPassword = "stale";
        EXPECT_TRUE(store.LoadCloudSettings(ini.c_str()));
        EXPECT_EQ(store.m_bEnabled, c.enabled);
        EXPECT_STREQ(store.m_strUser, c.user);
        EXPECT_STREQ(store.m_strPassword, "");
    }

    // The password is kept scrambled, in another computer's section nothing is found.
    CUniStammdaten settings(ini.c_str());
    // The password is scrambled and then JSON-quoted; the embedded quote checks that the load
    // undoes both layers.
    const CString strAccount = "{\"enabled\":1,\"user\":\"anna\",\"password\":" + JsonQuote(ScrambleString("s3cr\"t", 0)) + "}";
    ASSERT_TRUE(settings.SetComputerString(PtrArray<VarData3>::AccountKey, strAccount));
    EXPECT_TRUE(store.LoadCloudSettings(ini.c_str()));
    EXPECT_STREQ(store.m_strPassword, "s3cr\"t");
    ASSERT_TRUE(settings.SetComputerString(PtrArray<VarData3>::AccountKey, ""));
    ASSERT_TRUE(settings.SetSectionString("ANOTHER-PC", PtrArray<VarData3>::AccountKey, strAccount));
    EXPECT_TRUE(store.LoadCloudSettings(ini.c_str()));
    EXPECT_FALSE(store.m_bEnabled);
    EXPECT_STREQ(store.m_strUser, "");
}

TEST(DataStoreTest, SavesOnlyTheSwitchAndTheUserIntoItsOwnFile)
{
    ScopedDataStore scope;
    const std::string ownIni = std::string(DataFolderFile("local.ini"));
    // Saving writes the program's real local.ini, so it is put back when the test ends.
    test_support::RestoredAtScopeEnd restored(ownIni);
    test_support::TempDir folder;
    const std::string siblingIni = folder.file("local.ini");
    CUniStammdaten sibling(siblingIni.c_str());
    const CString strSibling = "{\"enabled\":1,\"user\":\"anna\",\"password\":" + JsonQuote(ScrambleString("pw", 0)) + "}";
    ASSERT_TRUE(sibling.SetComputerString(PtrArray<VarData3>::AccountKey, strSibling));

    PtrArray<VarData3>& store = *GetDataStore();
    ASSERT_TRUE(store.LoadCloudSettings(siblingIni.c_str()));
    // The user holds a non-ASCII byte, a quote and a backslash, and the oracle shows them saved as
    // UTF-8 with JSON escapes; the changed password never appears in the saved value.
    store.m_strUser = "M\xFCller \"a\\b\"";
    store.m_strPassword = "changed";
    EXPECT_TRUE(store.SaveCloudSettings());
    const std::string section = std::string(MakeSectionName(GetComputerNameString()));
    EXPECT_EQ(test_support::oracle_output("cloud_account.py", { ownIni, section }),
              "{\"enabled\": true, \"user\": \"M\xC3\xBCller \\\"a\\\\b\\\"\"}\n");
    EXPECT_STREQ(CUniStammdaten(siblingIni.c_str()).GetComputerString(PtrArray<VarData3>::AccountKey, ""), strSibling)
        << "nothing is written into the file the account came from";

    store.m_bEnabled = FALSE;
    EXPECT_TRUE(store.SaveCloudSettings());
    EXPECT_EQ(test_support::oracle_output("cloud_account.py", { ownIni, section }),
              "{\"enabled\": false, \"user\": \"M\xC3\xBCller \\\"a\\\\b\\\"\"}\n");
    // Read back by the store itself: the password stays what the run knows no more.
    EXPECT_TRUE(store.LoadCloudSettings(nullptr));
    EXPECT_STREQ(store.m_strUser, "M\xFCller \"a\\b\"");
    EXPECT_STREQ(store.m_strPassword, "");
}

TEST(DataStoreTest, OwnsItsTypesAndStopsItsWorkers)
{
    ScopedDataStore scope;
    PtrArray<VarData3>& store = *GetDataStore();
    int nLive = 0;
    // RegisterType returns the new index and keeps the pointer; the store deletes both records in
    // DeleteItems, which is why nLive falls to 0 at the end.
    EXPECT_EQ(store.RegisterType(new CountedRecord(nLive)), 0);
    EXPECT_EQ(store.RegisterType(new CountedRecord(nLive)), 1);
    EXPECT_EQ(nLive, 2);
    EXPECT_STREQ(store.GetAt(1).m_strTableName, "counted_t");
    // An index past the end, and -1 alike, yields one shared spare record with object type 0 and
    // an empty table name rather than a failure.
    VarData3& spare = store.GetAt(2);
    EXPECT_EQ(spare.m_nObjectType, 0);
    EXPECT_STREQ(spare.m_strTableName, "");
    EXPECT_EQ(&store.GetAt(-1), &spare);

    GetTableArray()->push_back(std::make_unique<XTable>());
    GetDriveClient()->m_strToken = "tok";
    GetDriveClient()->m_bOffline = TRUE;
    store.m_bEnabled = TRUE;
    store.m_strUser = "anna";
    // StopWorkers clears the table array and the drive client's token and offline flag, but leaves
    // the account and the registered types in place.
    store.StopWorkers();
    EXPECT_TRUE(GetTableArray()->empty());
    EXPECT_STREQ(GetDriveClient()->m_strToken, "");
    EXPECT_FALSE(GetDriveClient()->m_bOffline);
    EXPECT_TRUE(store.m_bEnabled) << "the account stays";
    EXPECT_STREQ(store.m_strUser, "anna");
    EXPECT_EQ(store.GetCount(), 2);

    store.DeleteItems();
    EXPECT_EQ(nLive, 0);
}

TEST(DataStoreTest, TheClientIdIsMadeOncePerProcess)
{
    // The id is the computer name, a dot and a decimal number below 10000.
    const CString strId = MakeClientId();
    const CString strPrefix = GetComputerNameString() + ".";
    ASSERT_STREQ(strId.Left(strPrefix.GetLength()), strPrefix);
    const std::string number = std::string(strId.Mid(strPrefix.GetLength()));
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
    EXPECT_LT(atol(number.c_str()), 10000);
    {
        // Moving the tick count on by 1234 leaves the id unchanged, so it is computed on the first
        // call and then kept.
        test_support::VirtualClockAt clock(GetTickCount() + 1234);
        EXPECT_STREQ(MakeClientId(), strId) << "the tick count of the first call stays";
    }
    // Creating the store hands the same id to CloudDriveClient.
    GetDataStore();
    EXPECT_STREQ(CloudDriveClient::GetClientId(), strId) << "the store's logins send it";
}

} // namespace data_store_test
} // namespace
