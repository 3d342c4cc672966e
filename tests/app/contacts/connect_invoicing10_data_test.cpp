/*
 * Tests ConnectInvoicing10Data, which decides from the sibling's "local.ini" account whether
 * version 10 or 11 contacts are read from the online drive. The fixture runs against the peer:
 * SetUp creates the peer entries and then the data store, and TearDown drops them in reverse
 * order. The logs that a login writes are captured as members. The first test walks through cases
 * that must register nothing and leave the store disabled. The second test fills the peer's
 * tables, enables the account and checks what gets registered and read. It also checks that only
 * GET requests and the login POST reached the peer.
 */
#include "app/contacts/connect_invoicing10_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/contacts/b10_gruppen.h"
#include "app/contacts/kunden10.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/online/cloud_drive_log.h"
#include "framework/online/data_store.h"
#include "framework/online/x_option.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/framework/online/live_socket_fixture.h"
#include "tests/framework/online/scoped_log_file.h"
#include "tests/support/online_peer.h"

namespace {
namespace connect_invoicing10_data_test {

using contacts_test::SiblingFolder;
using data_store_fixture::PrototypeAccess;
using data_store_fixture::ScopedDataStore;

// Source 12 is version 11, and it is the source whose sibling folder every test here creates.
constexpr int kBelvano11Source = 12;

/// The account of the sibling's "local.ini" for this computer, written as the sibling does.
void WriteSiblingAccount(const char* pszEnabled)
{
    // The mandant's "daten" folder may not exist yet, so it is created before the ini is written.
    const CString strPath = GetBelvano10MandantPath("daten/local.ini");
    std::filesystem::create_directories(std::filesystem::path(std::string(strPath)).parent_path());
    // pszEnabled is pasted in unquoted, so "1", "0" and "2" become JSON numbers. The password is
    // stored scrambled and then JSON-quoted.
    const std::string account = std::string("{\"enabled\":") + pszEnabled + ",\"user\":\"test-user\",\"password\":"
        + test_support::JsonQuote(std::string(ScrambleString("test-pass", 0))) + "}";
    // This ASSERT returns only from this helper, not from the calling test.
    ASSERT_TRUE(CUniStammdaten(strPath).SetComputerString(PtrArray<VarData3>::AccountKey, account.c_str()));
}

/// The sibling folder of a source, the peer's drive and live channel as the "Online" entries, and
/// the data store, all given back at the end.
class ConnectInvoicing10DataTest : public test_support::OnlinePeerTestBase {
protected:
    void SetUp() override
    {
        OnlinePeerTestBase::SetUp();
        // The application gets a registry key of its own for this test.
        m_app.SetRegistryKey("ConnectInvoicing10DataTest");
        m_entries = std::make_unique<data_store_fixture::ScopedPeerEntries>();
        m_store = std::make_unique<ScopedDataStore>();
    }
    void TearDown() override
    {
        // The store is dropped before the peer entries, in reverse order of their creation in
        // SetUp.
        m_store.reset();
        m_entries.reset();
    }

    // A failed reply aborts only this helper; the message names the command and its arguments.
    static void Command(const std::string& name, const std::string& arguments)
    {
        ASSERT_TRUE(test_support::ReplyOk(peer().Command(name, arguments))) << name << " " << arguments;
    }
    // Names come in the order of the table array, which the second test compares against a fixed
    // order.
    static std::vector<std::string> TableNames()
    {
        std::vector<std::string> names;
        for (const std::unique_ptr<XTable>& pTable : *GetTableArray())
            names.push_back(std::string(pTable->m_strName));
        return names;
    }

