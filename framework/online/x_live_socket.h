#pragma once

// The live change channel: a WebSocket to the live server that subscribes with the cloud drive's
// login token after every handshake and posts each change of its channel made by another process
// to the main window (PostLiveMessage), where the synced tables apply it. Everything but Connect
// and the flags runs on the worker (see x_web_socket.h).
//
// The server's protocol, JSON in text messages: the client sends {"op":"subscribe","token":...};
// the server confirms or withdraws with {"operation":"subscribe"} or {"operation":"unsubscribe"}
// and pushes changes as {"channelName":<drive id, number or text>,"data":<change with "from">}.

#include <atomic>

#include "framework/base/x_json_value.h"
#include "framework/online/x_web_socket.h"
#include "platform/mfc/mfc.h"

/// The socket of one drive login.
class XLiveSocket : public XWebSocket {
public:
    /// pszClientId: this process's client id, which marks the changes it made itself.
    explicit XLiveSocket(const char* pszClientId);
    ~XLiveSocket() override;

    /// Stores the drive id and the login token and connects to LiveServerUrl. An empty token
    /// connects without subscribing. FALSE as XWebSocket::Connect.
    BOOL Connect(int nChannel, const char* pszToken);
    /// The live server's address, from the "Online" settings.
    static CString LiveServerUrl();

    /// Set when the server confirmed the subscription; cleared when it withdraws it and when a
    /// connection ends.
    BOOL IsSubscribed() const;

protected:
    /// Queues the subscription when there is a token.
    void OnConnected() override;
    /// Hands a text that parses as JSON to OnMessage; others are ignored.
    void OnTextFrame(const CString& strText) override;
    void OnClosed() override;
    /// A change of this channel whose "data"."from" is not this process's id is posted; a message
    /// without "channelName" and "data" may confirm or withdraw the subscription.
    void OnMessage(const XJsonValue& message);

private:
    // A live socket connects to LiveServerUrl only, by channel and token.
    using XWebSocket::Connect;
    // Written by Connect only while no worker runs.
    int m_nChannel = 0;
    CString m_strToken;
    const CString m_strClientId;
    std::atomic<bool> m_bSubscribed {false};
};
