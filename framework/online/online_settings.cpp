/*
 * Reads each online setting from the application profile through a table indexed by the
 * enumeration value, falling back to the table's default. Millisecond settings are parsed strictly
 * and replaced by the default when invalid.
 */
#include "framework/online/online_settings.h"

#include <cerrno>
#include <cstdlib>

namespace {

struct OnlineSettingRow {
    OnlineSetting setting;
    const char* pszName;
    const char* pszDefault;
};

// In the order of the enumeration.
constexpr OnlineSettingRow Rows[] = {
    { OnlineSetting::DriveApiUrl, "DriveApiUrl", "https://drive.ostrevi.de" },
    { OnlineSetting::LiveServerUrl, "LiveServerUrl", "wss://live.ostrevi.de" },
    { OnlineSetting::TrustedCaFile, "TrustedCaFile", "" },
    { OnlineSetting::ConnectTimeoutMs, "ConnectTimeoutMs", "60000" },
    { OnlineSetting::ReceiveTimeoutMs, "ReceiveTimeoutMs", "30000" },
};

const OnlineSettingRow& RowOf(OnlineSetting setting)
{
    const OnlineSettingRow& row = Rows[static_cast<int>(setting)];
    // The table must stay in enumeration order; the assertion catches a row out of place.
    ASSERT(row.setting == setting);
    return row;
}

DWORD ParseMs(const char* pszText)
{
    char* pszEnd = nullptr;
    errno = 0;
    const unsigned long long nValue = std::strtoull(pszText, &pszEnd, 10);
    // Rejects empty text, trailing characters, overflow, a leading minus, zero and values above 32
    // bits: "abc", "0" and "5000ms" all give 0.
    if (pszEnd == pszText || *pszEnd != '\0' || errno != 0 || *pszText == '-' || nValue == 0 || nValue > 0xFFFFFFFFull)
        return 0;
    return static_cast<DWORD>(nValue);
}

} // namespace

const char* GetOnlineSettingName(OnlineSetting setting)
{
    return RowOf(setting).pszName;
}

CString GetOnlineSetting(OnlineSetting setting)
{
    const OnlineSettingRow& row = RowOf(setting);
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfileString(OnlineSettingsSection, row.pszName, row.pszDefault)
                           : CString(row.pszDefault);
}

DWORD GetOnlineSettingMs(OnlineSetting setting)
{
    const DWORD nMs = ParseMs(GetOnlineSetting(setting));
    // An entry that fails parsing falls back to the parsed default, so "abc" for ConnectTimeoutMs
    // gives 60000.
    return nMs != 0 ? nMs : ParseMs(RowOf(setting).pszDefault);
}
