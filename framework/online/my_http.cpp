/*
 * Wraps a platform HTTP client session in an open, connect and send sequence. Open creates or
 * keeps the session. Connect splits a URL into host, port and path and records them without
 * network traffic. SendRequest builds one complete request from the stored verb, headers and path
 * and performs it through the session. Client failures are translated by a table into a failing
 * step and a WinHTTP code, and each stage writes a trace line while tracing is on.
 */
#include "framework/online/my_http.h"

#include <iterator>
#include <string>
#include <vector>

#include "framework/base/program_folders.h"
#include "framework/online/online_settings.h"
#include "platform/services/http_client.h"

namespace {

using platform::services::HttpFailure;

constexpr char UserAgent[] = "QelHttp/100";
constexpr char DefaultContentType[] = "text/html charset=utf-8";
constexpr char JsonContentType[] = "application/json";
constexpr char ApiKeyHeader[] = "apikey:";
constexpr WORD HttpsPort = 443;
constexpr WORD HttpPort = 80;

std::string ToStd(const CString& text)
{
    // Copies by explicit length, so embedded zero bytes survive the conversion.
    return std::string(static_cast<const char*>(text), size_t(text.GetLength()));
}

/// Where a failure of the transfer shows in the fields the owners read.
struct FailureRow {
    HttpFailure failure;
    int nFailStep;
    DWORD nWinError;
};

// Several failures share a WinHTTP code and differ only in the step: Send gives step 7 and Receive
// step 8, both with ERROR_WINHTTP_CONNECTION_ERROR.
constexpr FailureRow FailureRows[] = {
    { HttpFailure::Resolve, 6, ERROR_WINHTTP_NAME_NOT_RESOLVED },
    { HttpFailure::Connect, 6, ERROR_WINHTTP_CANNOT_CONNECT },
    { HttpFailure::Tls, 6, ERROR_WINHTTP_SECURE_FAILURE },
    { HttpFailure::Send, 7, ERROR_WINHTTP_CONNECTION_ERROR },
    { HttpFailure::Timeout, 8, ERROR_WINHTTP_TIMEOUT },
    { HttpFailure::Receive, 8, ERROR_WINHTTP_CONNECTION_ERROR },
    { HttpFailure::Memory, 9, 0 },
    { HttpFailure::Read, 10, ERROR_WINHTTP_CONNECTION_ERROR },
    // MyHttp gives no abort flag and no sink; should the transfer stop anyway, the body is cut.
    { HttpFailure::Aborted, 10, ERROR_WINHTTP_CONNECTION_ERROR },
};

const FailureRow& RowOf(HttpFailure failure)
{
    for (const FailureRow& row : FailureRows) {
        if (row.failure == failure)
            return row;
    }
    // A failure missing from the table reports the last row, step 10.
    return FailureRows[std::size(FailureRows) - 1];
}

/// The header text for the trace, with the value of every "apikey:" line as "****".
CString MaskApiKey(const CString& strHeaders)
{
    CString strMasked;
    int nStart = 0;
    while (nStart < strHeaders.GetLength()) {
        int nEnd = strHeaders.Find('\n', nStart);
        // nEnd becomes one past the newline so the line keeps its ending; a last line without a
        // newline runs to the end of the text.
        nEnd = nEnd < 0 ? strHeaders.GetLength() : nEnd + 1;
        CString strLine = strHeaders.Mid(nStart, nEnd - nStart);
        // The prefix match ignores case, and the masked line keeps the original line ending,
        // whether CR LF, LF or none.
        if (strLine.Left(int(std::size(ApiKeyHeader) - 1)).CompareNoCase(ApiKeyHeader) == 0) {
            const CString strEnd = strLine.Right(1) == "\n" ? (strLine.Right(2) == "\r\n" ? "\r\n" : "\n") : "";
            strLine = CString(ApiKeyHeader) + "****" + strEnd;
        }
        strMasked += strLine;
        nStart = nEnd;
    }
    return strMasked;
}

/// The lines of a header text separated by CR LF (or LF alone); empty lines are dropped.
void AppendHeaderLines(const CString& strHeaders, std::vector<std::string>& lines)
{
    int nStart = 0;
    while (nStart < strHeaders.GetLength()) {
        int nEnd = strHeaders.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strHeaders.GetLength();
        CString strLine = strHeaders.Mid(nStart, nEnd - nStart);
        strLine.TrimRight("\r");
        if (!strLine.IsEmpty())
            lines.push_back(ToStd(strLine));
        nStart = nEnd + 1;
    }
}

/// The CA file's path in the file system; a path that cannot be resolved is handed on as it stands,
/// so that the connection fails rather than trusting another store.
std::string CaFilePath()
{
    const CString strCaFile = GetOnlineSetting(OnlineSetting::TrustedCaFile);
    if (strCaFile.IsEmpty())
        return std::string();
    std::string strFsPath;
    // AfxGetFileSystemPath fills strFsPath on success; otherwise the setting text itself is used.
    return AfxGetFileSystemPath(strCaFile, FALSE, strFsPath) ? strFsPath : ToStd(strCaFile);
}

} // namespace

