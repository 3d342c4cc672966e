#include "framework/online/x_web_socket.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "framework/base/mutex_array.h"
#include "framework/base/program_folders.h"
#include "framework/base/time_stamp.h"
#include "framework/base/x_json_value.h"
#include "framework/online/append_log_line.h"
#include "framework/online/cloud_drive_log_masking.h"
#include "framework/online/online_settings.h"
#include "framework/online/ws_url.h"
#include "platform/services/web_socket_client.h"

using platform::services::WebSocketClient;
using platform::services::WebSocketCloseResult;
using platform::services::WebSocketConnectResult;
using platform::services::WebSocketRead;
using platform::services::WebSocketReadKind;
using platform::services::WebSocketTarget;

namespace {

constexpr char LogFileName[] = "ws-log.txt";
constexpr char CloseReason[] = "Closing this websocket";
constexpr std::uint16_t CloseNormal = 1000;
constexpr int SwitchingProtocols = 101;
/// A read that only takes what has already arrived, while work is waiting.
constexpr int LookMs = 1;

// The log is one file for every socket of the process; the first line of the run starts it
// afresh, so that it shows this run only.
std::mutex g_logMutex;
bool g_bLogStarted = false;

// The line as it may be shown: a JSON text with secrets is written again with them masked.
// Texts that cannot hold such a member are left as they are, unparsed.
CString MaskedForLog(const char* pszLine)
{
    if (strstr(pszLine, "\"token\"") == nullptr && strstr(pszLine, "\"password\"") == nullptr)
        return pszLine;
    const char* pszJson = strchr(pszLine, '{');
    XJsonValue value;
    if (pszJson == nullptr || !value.ParseUtf8(pszJson))
        return pszLine;
    MaskDriveSecrets(value);
    return CString(pszLine, static_cast<int>(pszJson - pszLine)) + value.ToJsonUtf8();
}

void AppendLog(const CString& strPath, const char* pszLine)
{
    if (strPath.IsEmpty())
        return;
    const CString strLine = MaskedForLog(pszLine);
    const std::scoped_lock lock(g_logMutex);
    if (!g_bLogStarted) {
        g_bLogStarted = true;
        DeleteFile(strPath);
    }
    AppendLogLine(strPath, strLine);
}

} // namespace

struct XWebSocket::Shared {
    /// The socket whose notifications the worker calls; null once it went or stopped listening.
    XWebSocket* pOwner = nullptr;
    std::mutex ownerMutex;

    MutexArrayT<CString> queue;
    std::atomic<bool> bConnected {false};
    std::atomic<bool> bPaused {false};

    // Written by the user-interface thread only while no worker runs.
    CString strUrl;
    CString strLogPath;
    CString strCaFile;
    DWORD dwConnectTimeoutMs = 0;
    DWORD dwSendTimeoutMs = 0;

    // A connection being opened is ended by its own flag, so that an open connection, which
    // must still send its close frame after the worker was asked to end, never sees it.
    std::mutex phaseMutex;
    bool bConnecting = false;
    /// Set before the worker's abort flag, so that no connection starts once a stop began.
    std::atomic<bool> bStopping {false};
    std::atomic<bool> bClientAbort {false};

    void Log(const char* pszLine) const { AppendLog(strLogPath, pszLine); }

    template <class Notification>
    void Notify(Notification notification)
    {
        const std::scoped_lock lock(ownerMutex);
        if (pOwner != nullptr)
            notification(*pOwner);
    }
};

XWebSocket::XWebSocket() : m_pShared(std::make_shared<Shared>())
{
    m_pShared->pOwner = this;
}

XWebSocket::~XWebSocket()
{
    StopNotifications();
}

BOOL XWebSocket::Connect(const char* pszUrl)
{
    return PrepareConnect() && StartWorker(pszUrl);
}

BOOL XWebSocket::Disconnect()
{
    if (StopWorker())
        return TRUE;
    Log("-- Worker not abortet");
    return FALSE;
}

