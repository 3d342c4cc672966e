#include "framework/online/live_socket_channel.h"

LiveSocketChannel::LiveSocketChannel(const char* pszClientId) : m_socket(pszClientId) {}

void LiveSocketChannel::Connect(int nChannel, const CString& strToken)
{
    // A socket that cannot start its worker has logged why; the records work on without changes
    // from others until the next login.
    m_socket.Connect(nChannel, strToken);
}

void LiveSocketChannel::Disconnect()
{
    m_socket.Disconnect();
}

bool LiveSocketChannel::IsLive() const
{
    return m_socket.IsConnected() && m_socket.IsSubscribed() && !m_socket.IsPaused();
}
