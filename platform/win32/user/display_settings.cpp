/*
 * Answers display-mode queries for the primary monitor only, using the monitor list the window
 * host reports. Every accepted mode number gives the same mode: the primary monitor's position and
 * size, with depth and refresh rate fixed at 32 bits and 60 Hz.
 */
#include "platform/win32/user/display_settings.h"

#include <cstring>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/user/window_host.h"

BOOL EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode)
{
    if (lpDevMode == nullptr
        || (lpszDeviceName != nullptr && !platform::base::equal_no_case(lpszDeviceName, "\\\\.\\DISPLAY1"))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Any other mode number fails without an error code, which is how a caller looping over modes
    // sees the end of the list after mode 0.
    if (iModeNum != 0 && iModeNum != ENUM_CURRENT_SETTINGS && iModeNum != ENUM_REGISTRY_SETTINGS)
        return FALSE;
    const std::vector<platform::host::Monitor> monitors = platform::user::window_host().monitors();
    if (monitors.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The host lists the primary monitor as such; a host that marks none has it first.
    platform::host::Monitor primary = monitors.front();
    for (const platform::host::Monitor& monitor : monitors)
        if (monitor.primary) {
            primary = monitor;
            break;
        }
    // Zeroing first leaves every field not set below at 0, including the device name and
    // dmDisplayFlags.
    std::memset(lpDevMode, 0, sizeof *lpDevMode);
    lpDevMode->dmSpecVersion = DM_SPECVERSION;
    lpDevMode->dmSize = sizeof(DEVMODEA);
    lpDevMode->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS
                          | DM_DISPLAYFREQUENCY;
    lpDevMode->dmPosition = { primary.bounds.left, primary.bounds.top };
    lpDevMode->dmBitsPerPel = 32;
    // The size comes from the bounds: left -1920 and right 0 give a width of 1920.
    lpDevMode->dmPelsWidth = DWORD(primary.bounds.right - primary.bounds.left);
    lpDevMode->dmPelsHeight = DWORD(primary.bounds.bottom - primary.bounds.top);
    lpDevMode->dmDisplayFrequency = 60;
    return TRUE;
}
