#include "framework/online/online_services.h"

#include <memory>

#include "framework/online/cloud_sync_queue.h"
#include "framework/online/data_store.h"
#include "framework/online/x_cloud_bar.h"
#include "framework/ui/online_frame_services.h"
#include "framework/ui/uni_app.h"
#include "platform/services/http_client.h"

namespace {

/// The frame's view of the process's data store.
class DataStoreFrameServices : public OnlineFrameServices {
public:
    bool IsStoreEnabled() const override { return GetDataStore()->m_bEnabled != FALSE; }
    // Asked anew each time: disconnecting the channel ends the live updates at once.
    bool IsLiveUpdateOn() const override { return IsStoreEnabled() && IsLiveChannelUp() != FALSE; }
    void ApplyLiveMessage(const XJsonValue& message) override { GetTableArray()->ApplyLiveMessage(message); }
    // This program logs in to the drive only; it has no SQL connection of its own.
    bool IsSqlLoggedIn() const override { return false; }
    std::unique_ptr<CDialogBar> NewCloudBar() override { return std::make_unique<XCloudBar>(); }
};

} // namespace

void InstallOnlineServices()
{
    platform::services::http_global_init();
    GetDataStore();
    static DataStoreFrameServices services;
    SetOnlineFrameServices(&services);
    SetOnlineShutdown(FinishOnlineServices);
}

void FinishOnlineServices()
{
    PtrArray<VarData3>* pStore = GetDataStore();
    pStore->DisconnectLive();
    if (pStore->m_bEnabled)
        pStore->m_Tables.SaveAll();
    CloudSyncQueue::Instance().WaitIdle();
}
