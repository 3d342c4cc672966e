#pragma once

// The addresses, certificate file and timeouts of the online services. Each entry lives in the
// section "Online" of the application profile and has its default here; the services read them at
// every use, so a changed entry counts from the next request on.

#include "platform/mfc/mfc.h"

/// The section of the application profile that holds the entries.
inline constexpr char OnlineSettingsSection[] = "Online";

enum class OnlineSetting {
    DriveApiUrl,      ///< base address of the cloud drive's REST interface
    LiveServerUrl,    ///< address of the live change channel
    TrustedCaFile,    ///< PEM file of the certificates to trust; empty: the system's store
    ConnectTimeoutMs, ///< longest wait for a connection and its TLS handshake
    ReceiveTimeoutMs, ///< longest wait for the next bytes of a reply
};

/// The entry's name in the section.
const char* GetOnlineSettingName(OnlineSetting setting);
/// The entry's text, or its default when the entry is missing or no application object exists. An
/// entry that exists with an empty text is empty.
CString GetOnlineSetting(OnlineSetting setting);
/// The entry read as a decimal number of milliseconds; the default when the text is not a number
/// above 0.
DWORD GetOnlineSettingMs(OnlineSetting setting);
