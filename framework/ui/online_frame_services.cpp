/*
 * Keeps the installed services in a global pointer that starts at a built-in offline object, which
 * answers no to everything.
 */
#include "framework/ui/online_frame_services.h"

namespace {

class COfflineFrameServices final : public OnlineFrameServices {
public:
    bool IsStoreEnabled() const override { return false; }
    bool IsLiveUpdateOn() const override { return false; }
    void ApplyLiveMessage(const XJsonValue&) override {}
    bool IsSqlLoggedIn() const override { return false; }
    std::unique_ptr<CDialogBar> NewCloudBar() override { return nullptr; }
};

COfflineFrameServices g_offlineServices;
OnlineFrameServices* g_pServices = &g_offlineServices;

} // namespace

OnlineFrameServices& GetOnlineFrameServices()
{
    return *g_pServices;
}

OnlineFrameServices* SetOnlineFrameServices(OnlineFrameServices* pServices)
{
    OnlineFrameServices* pPrevious = g_pServices;
    // Null puts the offline object back instead of being stored, so the dereference in
    // GetOnlineFrameServices always has an object.
    g_pServices = pServices != nullptr ? pServices : &g_offlineServices;
    return pPrevious;
}
