/*
 * Splits a live server's address into the TLS flag, host, port and path by peeling pieces off a
 * trimmed, lower-cased copy from the outside in: first the scheme, then the path, then the port.
 */
#include "framework/online/ws_url.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr char kPlainScheme[] = "ws://";
constexpr char kTlsScheme[] = "wss://";
constexpr int kPlainPort = 80;
constexpr int kTlsPort = 443;

// Removes the scheme from the start of the text; FALSE when it does not start with it.
BOOL RemoveScheme(CString& strText, const char* pszScheme)
{
    const int nLength = static_cast<int>(strlen(pszScheme));
    if (strText.Left(nLength) != pszScheme)
        return FALSE;
    strText = strText.Mid(nLength);
    return TRUE;
}
} // namespace

BOOL WsUrl::Parse(const char* pszUrl)
{
    CString strText(pszUrl);
    strText.Trim();
    strText.MakeLower();
    m_bTls = RemoveScheme(strText, kTlsScheme);
    if (!m_bTls)
        RemoveScheme(strText, kPlainScheme);
    const int nDefaultPort = m_bTls ? kTlsPort : kPlainPort;

    m_strPath.Empty();
    const int nSlash = strText.ReverseFind('/');
    if (nSlash >= 0) {
        m_strPath = strText.Mid(nSlash + 1);
        strText = strText.Left(nSlash);
    }

    m_nPort = nDefaultPort;
    const int nColon = strText.ReverseFind(':');
    if (nColon >= 0) {
        const CString strPort = strText.Mid(nColon + 1);
        // An empty port, as in "host:", keeps the default; a port that is not a number reads as 0
        // through atoi.
        if (!strPort.IsEmpty())
            m_nPort = atoi(strPort);
        strText = strText.Left(nColon);
    }

    m_strHost = strText;
    return TRUE;
}
