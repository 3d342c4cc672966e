#pragma once

// A WebSocket client connection on Boost.Beast: one connection per object, used by one thread.
// Every call blocks until it is done, its time is up or the abort flag given to connect is set;
// after the flag is set each call returns within 500 ms. The timeouts are real time, not the
// program's clock. TLS is 1.2 or later with the server's certificate and name (or IP address)
// always verified and the host name sent for SNI. The client sends no pings of its own. A read is
// kept waiting between calls, so the server's pings are answered during any call, a send or a ping
// as well as a read; one that arrives between calls is answered at the next.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::services {

/// Where to connect and how long each step may take.
struct WebSocketTarget {
    std::string host;
    int port = 443;
    /// The path of the upgrade request without its leading "/"; empty asks for "/".
    std::string path;
    bool tls = true;
    /// PEM file of the certificate authorities to trust; empty: the system's store.
    std::string ca_file;
    /// For resolving, the TCP connect, the TLS and the upgrade handshakes together.
    int connect_timeout_ms = 60000;
    /// For each send, ping and close frame to leave.
    int send_timeout_ms = 30000;
};

struct WebSocketConnectResult {
    bool ok = false;
    /// The status of the server's answer to the upgrade request, 0 when none was read.
    int status = 0;
    /// The body of an answer other than 101, for the caller's log.
    std::string body;
    /// What went wrong, empty on success.
    std::string error;
};

enum class WebSocketReadKind {
    Text,     ///< A whole text message, its fragments joined.
    NonText,  ///< A whole binary message; its bytes are not kept.
    Timeout,  ///< Nothing arrived in time; the connection stays usable.
    Closed,   ///< The server closed the connection with a close frame.
    Error,    ///< The connection failed or was aborted and is gone.
};

struct WebSocketRead {
    WebSocketReadKind kind = WebSocketReadKind::Error;
    /// The message for Text, the error's text for Error.
    std::string text;
};

enum class WebSocketCloseResult {
    Closed,    ///< The server answered with its close frame.
    NotOpen,   ///< There was no open connection to close.
    NoAnswer,  ///< No answer within the wait, or the abort flag was set.
    Failed,    ///< Sending the close frame or reading the answer failed.
};

class WebSocketClient {
public:
    WebSocketClient();
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    /// Opens the connection and sends the upgrade request "GET /<path>". The abort flag (may be
    /// null) must outlive the object; it also bounds every later call. A connection that is open
    /// is dropped first. On failure the object holds no connection and may connect again.
    WebSocketConnectResult connect(const WebSocketTarget& target, const std::atomic<bool>* abort);

    /// Whether the connection is open: connected, and neither closed nor failed since.
    bool is_open() const;

    /// Waits at most max_wait_ms for the next whole message. Returns as soon as one is there.
    WebSocketRead read(int max_wait_ms);

    /// Sends the text as one final text frame. False when the connection is not open or failed
    /// (it is then gone).
    bool send_text(std::string_view text);
    /// Sends a ping with the payload (at most 125 bytes).
    bool ping(std::string_view payload);

    /// Sends a close frame with the code and reason and waits at most wait_ms for the server's
    /// answer; messages that arrive before it are dropped. The connection is gone afterwards.
    WebSocketCloseResult close(std::uint16_t code, std::string_view reason, int wait_ms);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::services
