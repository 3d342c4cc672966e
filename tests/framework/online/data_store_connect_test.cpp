#include "framework/online/data_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/online/online_settings.h"
#include "framework/ui/new_frame.h"
#include "resources/resource.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/framework/online/live_socket_fixture.h"
#include "tests/framework/online/scoped_online_entry.h"
#include "tests/framework/ui/frame_request_wnd.h"
#include "tests/support/online_peer.h"
#include "tests/support/oracle.h"
#include "tests/support/resource_handle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace data_store_connect_test {

namespace script = platform::user::script;
using data_store_fixture::ScopedDataStore;
using live_socket_fixture::WaitUntil;
using test_support::ReplyElements;
using test_support::ReplyField;
using test_support::ReplyText;

constexpr char kTableName[] = "connect_t";
constexpr char kLoginLine[] = "POST /drive/login";

/// A writable record type of the store.
class CConnectRecord : public VarData3 {
public:
    CConnectRecord() : VarData3(7, kTableName) {}
};

CWnd* Active()
{
    return CWnd::FromHandle(::GetActiveWindow());
}

/// A click on the open dialog's item, as the user's.
void Click(UINT nID)
{
    script::then([nID] {
        CWnd* pDlg = Active();
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pDlg->GetDlgItem(nID)->m_hWnd));
    });
}

/// How often the text occurs in the box's markup.
int Occurrences(const CString& strView, const char* pszText)
{
    int nCount = 0;
    for (int nAt = strView.Find(pszText); nAt >= 0; nAt = strView.Find(pszText, nAt + 1))
        ++nCount;
    return nCount;
}

/// Makes the window the application's main window for the scope.
class ScopedMainWindow {
public:
    ScopedMainWindow(CWinApp& app, CWnd* pMain) : m_app(app) { m_app.m_pMainWnd = pMain; }
    ~ScopedMainWindow() { m_app.m_pMainWnd = nullptr; }
    ScopedMainWindow(const ScopedMainWindow&) = delete;
    ScopedMainWindow& operator=(const ScopedMainWindow&) = delete;

private:
    CWinApp& m_app;
};

/// The shared peer's drive and live channel, the program's boxes and dialogs, and a store whose
/// account is "test-user" switched on, with one writable type, given back at the end.
class DataStoreConnectTest : public test_support::OnlinePeerTestBase {
protected:
    void SetUp() override
    {
        OnlinePeerTestBase::SetUp();
        m_app.SetRegistryKey("DataStoreConnectTest");
        m_entries = std::make_unique<data_store_fixture::ScopedPeerEntries>();
        m_store = std::make_unique<ScopedDataStore>();
        PtrArray<VarData3>& store = *GetDataStore();
        store.m_bEnabled = TRUE;
        store.m_strUser = "test-user";
        store.m_strPassword = "test-pass";
        store.RegisterType(new CConnectRecord);
    }
    void TearDown() override
    {
        EXPECT_TRUE(script::run_to_end());
        m_store.reset();
        m_entries.reset();
    }

    static void Command(const std::string& name, const std::string& arguments = "{}")
    {
        ASSERT_TRUE(test_support::ReplyOk(peer().Command(name, arguments))) << name << " " << arguments;
    }
    /// The request lines since the last look, without their protocol.
    static std::vector<std::string> TakeRequests()
    {
        std::vector<std::string> lines = test_support::ReplyTexts(peer().Command("request_lines", "{}"), "lines");
        for (std::string& line : lines)
            line = line.substr(0, line.rfind(' '));
        Command("requests_clear");
        return lines;
    }

    CWinApp m_app {"scrivlo"};
    test_support::ProgramResources m_resources;
    std::unique_ptr<data_store_fixture::ScopedPeerEntries> m_entries;
    std::unique_ptr<ScopedDataStore> m_store;
};