BOOL XWebSocket::Send(const CString& strText)
{
    return m_pShared->queue.Add(strText, QueueLockMs);
}

void XWebSocket::Log(const char* pszLine)
{
    m_pShared->Log(pszLine);
}

BOOL XWebSocket::IsConnected() const
{
    return m_pShared->bConnected.load();
}

BOOL XWebSocket::IsPaused() const
{
    return m_pShared->bPaused.load();
}

void XWebSocket::SetPaused(BOOL bPaused)
{
    m_pShared->bPaused = bPaused != FALSE;
}

BOOL XWebSocket::PrepareConnect()
{
    if (IsConnected())
        Disconnect();
    if (m_pShared->strLogPath.IsEmpty())
        m_pShared->strLogPath = BaseFolderFile(LogFileName);
    if (StopWorker())
        return TRUE;
    Log("-- Connect failed - worker is already running");
    return FALSE;
}

BOOL XWebSocket::StartWorker(const char* pszUrl)
{
    Shared& shared = *m_pShared;
    shared.queue.RemoveAll(QueueLockMs);
    shared.strUrl = pszUrl;
    shared.strCaFile = GetOnlineSetting(OnlineSetting::TrustedCaFile);
    shared.dwConnectTimeoutMs = GetOnlineSettingMs(OnlineSetting::ConnectTimeoutMs);
    shared.dwSendTimeoutMs = GetOnlineSettingMs(OnlineSetting::ReceiveTimeoutMs);
    shared.bStopping = false;
    shared.bClientAbort = false;
    std::shared_ptr<Shared> pShared = m_pShared;
    return m_worker.Start([pShared](const std::atomic<bool>& bAbort) {
        return Worker(pShared, [&] { return bAbort.load() || pShared->bStopping.load(); });
    });
}

void XWebSocket::StopNotifications()
{
    Shared& shared = *m_pShared;
    {
        const std::scoped_lock lock(shared.ownerMutex);
        if (shared.pOwner == nullptr)
            return;
    }
    if (!StopWorker())
        Log("-- Worker not abortet");
    const std::scoped_lock lock(shared.ownerMutex);
    shared.pOwner = nullptr;
}

BOOL XWebSocket::StopWorker()
{
    if (!m_worker.IsRunning())
        return TRUE;
    Shared& shared = *m_pShared;
    {
        const std::scoped_lock lock(shared.phaseMutex);
        shared.bStopping = true;
        if (shared.bConnecting)
            shared.bClientAbort = true;
    }
    m_worker.Stop();
    if (m_worker.IsRunning())
        return FALSE;
    shared.bStopping = false;
    return TRUE;
}

int XWebSocket::Worker(const std::shared_ptr<Shared>& pShared, const AbortTest& aborted)
{
    Shared& shared = *pShared;
    shared.Log("-- WebSocket-Service startet");
    while (!aborted()) {
        WebSocketClient client;
        while (!OpenConnection(shared, client, aborted)) {
            // The next attempt waits, looking at the abort flag, since the server is not there.
            const DWORD dwFailed = GetTickCount();
            while (!aborted() && GetTickCount() - dwFailed < RetryDelayMs)
                Sleep(AbortLookMs);
            if (aborted()) {
                shared.Log("-- WebSocket-Service abortet");
                return 0;
            }
        }
        CTimeStamp now;
        now.SetNow();
        shared.Log("-- WebSocket connected " + now.Format());
        shared.bConnected = true;
        shared.Notify([](XWebSocket& socket) { socket.OnConnected(); });

        RunConnection(shared, client, aborted);

        shared.bConnected = false;
        if (client.is_open()) {
            shared.Notify([](XWebSocket& socket) { socket.OnClosing(); });
            CloseConnection(shared, client);
        }
        shared.Log("-- WebSocket closed");
        shared.Notify([](XWebSocket& socket) { socket.OnClosed(); });
    }
    shared.Log("-- WebSocket-Service stopped");
    return 1;
}