    // An application object exists for the whole test.
    CWinApp m_app {"scrivlo"};
    // The drive client's and the live channel's logs, which every login writes.
    ScopedLogFile m_clientLog {static_cast<const char*>(CloudDriveLogPath())};
    live_socket_fixture::ScopedSocketLog m_socketLog;
    std::unique_ptr<data_store_fixture::ScopedPeerEntries> m_entries;
    std::unique_ptr<ScopedDataStore> m_store;
};

// Without an enabled account nothing is registered and start-up reads the local files.
TEST_F(ConnectInvoicing10DataTest, OnlyAnEnabledAccountOfVersionTenOrElevenConnects)
{
    struct Case {
        const char* name;
        int nSource;
        const char* pszEnabled; ///< null: no "local.ini" at all
    };
    // Source 5 has an enabled account but is not version 10 or 11. The remaining cases use version
    // 11 with no file, "enabled":0, or "enabled":2.
    const Case cases[] = {
        {"a source of another program", 5, "1"},
        {"no settings file", kBelvano11Source, nullptr},
        {"an account switched off", kBelvano11Source, "0"},
        {"an account that is not an integer 1", kBelvano11Source, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder always belongs to version 11. Only g_ContactTyp and the argument change with
        // the case.
        SiblingFolder folder(kBelvano11Source);
        if (c.pszEnabled != nullptr)
            WriteSiblingAccount(c.pszEnabled);
        g_ContactTyp = c.nSource;
        // The call reports success even when nothing connects.
        EXPECT_TRUE(ConnectInvoicing10Data(c.nSource));
        EXPECT_EQ(GetDataStore()->GetCount(), 0);
        EXPECT_FALSE(GetDataStore()->m_bEnabled);
        EXPECT_TRUE(TableNames().empty());
    }
    // Across all cases, not one request reached the peer.
    EXPECT_TRUE(test_support::ReplyTexts(peer().Command("request_lines", "{}"), "lines").empty());
}

// An enabled account logs in and reads the customers and the sibling's options from the drive,
// never writing to the sibling's tables.
TEST_F(ConnectInvoicing10DataTest, AnEnabledAccountReadsCustomersAndOptionsFromTheDrive)
{
    // One command per line: the peer reads its commands line by line.
    Command("table_set", R"({"table":"b10_kunden","rows":[{"id":7,"nummer":"K-7",)"
                         R"("firma":"B\u00e4ckerei M\u00fcller","name":"Hans M\u00fcller","gruppen":[1]}]})");
    Command("table_set", R"({"table":"b10_option","rows":[{"id":1,"section":"GLOBAL","name":"kundengruppen.txt",)"
                         R"("value":"{\"items\":[{\"index\":1,\"name\":\"Stammkunden\",\"symbol\":2}]}"}]})");
    SiblingFolder folder(kBelvano11Source);
    WriteSiblingAccount("1");
    // Requests made while setting up are cleared, so the final check sees only the connect and the
    // loads.
    Command("requests_clear", "{}");

    // Customers and options come from the peer's tables, registered in the same order as their
    // prototypes.
    EXPECT_TRUE(ConnectInvoicing10Data(kBelvano11Source));
    PtrArray<VarData3>& store = *GetDataStore();
    EXPECT_TRUE(store.m_bEnabled);
    EXPECT_EQ(std::string(store.m_strUser), "test-user");
    EXPECT_EQ(TableNames(), (std::vector<std::string> {"b10_kunden", "b10_option"}));
    const std::vector<VarData3*>& prototypes = PrototypeAccess::Of(store);
    ASSERT_EQ(prototypes.size(), 2u);
    EXPECT_NE(dynamic_cast<Kunden10*>(prototypes[0]), nullptr);
    auto* pOptions = dynamic_cast<XOptionReadonly*>(prototypes[1]);
    ASSERT_NE(pOptions, nullptr);
    EXPECT_TRUE(pOptions->m_bReadOnly);
    // The options prototype is read-only and bound to the sibling's own "data.ini" path.
    EXPECT_EQ(std::string(pOptions->m_strIniPath), std::string(GetBelvano10MandantPath("daten/data.ini")));

    Kunden10 customer;
    ASSERT_TRUE(customer.Load(7));
    EXPECT_EQ(std::string(customer.m_astrTexts[CKundenFelder::firma]), "Bäckerei Müller"_ansi);
    B10Gruppen groups;
    EXPECT_TRUE(groups.Load("kundengruppen.txt"));
    EXPECT_EQ(std::string(groups.GetNameByIndex(1)), "Stammkunden");

    // Each recorded request must be a GET, or the POST of the drive login.
    for (const std::string& request : test_support::ReplyElements(peer().Command("requests", "{}"), "requests")) {
        const std::string line = test_support::ReplyText(request, "line");
        EXPECT_TRUE(test_support::ReplyText(request, "method") == "GET" || line.rfind("POST /drive/login", 0) == 0)
            << "the sibling's tables are only read: " << line;
    }
}

} // namespace connect_invoicing10_data_test
} // namespace