// A refused login says so and opens the account dialog over the main window: only a confirmed
// change is saved and logged in with.
TEST_F(DataStoreConnectTest, ARefusedLoginLogsInAgainOnlyWithAChangedAccount)
{
    const std::string ownIni = std::string(DataFolderFile("local.ini"));
    test_support::RestoredAtScopeEnd restored(ownIni);
    const std::string section = std::string(MakeSectionName(GetComputerNameString()));
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    ScopedMainWindow mainScope(m_app, &main);
    struct Row {
        const char* pszName;
        const char* pszUser; ///< typed into the dialog before OK; null: "Abbrechen"
        const char* pszPassword;
        BOOL bResult;
        std::vector<std::string> requests; ///< a refused login is sent twice; OK tests the account
    };
    const std::string tables = "POST /d/42/tables";
    const Row rows[] = {
        {"cancelled", nullptr, nullptr, FALSE, {kLoginLine, kLoginLine}},
        {"unchanged", "test-user", "test-pass", FALSE, {kLoginLine, kLoginLine, kLoginLine}},
        {"changed", "anna", "neu", TRUE, {kLoginLine, kLoginLine, kLoginLine, kLoginLine, tables}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        ASSERT_TRUE(peer().Reset());
        Command("account_add", R"({"user":"anna","password":"neu"})");
        Command("fault", R"({"route":"login","kind":"status","status":401,"count":2})");
        PtrArray<VarData3>& store = *GetDataStore();
        store.m_strUser = "test-user";
        store.m_strPassword = "test-pass";
        const std::string iniBefore = test_support::read_file(ownIni);

        uni_box_probe::BoxSeen box;
        CString strDialogUser;
        CString strDialogPassword;
        HWND hDialogOwner = nullptr;
        uni_box_probe::CaptureWhenOpen(box);
        script::press_key(VK_RETURN);
        script::then([&] {
            CWnd* pDlg = Active();
            pDlg->GetDlgItemText(IDC_CLOUD_USER, strDialogUser);
            pDlg->GetDlgItemText(IDC_CLOUD_PASSWORD, strDialogPassword);
            hDialogOwner = ::GetWindow(pDlg->m_hWnd, GW_OWNER);
        });
        if (row.pszUser == nullptr) {
            Click(IDCANCEL);
        } else {
            script::then([&row] {
                Active()->SetDlgItemText(IDC_CLOUD_USER, row.pszUser);
                Active()->SetDlgItemText(IDC_CLOUD_PASSWORD, row.pszPassword);
            });
            Click(IDOK);
        }
        EXPECT_EQ(store.Connect(), row.bResult);
        EXPECT_TRUE(script::run_to_end());

        EXPECT_NE(box.view.Find("Benutzername oder Kennwort falsch"), -1) << box.view.GetString();
        EXPECT_EQ(hDialogOwner, main.m_hWnd);
        EXPECT_STREQ(strDialogUser, "test-user");
        EXPECT_STREQ(strDialogPassword, "test-pass");
        EXPECT_EQ(TakeRequests(), row.requests);
        if (row.bResult) {
            EXPECT_STREQ(store.m_strUser, "anna");
            EXPECT_STREQ(store.m_strPassword, "neu");
            EXPECT_TRUE(IsDriveOnline());
            ASSERT_EQ(GetTableArray()->size(), 1u);
            EXPECT_STREQ(GetTableArray()->front()->m_strName, kTableName);
            EXPECT_EQ(test_support::oracle_output("cloud_account.py", {ownIni, section}),
                      "{\"enabled\": true, \"user\": \"anna\"}\n");
        } else {
            EXPECT_STREQ(store.m_strUser, "test-user");
            EXPECT_STREQ(store.m_strPassword, "test-pass");
            EXPECT_TRUE(GetTableArray()->empty());
            EXPECT_EQ(test_support::read_file(ownIni), iniBefore) << "nothing saved";
        }
        store.StopWorkers();
    }
}

// Without an answer from the drive the user may try again, start offline with the tables of the
// last run and the cloud bar, or give up; a connect after an offline start builds the tables anew.
TEST_F(DataStoreConnectTest, AnOfflineStartBuildsTheTablesFromTheirCachesAndShowsTheBar)
{
    const std::string cachePath = std::string(DataFolderFile(CString(kTableName) + ".bson"));
    test_support::RestoredAtScopeEnd restoredCache(cachePath);
    {
        XTable cached;
        cached.m_strName = kTableName;
        XJsonValue row;
        row.SetInt("id", 5);
        row.SetString("name", "aus dem Cache");
        cached.Upsert(row);
        ASSERT_TRUE(cached.WriteCacheFile());
    }
    CNewFrame frame; // without a window: it shows the bar once it creates it
    ScopedMainWindow mainScope(m_app, &frame);
    Command("fault", R"({"route":"login","kind":"close","count":-1})");
    PtrArray<VarData3>& store = *GetDataStore();

    uni_box_probe::BoxSeen firstBox;
    uni_box_probe::BoxSeen secondBox;
    uni_box_probe::CaptureWhenOpen(firstBox);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    uni_box_probe::CaptureWhenOpen(secondBox);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON2);
    EXPECT_TRUE(store.Connect());
    EXPECT_TRUE(script::run_to_end());
    EXPECT_NE(firstBox.view.Find("Keine Verbindung zum Clouddrive"), -1) << firstBox.view.GetString();
    EXPECT_STREQ(firstBox.buttons[0].caption, "Wiederholen");
    EXPECT_STREQ(firstBox.buttons[1].caption, "Offline starten");
    EXPECT_STREQ(firstBox.buttons[2].caption, "Abbrechen");
    EXPECT_NE(secondBox.hwnd, nullptr) << "\"Wiederholen\" logs in once more";
    EXPECT_EQ(TakeRequests(), (std::vector<std::string>(4, kLoginLine))) << "offline, the tables ask nothing";
    EXPECT_TRUE(GetDriveClient()->m_bOffline);
    EXPECT_TRUE(frame.m_bShowCloudBar);
    ASSERT_EQ(GetTableArray()->size(), 1u);
    EXPECT_STREQ(GetTableArray()->Find(kTableName).m_Rows.ToJson(), R"({"5":{"id":5,"name":"aus dem Cache"}})");

    // What changed in memory since is dropped: the tables come from their caches again.
    XJsonValue added;
    added.SetInt("id", 6);
    GetTableArray()->Find(kTableName).Upsert(added);
    frame.m_bShowCloudBar = FALSE;
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON2);
    EXPECT_TRUE(store.Connect());
    EXPECT_TRUE(script::run_to_end());
    EXPECT_TRUE(frame.m_bShowCloudBar);
    ASSERT_EQ(GetTableArray()->size(), 1u);
    EXPECT_STREQ(GetTableArray()->Find(kTableName).m_Rows.ToJson(), R"({"5":{"id":5,"name":"aus dem Cache"}})");

    // "Abbrechen" gives up before any table is built.
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON3);
    EXPECT_FALSE(store.Connect());
    EXPECT_TRUE(script::run_to_end());
    EXPECT_TRUE(GetTableArray()->empty());
    EXPECT_FALSE(GetDriveClient()->m_bOffline);
}

