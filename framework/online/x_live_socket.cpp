/*
 * Ties a live socket to one data channel. Connect stores the channel and token and starts the
 * worker, and OnConnected subscribes with the token. Each text frame is parsed as JSON and handed
 * to OnMessage, which forwards other clients' changes on this channel and tracks the subscription
 * flag.
 */
#include "framework/online/x_live_socket.h"

#include "framework/online/online_settings.h"
#include "framework/ui/frame_request.h"

XLiveSocket::XLiveSocket(const char* pszClientId) : m_strClientId(pszClientId) {}

XLiveSocket::~XLiveSocket()
{
    // The notifications below read this object's members, which go before the base's.
    StopNotifications();
}

BOOL XLiveSocket::Connect(int nChannel, const char* pszToken)
{
    if (!PrepareConnect())
        return FALSE;
    m_nChannel = nChannel;
    m_strToken = pszToken;
    return StartWorker(LiveServerUrl());
}

CString XLiveSocket::LiveServerUrl()
{
    return GetOnlineSetting(OnlineSetting::LiveServerUrl);
}

BOOL XLiveSocket::IsSubscribed() const
{
    return m_bSubscribed.load();
}

void XLiveSocket::OnConnected()
{
    // Without a token no subscription is sent, so IsSubscribed stays false.
    if (m_strToken.IsEmpty())
        return;
    XJsonValue subscription;
    subscription.SetString("op", "subscribe");
    subscription.SetString("token", m_strToken);
    const CString strText = subscription.ToJsonUtf8();
    // Nothing is sent when the JSON text came out empty or the socket is no longer connected.
    if (!strText.IsEmpty() && IsConnected())
        Send(strText);
}

void XLiveSocket::OnTextFrame(const CString& strText)
{
    XJsonValue message;
    if (message.ParseUtf8(strText))
        OnMessage(message);
}

void XLiveSocket::OnClosed()
{
    m_bSubscribed = false;
}

void XLiveSocket::OnMessage(const XJsonValue& message)
{
    if (message.Has("channelName") && message.Has("data")) {
        // GetInt reads a number and the number at the start of a text alike.
        if (message.Get("channelName").GetInt() != m_nChannel)
            return;
        const XJsonValue& change = message.Get("data");
        // A change whose "from" equals this client's id is dropped, so only other clients' changes
        // reach PostLiveMessage.
        if (change.Get("from").GetString() != m_strClientId)
            PostLiveMessage(change);
        return;
    }
    // Any operation other than subscribe and unsubscribe leaves the subscription flag as it was.
    const CString strOperation = message.Get("operation").GetString();
    if (strOperation == "subscribe")
        m_bSubscribed = true;
    else if (strOperation == "unsubscribe")
        m_bSubscribed = false;
}
