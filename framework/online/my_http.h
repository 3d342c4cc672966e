#pragma once

#include <atomic>
#include <memory>

#include "platform/mfc/mfc.h"

namespace platform::services {
class HttpClient;
}

/// A small synchronous HTTP and HTTPS client that keeps the outcome of its last request (status,
/// Windows error, failing step, elapsed time, reply) for its owner to read. Open (secure) starts a
/// session, Connect (url) names the host, port and path, and SendRequest or SendJson (which
/// connects by itself) send one request each and block until the reply is read or has failed.
///
/// `secure` of Open decides between HTTPS and HTTP; a scheme in the URL is only removed. HTTPS
/// verifies the server's certificate and name against the "TrustedCaFile" entry of the online
/// settings (or the system's store) and stops on any doubt; the timeouts come from the same
/// settings at every request. Each request carries the user agent, the content type, the extra
/// header lines as given and two no-cache lines; the body goes out as its bytes and every byte of
/// the reply, zero bytes too, comes back. Without `keepAlive` every Connect opens a new connection;
/// with it a connection is kept while the host and port stay the same.
///
/// Nothing is thrown and nothing is shown: every failure is a FALSE result with `failStep`,
/// `winError` and `status` 0. An instance belongs to one owner and is used by one thread at a time.
class MyHttp {
public:
    MyHttp();
    virtual ~MyHttp();
    MyHttp(const MyHttp&) = delete;
    MyHttp& operator=(const MyHttp&) = delete;

    /// Opens (with `keepAlive` and the same `secure`: keeps) the session; a new session clears
    /// `failStep`, `winError` and `elapsedMs`. TRUE when a session exists afterwards.
    BOOL Open(BOOL bSecure);
    /// Closes the connection and the session and empties `host` and `path`.
    void Close();
    /// Takes host, port (443 or 80 by `secure` unless the URL names one) and `path` (the text after
    /// the first "/") from the URL and opens the connection, or keeps it with `keepAlive` for the
    /// same host and port. FALSE without a session or host.
    BOOL Connect(const char* pszUrl);
    /// Closes the connection and empties `host`; the session stays.
    void Disconnect();
    /// One request with `verb`, `path`, `contentType` and `extraHeaders` on the connection; the
    /// reply's bytes go into *pReply. TRUE when a status below 400 came.
    BOOL SendRequest(const CString& strBody, CString* pReply);
    /// Sets `verb`, `extraHeaders` (CR LF separated lines) and the JSON content type, connects to
    /// the URL and sends the body; the reply goes into `response`.
    BOOL SendJson(const char* pszUrl, const char* pszBody, const char* pszVerb, const char* pszHeaderLines);
    CString GetResponse() const;
    /// Appends the text and an empty line to "logfile.txt" in the program folder while
    /// `traceEnabled` is set; a file that cannot be written is passed over.
    static void Trace(const CString& strText);

    /// Process-wide switch of the trace; nothing in the program sets it.
    static inline std::atomic<bool> traceEnabled {false};

    /// Host of the connection; empty when none.
    CString host;
    /// Object path of the last Connect, without its leading "/".
    CString path;
    /// Step of the last failed request: 2 no connection, 6 connecting or TLS, 7 sending, 8 no
    /// answer, 9 no memory, 10 reading the body. Cleared only by a new session.
    int failStep = 0;
    /// Status of the last request; 0 when none was read or the request failed.
    DWORD status = 0;
    /// ERROR_WINHTTP_... code of the last failed request; 0 otherwise.
    DWORD winError = 0;
    /// Milliseconds of the last request, by GetTickCount.
    DWORD elapsedMs = 0;
    BOOL secure = FALSE;
    BOOL keepAlive = FALSE;
    CString contentType;
    CString verb;
    CString extraHeaders;
    /// The reply of the last SendJson.
    CString response;

private:
    std::unique_ptr<platform::services::HttpClient> m_pSession;
    BOOL m_bConnected = FALSE;
    WORD m_nPort = 0;
};
