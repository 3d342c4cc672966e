/*
 * Checks that the display-settings query reports one mode for the primary monitor, 1920x1080 at 32
 * bits and 60 Hz placed at the origin, however the monitor is named and for the current, registry
 * and first-index modes. It also checks that asking past that mode, for a second display or with
 * no output structure fails.
 */
#include "platform/win32/user/display_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/base/errors.h"

namespace {
namespace display_settings_test {
namespace {

TEST(DisplaySettingsTest, ReportsThePrimaryMonitorsOneMode)
{
    // The documented structure is 156 bytes; callers pass sizeof and code that reads modes
    // written elsewhere relies on the layout.
    EXPECT_EQ(sizeof(DEVMODEA), 156u);
    // A null name, the device name and the same name in lower case must all find the primary
    // monitor, so the name match ignores case.
    for (LPCSTR device : { static_cast<LPCSTR>(nullptr), "\\\\.\\DISPLAY1", "\\\\.\\display1" }) {
        for (DWORD mode : { ENUM_CURRENT_SETTINGS, ENUM_REGISTRY_SETTINGS, DWORD(0) }) {
            SCOPED_TRACE(mode);
            DEVMODEA settings;
            // The 0xCC fill makes any field the call leaves unwritten, such as dmSize or
            // dmDriverExtra, fail its check rather than pass on zeroed stack.
            std::memset(&settings, 0xCC, sizeof settings);
            ASSERT_TRUE(EnumDisplaySettingsA(device, mode, &settings));
            EXPECT_EQ(settings.dmSize, sizeof(DEVMODEA));
            EXPECT_EQ(settings.dmPelsWidth, 1920u);
            EXPECT_EQ(settings.dmPelsHeight, 1080u);
            EXPECT_EQ(settings.dmBitsPerPel, 32u);
            EXPECT_EQ(settings.dmDisplayFrequency, 60u);
            EXPECT_EQ(settings.dmPosition.x, 0);
            EXPECT_EQ(settings.dmPosition.y, 0);
            const DWORD fields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY | DM_POSITION;
            EXPECT_EQ(settings.dmFields & fields, fields);
            EXPECT_EQ(settings.dmDriverExtra, 0);
        }
    }

    DEVMODEA settings {};
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 1, &settings)); // the end of the mode list
    // Clearing the error first proves the code read below comes from this call.
    SetLastError(0);
    EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, &settings));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, nullptr));
}

} // namespace

} // namespace display_settings_test
} // namespace
