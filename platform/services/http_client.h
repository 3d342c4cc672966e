#pragma once

// HTTP/1.1 and HTTPS on libcurl: one request at a time over at most one kept connection.
//
// A client sends exactly what its request says: the verb, the header lines in order, the body bytes
// with their Content-Length, and beside them only the Host, the User-Agent and the length. It adds
// no "Accept:" and no "Expect:" of its own and follows no redirect, so a header such as an API key
// never reaches another host. TLS is 1.2 or later and the peer's certificate and name (a host name
// or an IP literal) are always verified, against the request's CA file or the system's store; no
// switch turns that off. A proxy comes from the environment (http_proxy, https_proxy, no_proxy) or
// there is none. The connection is kept for the next request to the same scheme, host and port and
// dropped for any other. Timeouts are real time, not the tick clock: they guard against the network.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/types.h"

namespace platform::services {

/// Makes libcurl ready for use by every thread. Call it once, before any worker thread exists;
/// further calls do nothing. Every HttpClient calls it too, for programs with one thread.
void http_global_init();

struct HttpRequest {
    std::string verb = "GET";
    /// "https://host[:port]/path" or "http://host[:port]/path".
    std::string url;
    /// Whole lines ("Name: value" or "Name:value"), sent as given and in this order.
    std::vector<std::string> headers;
    /// Sent unchanged with its length; an empty body is sent (with length 0) only for POST and PUT.
    std::string body;
    std::string user_agent;
    /// PEM file of the certificates to trust; empty: the system's store.
    std::string ca_file;
    /// Longest wait for the connection and its TLS handshake.
    DWORD connect_timeout_ms = 60000;
    /// Longest wait for the next bytes of the reply once the request is sent.
    DWORD receive_timeout_ms = 30000;
};

/// Where a request failed. A status of 400 and above is an answer, not a failure.
enum class HttpFailure {
    None,
    Resolve,  ///< the host name has no address
    Connect,  ///< no TCP connection (refused, unreachable)
    Tls,      ///< handshake, certificate or host name refused
    Send,     ///< the request could not be written
    Timeout,  ///< a connect or receive timeout ran out
    Receive,  ///< no readable status line and headers came
    Read,     ///< the body broke off after the headers
    Memory,
    Aborted,  ///< the abort flag was set or the sink refused a chunk
};

struct HttpResponse {
    /// 0 when no status line was read.
    DWORD status = 0;
    /// Every byte of the body, zero bytes included; empty when a sink took the body.
    std::string body;
    /// From the start of the request to the end of the reply, by GetTickCount.
    DWORD elapsed_ms = 0;
    HttpFailure failure = HttpFailure::None;
    /// libcurl's code (CURLcode) and text of the failure; 0 and empty without one.
    int curl_code = 0;
    std::string error;
    /// The request went over a connection kept from an earlier one.
    bool reused_connection = false;
};

/// Takes the body chunk by chunk; false stops the transfer (HttpFailure::Aborted).
using HttpSink = std::function<bool(std::string_view chunk)>;

/// One libcurl handle and its kept connection. Not for use by two threads at once.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends the request and reads the whole reply. With a sink the body goes to the sink instead
    /// of the response. The abort flag (when not null) is looked at at least every 100 ms; once
    /// set, the transfer ends with HttpFailure::Aborted.
    HttpResponse perform(const HttpRequest& request, const HttpSink& sink = {},
                         const std::atomic<bool>* abort = nullptr);
    /// Closes the kept connection; the next request opens a new one.
    void close_connection();

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};

} // namespace platform::services
