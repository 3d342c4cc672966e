#pragma once

// A WebSocket client on a worker thread of its own. Connect starts the worker, which connects,
// reconnects at once after a lost connection and 10 s after a failed one, sends the queued texts,
// pings the server every minute and hands every whole text message to OnTextFrame. Only "wss://"
// addresses connect: a plain one is refused before any TCP connection, since what travels here
// (a login token) must never go in clear. Nothing is shown to the user; every event goes to
// "ws-log.txt" in the base folder, which the first line of the process starts afresh.
//
// Threads. The user-interface thread calls Connect, Disconnect, Send and the flags; the worker
// runs the loop and every notification (OnConnected, OnTextFrame, OnClosing, OnClosed). What the
// worker reads (queue, address, log path, flags) is shared with it, so a socket whose worker did
// not end within Stop's five seconds may still go: its worker runs on with its share and, once
// the socket has gone, calls no notification any more. A derived class therefore calls
// StopNotifications first in its destructor, before its own members go.

#include <functional>
#include <memory>

#include "framework/online/worker_thread.h"
#include "platform/mfc/mfc.h"

namespace platform::services {
class WebSocketClient;
}

/// The client and its worker; derived classes speak a protocol through the notifications.
class XWebSocket {
public:
    XWebSocket();
    /// Stops the worker ("-- Worker not abortet" when it does not end) and lets go of its share.
    virtual ~XWebSocket();
    XWebSocket(const XWebSocket&) = delete;
    XWebSocket& operator=(const XWebSocket&) = delete;

    /// Disconnects a connected socket, stops a worker still running (FALSE, with "-- Connect
    /// failed - worker is already running" logged, when it does not end), empties the send queue
    /// and starts the worker for the address. FALSE when no thread could be started.
    virtual BOOL Connect(const char* pszUrl);
    /// Stops the worker, which closes an open connection first. TRUE when no worker runs
    /// afterwards; FALSE, with "-- Worker not abortet" logged, when it did not end in time.
    virtual BOOL Disconnect();

    /// Queues the text for the worker to send; FALSE, the text lost, when the queue's lock is not
    /// had within QueueLockMs.
    BOOL Send(const CString& strText);
    /// Appends the line to the log; nothing before the first Connect. A JSON text's "token" and
    /// "password" members show as "****".
    void Log(const char* pszLine);

    /// Set between a successful handshake and the end of that connection.
    BOOL IsConnected() const;
    /// While set, received texts are dropped, neither logged nor handed on.
    BOOL IsPaused() const;
    void SetPaused(BOOL bPaused);

    static constexpr DWORD QueueLockMs = 500;
    static constexpr DWORD RetryDelayMs = 10000;
    static constexpr DWORD AbortLookMs = 500;
    static constexpr DWORD PingIntervalMs = 60000;
    static constexpr int IdleWaitMs = 100;
    static constexpr int CloseWaitMs = 3000;

protected:
    /// The handshake succeeded; runs on the worker.
    virtual void OnConnected() {}
    /// A whole text message arrived (UTF-8, as sent); runs on the worker.
    virtual void OnTextFrame(const CString& /*strText*/) {}
    /// The connection is about to be closed by this side; runs on the worker.
    virtual void OnClosing() {}
    /// A connection ended, whoever ended it; runs on the worker.
    virtual void OnClosed() {}

    /// Connect's first steps: disconnects, stops a worker still running and logs when it does not
    /// end. TRUE when no worker runs, so that a derived class may change what its notifications
    /// read before StartWorker.
    BOOL PrepareConnect();
    /// Connect's last steps: empties the queue, stores the address and starts the worker.
    BOOL StartWorker(const char* pszUrl);
    /// Stops the worker; when it does not end, it runs on without calling any notification. Once
    /// this returned no notification runs or will run.
    void StopNotifications();

private:
    struct Shared;
    using AbortTest = std::function<bool()>;

    /// Stops the worker; TRUE when none runs afterwards.
    BOOL StopWorker();
    static int Worker(const std::shared_ptr<Shared>& pShared, const AbortTest& aborted);
    /// Connects the client to the shared address; logs why not and FALSE on failure.
    static BOOL OpenConnection(Shared& shared, platform::services::WebSocketClient& client, const AbortTest& aborted);
    /// Reads, sends the queue and pings until the connection ends or the worker is aborted.
    static void RunConnection(Shared& shared, platform::services::WebSocketClient& client, const AbortTest& aborted);
    /// Sends the close frame and waits at most CloseWaitMs for the answer; logs why not.
    static BOOL CloseConnection(Shared& shared, platform::services::WebSocketClient& client);

    std::shared_ptr<Shared> m_pShared;
    WorkerThread m_worker;
};
