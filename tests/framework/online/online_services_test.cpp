#include "framework/online/online_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/base/program_folders.h"
#include "framework/online/data_store.h"
#include "framework/online/x_cloud_bar.h"
#include "framework/ui/online_frame_services.h"
#include "framework/ui/uni_app.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/framework/online/live_socket_fixture.h"
#include "tests/framework/online/table_rows.h"
#include "tests/support/online_peer.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace online_services_test {

using live_socket_fixture::WaitUntil;

/// The services installed as the program's start-up does, over a store logged in to the peer; the
/// frame's services and the exit's hook that were there are put back at the end.
class OnlineServicesTest : public data_store_fixture::StoreTestBase {
protected:
    void SetUp() override
    {
        StoreTestBase::SetUp();
        m_pfnPreviousHook = SetOnlineShutdown(nullptr);
        m_pPreviousServices = SetOnlineFrameServices(nullptr);
        InstallOnlineServices();
    }
    void TearDown() override
    {
        SetOnlineShutdown(m_pfnPreviousHook);
        SetOnlineFrameServices(m_pPreviousServices);
        StoreTestBase::TearDown();
    }

    OnlineShutdownHook m_pfnPreviousHook = nullptr;
    OnlineFrameServices* m_pPreviousServices = nullptr;
};

TEST_F(OnlineServicesTest, TheFrameSeesTheStoreItsLiveChannelAndItsBar)
{
    OnlineFrameServices& services = GetOnlineFrameServices();
    EXPECT_NE(&services, m_pPreviousServices);
    const OnlineShutdownHook pfnHook = SetOnlineShutdown(nullptr);
    SetOnlineShutdown(pfnHook);
    EXPECT_EQ(pfnHook, &FinishOnlineServices);

    // The login subscribed the store's channel; live updates count only while the store is on.
    ASSERT_TRUE(WaitUntil([] { return IsLiveChannelUp() != FALSE; }));
    EXPECT_FALSE(services.IsStoreEnabled());
    EXPECT_FALSE(services.IsLiveUpdateOn());
    GetDataStore()->m_bEnabled = TRUE;
    EXPECT_TRUE(services.IsStoreEnabled());
    EXPECT_TRUE(services.IsLiveUpdateOn());
    EXPECT_FALSE(services.IsSqlLoggedIn());

    XTable& table = AddTable("services_t");
    services.ApplyLiveMessage(Parsed(R"({"class":"services_t","op":"insert","items":[{"id":3,"name":"Meier"}]})"));
    EXPECT_EQ(RowsOf(table), R"({"3":{"id":3,"name":"Meier"}})");

    const std::unique_ptr<CDialogBar> pBar = services.NewCloudBar();
    EXPECT_NE(dynamic_cast<XCloudBar*>(pBar.get()), nullptr);
    EXPECT_EQ(pBar->m_hWnd, nullptr) << "the frame creates it";

    // The exit ends the channel first; the store stays enabled and logged in.
    FinishOnlineServices();
    EXPECT_FALSE(services.IsLiveUpdateOn());
    EXPECT_TRUE(services.IsStoreEnabled());
}

// The exit writes the caches of the tables that changed while the store is on, and none while
// it is off: the records then live in local files.
TEST_F(OnlineServicesTest, TheExitWritesTheChangedCachesWhileTheStoreIsEnabled)
{
    const std::string cache = std::string(DataFolderFile("services_exit_t.bson"));
    test_support::RemovedAtScopeEnd removed {cache};
    XTable& table = AddTable("services_exit_t");
    table.m_Rows = Parsed(R"({"1":{"id":1}})");
    table.m_bChanged = TRUE;

    FinishOnlineServices();
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_TRUE(table.m_bChanged);

    GetDataStore()->m_bEnabled = TRUE;
    FinishOnlineServices();
    EXPECT_TRUE(std::filesystem::exists(cache));
    EXPECT_FALSE(table.m_bChanged);
    XTable reread;
    reread.m_strName = "services_exit_t";
    EXPECT_TRUE(reread.ReadCacheFile());
    EXPECT_EQ(RowsOf(reread), R"({"1":{"id":1}})");
}

// A program that ends while its live channel runs ends the channel in the exit's hook, before the
// statics its worker touches go: a clean exit, and a close the drive sees.
TEST(OnlineServicesExitTest, AProgramEndsCleanlyWhileItsLiveChannelRuns)
{
    test_support::OnlinePeer& peer = test_support::OnlinePeer::Shared();
    ASSERT_TRUE(peer.Reset());
    test_support::TempDir dir;
    const test_support::ToolResult result = test_support::run_tool(
        {EXIT_WITH_LIVE_CHANNEL, dir.path(), peer.drive_base_url(), peer.live_url(), peer.ca_file()});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
    const std::string state = peer.Command("live_state", "{}");
    EXPECT_EQ(test_support::ReplyField(state, "close_codes"), "[1000]") << state;
}

} // namespace online_services_test
} // namespace
