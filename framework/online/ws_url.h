#pragma once

#include "platform/mfc/mfc.h"

/// The parts of a live server's address. Parse never fails: whatever is left of the text after
/// the scheme, the path and the port is the host, so a caller that needs a usable address checks
/// the host itself.
struct WsUrl {
    /// Trims and lower-cases the text, removes a leading "ws://" or "wss://", then takes the text
    /// behind the last "/" as the path and the number behind the last ":" as the port; the rest is
    /// the host. "wss://" asks for TLS with port 443 unless one is given, everything else for no
    /// TLS with port 80. TRUE.
    BOOL Parse(const char* pszUrl);

    CString m_strHost;
    /// Without its leading "/"; empty for the server's root.
    CString m_strPath;
    int m_nPort = 80;
    BOOL m_bTls = FALSE;
};