BOOL XWebSocket::OpenConnection(Shared& shared, WebSocketClient& client, const AbortTest& aborted)
{
    WsUrl url;
    url.Parse(shared.strUrl);
    if (!url.m_bTls) {
        // The subscription carries the login token, which never travels in clear.
        shared.Log("-- Connect failed: " + shared.strUrl);
        shared.Log("TLS required");
        return FALSE;
    }
    WebSocketTarget target;
    target.host = url.m_strHost.GetString();
    target.port = url.m_nPort;
    target.path = url.m_strPath.GetString();
    target.tls = true;
    target.ca_file = shared.strCaFile.GetString();
    target.connect_timeout_ms = static_cast<int>(shared.dwConnectTimeoutMs);
    target.send_timeout_ms = static_cast<int>(shared.dwSendTimeoutMs);
    {
        const std::scoped_lock lock(shared.phaseMutex);
        if (aborted())
            return FALSE;
        shared.bConnecting = true;
    }
    const WebSocketConnectResult result = client.connect(target, &shared.bClientAbort);
    {
        const std::scoped_lock lock(shared.phaseMutex);
        shared.bConnecting = false;
        shared.bClientAbort = false;
    }
    if (result.ok)
        return TRUE;
    if (result.status == 0) {
        shared.Log("-- Connect failed: " + shared.strUrl);
        shared.Log(result.error.c_str());
    } else if (result.status != SwitchingProtocols) {
        CString strLine;
        strLine.Format("-- invalid response statuscode %d", result.status);
        shared.Log(strLine);
        shared.Log(result.body.c_str());
    } else {
        shared.Log("-- Handshake failed");
        shared.Log(result.error.c_str());
    }
    return FALSE;
}

void XWebSocket::RunConnection(Shared& shared, WebSocketClient& client, const AbortTest& aborted)
{
    // Received messages come first, then the queue, then the ping; only when none of them had
    // work does the read wait.
    bool bPinged = false;
    DWORD dwNextPing = 0;
    int nPing = 1;
    bool bIdle = false;
    while (!aborted() && client.is_open()) {
        const WebSocketRead read = client.read(bIdle ? IdleWaitMs : LookMs);
        bIdle = false;
        if (read.kind == WebSocketReadKind::Text) {
            if (shared.bPaused)
                continue;
            const CString strText(read.text);
            shared.Log(">> " + strText);
            if (!aborted())
                shared.Notify([&](XWebSocket& socket) { socket.OnTextFrame(strText); });
            continue;
        }
        if (read.kind == WebSocketReadKind::NonText)
            continue;
        if (read.kind != WebSocketReadKind::Timeout)
            break;

        CString strText;
        if (shared.queue.TakeFirst(strText, QueueLockMs)) {
            shared.Log("<< " + strText);
            client.send_text(std::string_view(strText.GetString(), static_cast<size_t>(strText.GetLength())));
            continue;
        }
        // Compared as a difference, so that the tick counter's wrap after 49 days changes nothing.
        const DWORD dwNow = GetTickCount();
        if (!bPinged || static_cast<LONG>(dwNow - dwNextPing) >= 0) {
            client.ping(std::to_string(nPing++));
            bPinged = true;
            dwNextPing = dwNow + PingIntervalMs;
            continue;
        }
        bIdle = true;
    }
}

BOOL XWebSocket::CloseConnection(Shared& shared, WebSocketClient& client)
{
    switch (client.close(CloseNormal, CloseReason, CloseWaitMs)) {
    case WebSocketCloseResult::Closed:
        return TRUE;
    case WebSocketCloseResult::NoAnswer:
        shared.Log("-- no data available, closing aborted");
        return FALSE;
    case WebSocketCloseResult::NotOpen:
    case WebSocketCloseResult::Failed:
        break;
    }
    shared.Log("-- SendClose failed");
    return FALSE;
}
