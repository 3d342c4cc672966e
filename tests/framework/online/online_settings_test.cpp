/*
 * Checks that GetOnlineSetting gives the text written under the "Online" section of a fresh
 * registry key, or the setting's default when the entry is missing. It also checks that
 * GetOnlineSettingMs turns a timeout's text into milliseconds. The table-driven test writes each
 * case's entry through a CWinApp of its own and reads it back through both getters. The second
 * test reads with no application at all. A timeout that is zero, above the 32-bit maximum or not
 * plain digits falls back to its default number, while the text getter still gives it back as
 * written.
 */
#include "framework/online/online_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace online_settings_test {

TEST(OnlineSettings, GivesTheEntryOrItsDefault)
{
    struct Case {
        const char* name;
        OnlineSetting setting;
        const char* written; // null: the entry is missing
        const char* text;
        DWORD ms;            // for the timeouts
    };
    const Case cases[] = {
        {"missing address", OnlineSetting::DriveApiUrl, nullptr, "https://drive.ostrevi.de", 0},
        {"missing live address", OnlineSetting::LiveServerUrl, nullptr, "wss://live.ostrevi.de", 0},
        {"written address", OnlineSetting::DriveApiUrl, "https://127.0.0.1:8443", "https://127.0.0.1:8443", 0},
        {"empty address stays empty", OnlineSetting::DriveApiUrl, "", "", 0},
        {"missing CA file", OnlineSetting::TrustedCaFile, nullptr, "", 0},
        {"missing connect timeout", OnlineSetting::ConnectTimeoutMs, nullptr, "60000", 60000},
        {"missing receive timeout", OnlineSetting::ReceiveTimeoutMs, nullptr, "30000", 30000},
        {"written timeout", OnlineSetting::ReceiveTimeoutMs, "250", "250", 250},
        {"largest timeout", OnlineSetting::ConnectTimeoutMs, "4294967295", "4294967295", 4294967295u},
        {"timeout beyond 32 bits", OnlineSetting::ConnectTimeoutMs, "4294967296", "4294967296", 60000},
        {"zero timeout", OnlineSetting::ReceiveTimeoutMs, "0", "0", 30000},
        {"negative timeout", OnlineSetting::ReceiveTimeoutMs, "-5", "-5", 30000},
        {"timeout with a unit", OnlineSetting::ReceiveTimeoutMs, "5s", "5s", 30000},
        {"empty timeout", OnlineSetting::ReceiveTimeoutMs, "", "", 30000},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A registry key of its own per case starts without any entry; the store cannot delete one.
        CWinApp app("scrivlo");
        app.SetRegistryKey(("OnlineSettingsTest" + std::to_string(nCase++)).c_str());
        if (c.written != nullptr) {
            ASSERT_TRUE(app.WriteProfileString("Online", GetOnlineSettingName(c.setting), c.written));
        }
        // An entry written empty gives "" rather than the default. A timeout's text stays as
        // written even where its number falls back.
        EXPECT_STREQ(GetOnlineSetting(c.setting), c.text);
        // A zero ms skips the number check, so the address cases check only their text. The
        // zero-timeout case therefore expects its default of 30000 here.
        if (c.ms != 0) {
            EXPECT_EQ(GetOnlineSettingMs(c.setting), c.ms);
        }
    }
}

TEST(OnlineSettings, GivesTheDefaultsWithoutAnApplication)
{
    // Each case's app in the first test ends with its loop body, so no application is alive here
    // and both getters must give their defaults.
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_STREQ(GetOnlineSetting(OnlineSetting::DriveApiUrl), "https://drive.ostrevi.de");
    EXPECT_EQ(GetOnlineSettingMs(OnlineSetting::ConnectTimeoutMs), 60000u);
}

} // namespace online_settings_test
} // namespace