MyHttp::MyHttp() : contentType(DefaultContentType), verb("POST") {}

MyHttp::~MyHttp()
{
    Close();
}

BOOL MyHttp::Open(BOOL bSecure)
{
    CString strTrace;
    strTrace.Format("MyHttp::Open(ssl:%d)", bSecure);
    Trace(strTrace);
    // Reusing the session keeps the previous request's failStep, winError and elapsedMs, since
    // only a new session clears them.
    if (keepAlive && m_pSession && secure == bSecure) {
        Trace("WinHttpOpen() = OK");
        return TRUE;
    }
    secure = bSecure;
    failStep = 0;
    winError = 0;
    elapsedMs = 0;
    // Close also drops the connection and path, so a new session needs a new Connect before
    // sending.
    Close();
    m_pSession = std::make_unique<platform::services::HttpClient>();
    Trace("WinHttpOpen() = OK");
    return TRUE;
}

void MyHttp::Close()
{
    Disconnect();
    m_pSession.reset();
    path.Empty();
}

BOOL MyHttp::Connect(const char* pszUrl)
{
    CString strTrace;
    strTrace.Format("MyHttp::Connect(%s)", pszUrl);
    Trace(strTrace);
    if (!m_pSession)
        return FALSE;

    CString strUrl(pszUrl);
    strUrl.Replace("https://", "");
    strUrl.Replace("http://", "");
    CString strHost = strUrl;
    path.Empty();
    // "host:8080/a/b" gives host "host:8080" here and path "a/b"; a slash as the last character
    // leaves the path empty.
    if (const int nSlash = strUrl.Find('/'); nSlash >= 0) {
        strHost = strUrl.Left(nSlash);
        if (nSlash < strUrl.GetLength() - 1)
            path = strUrl.Mid(nSlash + 1);
    }
    WORD nPort = secure ? HttpsPort : HttpPort;
    // Continuing the example, the port becomes 8080 and the host "host"; a port text that parses
    // to 0 keeps 443 or 80.
    if (const int nColon = strHost.Find(':'); nColon >= 0) {
        // Port 0 stands for the scheme's default port.
        if (const WORD nNamed = static_cast<WORD>(atoi(strHost.Mid(nColon + 1))); nNamed != 0)
            nPort = nNamed;
        strHost = strHost.Left(nColon);
    }

    // A kept connection serves only the same host and port: the session fixes the scheme.
    if (keepAlive && m_bConnected && strHost == host && nPort == m_nPort) {
        strTrace.Format("WinHttpConnect(%d) = OK", nPort);
        Trace(strTrace);
        return TRUE;
    }
    Disconnect();
    host = strHost;
    m_nPort = nPort;
    // No socket is opened here: the connection is only the recorded host and port, and an empty
    // host counts as failure, traced with ERROR_INVALID_PARAMETER.
    m_bConnected = !host.IsEmpty();
    if (m_bConnected)
        strTrace.Format("WinHttpConnect(%d) = OK", nPort);
    else
        strTrace.Format("WinHttpConnect(%d) = errorcode: %lu", nPort, ERROR_INVALID_PARAMETER);
    Trace(strTrace);
    return m_bConnected;
}

