// The program of OnlineServicesExitTest.AProgramEndsCleanlyWhileItsLiveChannelRuns.
//
//   exit_with_live_channel FOLDER DRIVE_URL LIVE_URL CA_FILE
//
// Works in FOLDER (its logs and its profile go there), installs the online services as the
// program does, logs the data store's client in to the drive at DRIVE_URL so that its live channel
// subscribes at LIVE_URL, and ends through the application's exit while the channel runs. The
// exit's hook must end the channel before the statics its worker touches go. Exit status 0; 2 for
// wrong arguments, 3 when the login fails, 4 when the channel is not live within 20 s.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/online/data_store.h"
#include "framework/online/online_services.h"
#include "framework/online/online_settings.h"
#include "framework/ui/uni_app.h"

namespace {

constexpr int kLoginFailed = 3;
constexpr int kChannelNotLive = 4;
constexpr auto kLiveWait = std::chrono::seconds(20);

class CExitApp : public CUniApp {
public:
    BOOL InitInstance() override
    {
        SetRegistryKey("ExitWithLiveChannel");
        WriteProfileString(OnlineSettingsSection, GetOnlineSettingName(OnlineSetting::DriveApiUrl), __argv[2]);
        WriteProfileString(OnlineSettingsSection, GetOnlineSettingName(OnlineSetting::LiveServerUrl), __argv[3]);
        WriteProfileString(OnlineSettingsSection, GetOnlineSettingName(OnlineSetting::TrustedCaFile), __argv[4]);
        InstallOnlineServices();
        CloudDriveClient* pClient = GetDriveClient();
        pClient->m_bSilent = TRUE;
        if (!pClient->SetAccountAndLogin("test-user", "test-pass")) {
            m_nExitCode = kLoginFailed;
            return TRUE;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLiveWait;
        while (!IsLiveChannelUp() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!IsLiveChannelUp())
            m_nExitCode = kChannelNotLive;
        // Without a main window the message loop ends at once, through ExitInstance.
        return TRUE;
    }
};

CExitApp theApp;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    std::filesystem::current_path(argv[1]);
    setenv("XDG_CONFIG_HOME", argv[1], 1);
    return AfxWinMain(argc, argv);
}