// Any other refusal shows the drive's error with its number in both places and its text.
TEST_F(DataStoreConnectTest, OtherRefusalsShowTheDrivesErrorAndGiveUp)
{
    struct Row {
        const char* pszFault;
        const char* pszNumber;
        const char* pszErrorText; ///< the drive's "error", shown after the message; null: none
    };
    const Row rows[] = {
        {R"({"route":"login","kind":"no_token"})", "403", nullptr},
        {R"({"route":"login","kind":"status","status":500,"error":"Wartungsarbeiten","count":-1})", "500", "Wartungsarbeiten"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszNumber);
        ASSERT_TRUE(peer().Reset());
        Command("fault", row.pszFault);
        uni_box_probe::BoxSeen box;
        uni_box_probe::CaptureWhenOpen(box);
        script::press_key(VK_RETURN);
        EXPECT_FALSE(GetDataStore()->Connect());
        EXPECT_TRUE(script::run_to_end());
        EXPECT_EQ(Occurrences(box.view, row.pszNumber), 2) << box.view.GetString();
        EXPECT_EQ(box.view.Find("[NUMBER]"), -1) << box.view.GetString();
        EXPECT_NE(box.view.Find("Clouddrive Fehler"), -1) << box.view.GetString();
        if (row.pszErrorText != nullptr) {
            EXPECT_GT(box.view.Find(row.pszErrorText), box.view.Find(CString("Fehler ") + row.pszNumber + " zur")) << box.view.GetString();
        }
        EXPECT_TRUE(GetTableArray()->empty());
    }
}