void MyHttp::Disconnect()
{
    if (m_pSession)
        m_pSession->close_connection();
    m_bConnected = FALSE;
    host.Empty();
}

BOOL MyHttp::SendRequest(const CString& strBody, CString* pReply)
{
    status = 0;
    winError = 0;
    elapsedMs = 0;
    // Status, error and reply are cleared before any check, so a failure never shows an earlier
    // request's values; failStep is overwritten only on failure.
    pReply->Empty();
    if (!m_bConnected) {
        failStep = 2;
        return FALSE;
    }
    CString strTrace;
    strTrace.Format("WinHttpOpenRequest(%s,%s)", static_cast<const char*>(verb), static_cast<const char*>(path));
    Trace(strTrace);

    CString strHeaders;
    // The content type line ends in CR LF and extraHeaders is appended as it stands, so its own
    // lines need LF or CR LF between them to be split apart.
    strHeaders.Format("Content-type: %s\r\n", static_cast<const char*>(contentType));
    strHeaders += extraHeaders;
    strTrace.Format("WinHttpSendRequest(%s,%d)", static_cast<const char*>(MaskApiKey(strHeaders)),
                    strBody.GetLength());
    Trace(strTrace);

    platform::services::HttpRequest request;
    request.verb = ToStd(verb);
    CString strUrl;
    strUrl.Format("%s://%s:%u/%s", secure ? "https" : "http", static_cast<const char*>(host), m_nPort,
                  static_cast<const char*>(path));
    request.url = ToStd(strUrl);
    AppendHeaderLines(strHeaders, request.headers);
    // What a request that bypasses every cache carries.
    request.headers.emplace_back("Pragma: no-cache");
    request.headers.emplace_back("Cache-Control: no-cache");
    request.body = ToStd(strBody);
    request.user_agent = UserAgent;
    request.ca_file = CaFilePath();
    request.connect_timeout_ms = GetOnlineSettingMs(OnlineSetting::ConnectTimeoutMs);
    request.receive_timeout_ms = GetOnlineSettingMs(OnlineSetting::ReceiveTimeoutMs);

    const platform::services::HttpResponse reply = m_pSession->perform(request);
    *pReply = CString(reply.body.data(), int(reply.body.size()));
    if (reply.failure != HttpFailure::None) {
        const FailureRow& row = RowOf(reply.failure);
        failStep = row.nFailStep;
        winError = row.nWinError;
        strTrace.Format("Errorcode: %lu)", winError);
        Trace(strTrace);
        return FALSE;
    }
    // status is set only here, so it stays 0 after a failure.
    status = reply.status;
    strTrace.Format("WinHttpQueryHeaders() = Statuscode: %lu", status);
    Trace(strTrace);
    elapsedMs = reply.elapsed_ms;
    strTrace.Format("Statuscode: %lu", status);
    Trace(strTrace);
    // Any status below 400, redirects included, counts as success.
    return status < 400;
}

BOOL MyHttp::SendJson(const char* pszUrl, const char* pszBody, const char* pszVerb, const char* pszHeaderLines)
{
    // Emptied first, so a failed Connect leaves the response empty.
    response.Empty();
    verb = pszVerb;
    extraHeaders = pszHeaderLines;
    contentType = JsonContentType;
    if (!Connect(pszUrl))
        return FALSE;
    return SendRequest(pszBody, &response);
}

CString MyHttp::GetResponse() const
{
    return response;
}

void MyHttp::Trace(const CString& strText)
{
    if (!traceEnabled.load(std::memory_order_relaxed))
        return;
    CFile file;
    // modeCreate with modeNoTruncate opens an existing log without clearing it, and SeekToEnd then
    // appends.
    if (!file.Open(ProgramFolderFile("logfile.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
        return;
    try {
        file.SeekToEnd();
        const CString strEntry = strText + "\n\n";
        file.Write(strEntry.GetString(), UINT(strEntry.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        // A write error is swallowed and the file abandoned with Abort.
        e->Delete();
        file.Abort();
    }
}
