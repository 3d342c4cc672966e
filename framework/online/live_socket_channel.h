#pragma once

// The live change channel as the cloud drive client drives it, carried by a live socket: the
// client connects it after each login and ends it when it logs out, goes offline or resets.

#include "framework/online/cloud_drive_client.h"
#include "framework/online/x_live_socket.h"
#include "platform/mfc/mfc.h"

/// A live socket behind the client's channel interface.
class LiveSocketChannel : public CloudLiveChannel {
public:
    /// pszClientId: this process's client id, which marks the changes it made itself.
    explicit LiveSocketChannel(const char* pszClientId);

    /// Connects the socket to the live server with the drive id as channel and the token.
    void Connect(int nChannel, const CString& strToken) override;
    void Disconnect() override;
    /// Connected, subscribed and not paused.
    bool IsLive() const override;

    XLiveSocket& Socket() { return m_socket; }

private:
    XLiveSocket m_socket;
};
