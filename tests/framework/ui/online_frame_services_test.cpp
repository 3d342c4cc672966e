/*
 * Checks how GetOnlineFrameServices switches between its built-in offline object and installed
 * services. Until something is installed, it returns the offline object, which answers false,
 * gives no cloud bar and accepts a live message. SetOnlineFrameServices returns the services it
 * replaces, and installing null brings back the offline answers.
 */
#include "framework/ui/online_frame_services.h"

#include <gtest/gtest.h>

#include "framework/base/x_json_value.h"

namespace {
namespace online_frame_services_test {
namespace {

// Answers true to every query, counts applied live messages and gives a new dialog bar each time.
class CFakeServices : public OnlineFrameServices {
public:
    bool IsStoreEnabled() const override { return true; }
    bool IsLiveUpdateOn() const override { return true; }
    void ApplyLiveMessage(const XJsonValue&) override { ++m_nApplied; }
    bool IsSqlLoggedIn() const override { return true; }
    std::unique_ptr<CDialogBar> NewCloudBar() override { return std::make_unique<CDialogBar>(); }
    int m_nApplied = 0;
};

TEST(OnlineFrameServicesTest, OfflineAnswersHoldUntilServicesAreInstalledAndAfterTheyAreRemoved)
{
    OnlineFrameServices& offline = GetOnlineFrameServices();
    const auto expectOffline = [&] {
        OnlineFrameServices& services = GetOnlineFrameServices();
        EXPECT_EQ(&services, &offline);
        EXPECT_FALSE(services.IsStoreEnabled());
        EXPECT_FALSE(services.IsLiveUpdateOn());
        EXPECT_FALSE(services.IsSqlLoggedIn());
        EXPECT_EQ(services.NewCloudBar(), nullptr);
        services.ApplyLiveMessage(XJsonValue(1));
    };
    expectOffline();

    CFakeServices fake;
    // The first install hands back the offline object.
    EXPECT_EQ(SetOnlineFrameServices(&fake), &offline);
    EXPECT_EQ(&GetOnlineFrameServices(), &fake);
    GetOnlineFrameServices().ApplyLiveMessage(XJsonValue(1));
    EXPECT_EQ(fake.m_nApplied, 1);
    EXPECT_NE(GetOnlineFrameServices().NewCloudBar(), nullptr);

    CFakeServices second;
    // A second install replaces the first directly and returns it.
    EXPECT_EQ(SetOnlineFrameServices(&second), &fake);
    // Removing gives back the last installed and puts the offline answers back.
    EXPECT_EQ(SetOnlineFrameServices(nullptr), &second);
    expectOffline();
}

} // namespace

} // namespace online_frame_services_test
} // namespace