// Switched off, nothing is asked; without a registered type the login stands alone.
TEST_F(DataStoreConnectTest, ASwitchedOffStoreAsksNothingAndNoTypeBuildsNoTable)
{
    PtrArray<VarData3>& store = *GetDataStore();
    store.m_bEnabled = FALSE;
    EXPECT_FALSE(store.Connect());
    EXPECT_TRUE(TakeRequests().empty());

    store.m_bEnabled = TRUE;
    store.DeleteItems();
    EXPECT_TRUE(store.Connect());
    EXPECT_TRUE(IsDriveOnline());
    EXPECT_TRUE(GetTableArray()->empty());
    EXPECT_EQ(TakeRequests(), std::vector<std::string> {kLoginLine});
}

// Only the store's client holds a live channel: it subscribes with each login's token, posts the
// changes other processes made to the main window, and lets go of its worker when disconnected.
TEST_F(DataStoreConnectTest, TheStoresClientSubscribesItsLiveChannelAndPostsOthersChanges)
{
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    ScopedMainWindow mainScope(m_app, &main);
    std::vector<std::string> posted;
    main.m_onLiveMessage = [&](XJsonValue& value) { posted.push_back(static_cast<const char*>(value.ToJson())); };
    PtrArray<VarData3>& store = *GetDataStore();
    ASSERT_TRUE(store.Connect());
    CloudLiveChannel* pLive = GetDriveClient()->GetLiveSocket();
    ASSERT_NE(pLive, nullptr);

    auto subscriptions = [](int nCount) {
        const std::string state = peer().Command(
            "live_wait", "{\"what\":\"subscriptions\",\"count\":" + std::to_string(nCount) + ",\"timeout_ms\":20000}");
        EXPECT_EQ(ReplyField(state, "reached"), "true") << state;
        std::vector<std::string> result;
        for (const std::string& entry : ReplyElements(state, "subscriptions"))
            result.push_back(ReplyText(entry, "token") + (ReplyField(entry, "accepted") == "true" ? " accepted" : " refused"));
        return result;
    };
    const std::string firstToken = std::string(GetDriveClient()->m_strToken);
    EXPECT_EQ(subscriptions(1), std::vector<std::string> {firstToken + " accepted"});
    EXPECT_TRUE(WaitUntil([&] { return pLive->IsLive(); }));

    // The own change marks nothing; the other's, pushed after it, ends the wait.
    Command("live_push", "{\"from\":\"" + std::string(MakeClientId()) + R"(","data":{"class":"connect_t","op":"update","items":[{"id":1}]}})");
    Command("live_push", R"({"from":"OTHER.1","data":{"class":"connect_t","op":"update","items":[{"id":2}]}})");
    EXPECT_TRUE(WaitUntil([&] {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
        return !posted.empty();
    }));
    EXPECT_EQ(posted, std::vector<std::string> {R"({"class":"connect_t","op":"update","items":[{"id":2}],"from":"OTHER.1"})"});

    store.DisconnectLive();
    const std::string closed = peer().Command("live_wait", R"({"what":"close_codes","count":1,"timeout_ms":20000})");
    EXPECT_EQ(ReplyField(closed, "close_codes"), "[1000]") << closed;
    ASSERT_NE(GetDriveClient()->GetLiveSocket(), nullptr);
    EXPECT_FALSE(GetDriveClient()->GetLiveSocket()->IsLive());
    EXPECT_FALSE(GetDriveClient()->m_strToken.IsEmpty()) << "the login stays";
    EXPECT_EQ(GetTableArray()->size(), 1u) << "the tables stay";

    // The next login connects the fresh channel.
    ASSERT_TRUE(GetDriveClient()->Login());
    const std::string secondToken = std::string(GetDriveClient()->m_strToken);
    EXPECT_EQ(subscriptions(2), (std::vector<std::string> {firstToken + " accepted", secondToken + " accepted"}));
}

} // namespace data_store_connect_test
} // namespace
