#pragma once

// One entry of the "Online" settings for the length of a test.

#include <gtest/gtest.h>

#include <string>

#include "framework/online/online_settings.h"
#include "platform/mfc/mfc.h"

/// Writes one entry of the "Online" section and gives back the text it had when the scope ends.
/// The store cannot delete an entry, so one that was missing gets its default's text back.
class ScopedOnlineEntry {
public:
    ScopedOnlineEntry(OnlineSetting setting, const std::string& text)
        : m_setting(setting), m_strOld(GetOnlineSetting(setting))
    {
        EXPECT_TRUE(Write(text.c_str()));
    }
    ~ScopedOnlineEntry() { Write(m_strOld); }
    ScopedOnlineEntry(const ScopedOnlineEntry&) = delete;
    ScopedOnlineEntry& operator=(const ScopedOnlineEntry&) = delete;

private:
    BOOL Write(const char* pszText) const
    {
        return AfxGetApp()->WriteProfileString(OnlineSettingsSection, GetOnlineSettingName(m_setting), pszText);
    }

    OnlineSetting m_setting;
    CString m_strOld;
};
