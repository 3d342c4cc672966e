#include "platform/services/web_socket_client.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <type_traits>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace platform::services {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

// How often a wait looks at the abort flag; well inside the 500 ms the callers are promised.
constexpr std::chrono::milliseconds kAbortLook {100};
// How long the handlers of a connection that was just shut are given to finish. Shutting the
// socket completes them at once; the bound only keeps a misbehaving one from holding the caller.
constexpr std::chrono::milliseconds kDrainLimit {300};

bool is_websocket_error(const error_code& ec)
{
    return ec.category() == websocket::make_error_code(websocket::error::closed).category();
}

/// What the handlers of one connection report. The handlers share the channel, so a late one
/// never touches freed memory.
struct ChannelState {
    bool open_pending = false;
    error_code open_ec;
    websocket::response_type response;

    bool read_pending = false;
    bool read_done = false;
    error_code read_ec;
    bool read_text = false;
    beast::flat_buffer read_buffer;

    bool write_pending = false;
    error_code write_ec;

    bool close_pending = false;
    error_code close_ec;
    /// The server's close frame arrived. A server may drop the connection right after it, so the
    /// teardown that follows can still fail.
    bool close_received = false;

    bool any_pending() const
    {
        return open_pending || read_pending || write_pending || close_pending;
    }
};

/// One WebSocket connection over plain TCP or TLS, driven by the caller's io_context.
class Channel {
public:
    virtual ~Channel() = default;
    virtual void open(const tcp::resolver::results_type& endpoints,
                      const WebSocketTarget& target) = 0;
    virtual void start_read() = 0;
    virtual void start_write(std::string text) = 0;
    virtual void start_ping(std::string payload) = 0;
    virtual void start_close(std::uint16_t code, std::string reason) = 0;
    virtual bool is_open() const = 0;
    /// Closes the socket, which completes every pending operation with an error.
    virtual void shut() = 0;

    ChannelState state;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// The Host header names the port only when it is not the scheme's default.
std::string host_header(const WebSocketTarget& target)
{
    const int default_port = target.tls ? 443 : 80;
    return target.port == default_port ? target.host
                                       : target.host + ":" + std::to_string(target.port);
}

bool is_ip_literal(const std::string& host)
{
    error_code ec;
    net::ip::make_address(host, ec);
    return !ec;
}

// TLS 1.2 or later, the server verified against the given authorities or the system's.
std::unique_ptr<ssl::context> make_tls_context(const std::string& ca_file, error_code& ec)
{
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    context->set_verify_mode(ssl::verify_peer, ec);
    if (!ec) {
        if (ca_file.empty())
            context->set_default_verify_paths(ec);
        else
            context->load_verify_file(ca_file, ec);
    }
    return context;
}

template <class Stream>
class StreamChannel final : public Channel,
                            public std::enable_shared_from_this<StreamChannel<Stream>> {
public:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

    explicit StreamChannel(net::io_context& io, std::unique_ptr<ssl::context> tls_context = nullptr)
        : m_tls_context(std::move(tls_context)), m_ws(make_stream(io))
    {
        // The caller pings by itself and bounds every wait; the stream adds no timers or pings.
        m_ws.set_option(websocket::stream_base::timeout {websocket::stream_base::none(),
                                                         websocket::stream_base::none(), false});
        m_ws.auto_fragment(false);
    }

    void open(const tcp::resolver::results_type& endpoints, const WebSocketTarget& target) override
    {
        state.open_pending = true;
        m_host = target.host;
        m_host_header = host_header(target);
        m_request_target = "/" + target.path;
        auto self = this->shared_from_this();
        beast::get_lowest_layer(m_ws).async_connect(
            endpoints, [self](const error_code& ec, const tcp::endpoint&) {
                if (ec)
                    self->finish_open(ec);
                else
                    self->secure();
            });
    }

    void start_read() override
    {
        state.read_pending = true;
        state.read_done = false;
        state.read_buffer.clear();
        auto self = this->shared_from_this();
        m_ws.async_read(state.read_buffer, [self](const error_code& ec, std::size_t) {
            self->state.read_pending = false;
            self->state.read_done = true;
            self->state.read_ec = ec;
            self->state.read_text = self->m_ws.got_text();
            self->note_close_received();
        });
    }

    void start_write(std::string text) override
    {
        state.write_pending = true;
        m_outgoing = std::move(text);
        m_ws.text(true);
        auto self = this->shared_from_this();
        m_ws.async_write(net::buffer(m_outgoing), [self](const error_code& ec, std::size_t) {
            self->finish_write(ec);
        });
    }

    void start_ping(std::string payload) override
    {
        state.write_pending = true;
        auto self = this->shared_from_this();
        m_ws.async_ping(websocket::ping_data(payload.c_str(), payload.size()),
                        [self](const error_code& ec) { self->finish_write(ec); });
    }

    void start_close(std::uint16_t code, std::string reason) override
    {
        state.close_pending = true;
        auto self = this->shared_from_this();
        const websocket::close_reason close_reason(static_cast<websocket::close_code>(code),
                                                   reason);
        m_ws.async_close(close_reason, [self](const error_code& ec) {
            self->state.close_pending = false;
            self->state.close_ec = ec;
            self->note_close_received();
        });
    }

    bool is_open() const override { return m_ws.is_open(); }

    void shut() override
    {
        error_code ignored;
        beast::get_lowest_layer(m_ws).socket().close(ignored);
    }

private:
    Stream make_stream(net::io_context& io)
    {
        if constexpr (kTls)
            return Stream(io, *m_tls_context);
        else
            return Stream(io);
    }

    // The TLS handshake sends the name for SNI (not an address, which SNI does not carry) and
    // checks the certificate against the name or the address.
    void secure()
    {
        if constexpr (kTls) {
            SSL* ssl_handle = m_ws.next_layer().native_handle();
            X509_VERIFY_PARAM* param = SSL_get0_param(ssl_handle);
            const bool ip = is_ip_literal(m_host);
            if (ip)
                X509_VERIFY_PARAM_set1_ip_asc(param, m_host.c_str());
            else {
                X509_VERIFY_PARAM_set1_host(param, m_host.c_str(), m_host.size());
                SSL_set_tlsext_host_name(ssl_handle, m_host.c_str());
            }
            auto self = this->shared_from_this();
            m_ws.next_layer().async_handshake(ssl::stream_base::client,
                                              [self](const error_code& ec) {
                                                  if (ec)
                                                      self->finish_open(ec);
                                                  else
                                                      self->upgrade();
                                              });
        } else {
            upgrade();
        }
    }

    void upgrade()
    {
        auto self = this->shared_from_this();
        m_ws.async_handshake(state.response, m_host_header, m_request_target,
                             [self](const error_code& ec) { self->finish_open(ec); });
    }

    void finish_open(const error_code& ec)
    {
        state.open_pending = false;
        state.open_ec = ec;
    }

    void note_close_received()
    {
        state.close_received = m_ws.reason().code != websocket::close_code::none;
    }

    void finish_write(const error_code& ec)
    {
        state.write_pending = false;
        state.write_ec = ec;
    }

    std::unique_ptr<ssl::context> m_tls_context;
    Stream m_ws;
    std::string m_host;
    std::string m_host_header;
    std::string m_request_target;
    std::string m_outgoing;
};

} // namespace

struct WebSocketClient::Impl {
    enum class Wait { Done, TimedOut, Aborted };

    bool aborted() const { return abort != nullptr && abort->load(); }

    // Runs the connection's handlers until done() holds, the deadline passes or the abort flag is
    // set, looking at the flag at least every kAbortLook.
    Wait run_until(const std::function<bool()>& done, Clock::time_point deadline)
    {
        while (!done()) {
            if (aborted())
                return Wait::Aborted;
            const Clock::time_point now = Clock::now();
            if (now >= deadline)
                return Wait::TimedOut;
            if (io.stopped())
                io.restart();
            io.run_one_for(std::min<Clock::duration>(deadline - now, kAbortLook));
        }
        return Wait::Done;
    }

    // Forgets the connection; its socket is shut so that nothing it started stays pending.
    void drop()
    {
        if (!channel)
            return;
        channel->shut();
        const Clock::time_point deadline = Clock::now() + kDrainLimit;
        while (channel->state.any_pending() && Clock::now() < deadline) {
            if (io.stopped())
                io.restart();
            io.run_one_for(kAbortLook);
        }
        channel.reset();
    }

    // A failed send leaves the stream unusable, so the connection is dropped with it.
    bool finish_send(Clock::time_point deadline)
    {
        const Wait wait = run_until([this] { return !channel->state.write_pending; }, deadline);
        if (wait != Wait::Done || channel->state.write_ec) {
            drop();
            return false;
        }
        return true;
    }

    net::io_context io;
    std::shared_ptr<Channel> channel;
    const std::atomic<bool>* abort = nullptr;
    int send_timeout_ms = 0;
};

WebSocketClient::WebSocketClient() : m_impl(std::make_unique<Impl>()) {}

WebSocketClient::~WebSocketClient()
{
    m_impl->drop();
}

WebSocketConnectResult WebSocketClient::connect(const WebSocketTarget& target,
                                                const std::atomic<bool>* abort)
{
    Impl& impl = *m_impl;
    impl.drop();
    impl.abort = abort;
    impl.send_timeout_ms = target.send_timeout_ms;
    WebSocketConnectResult result;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(target.connect_timeout_ms);

    // The resolver may finish after this call gave up; its handler then fills a state of its own.
    struct Resolve {
        bool done = false;
        error_code ec;
        tcp::resolver::results_type endpoints;
    };
    auto resolve = std::make_shared<Resolve>();
    tcp::resolver resolver(impl.io);
    resolver.async_resolve(target.host, std::to_string(target.port),
                           [resolve](const error_code& ec, tcp::resolver::results_type endpoints) {
                               resolve->done = true;
                               resolve->ec = ec;
                               resolve->endpoints = std::move(endpoints);
                           });
    Impl::Wait wait = impl.run_until([&] { return resolve->done; }, deadline);
    if (wait == Impl::Wait::Done && resolve->ec)
        result.error = resolve->ec.message();
    if (wait != Impl::Wait::Done || resolve->ec) {
        resolver.cancel();
        if (wait != Impl::Wait::Done)
            result.error = wait == Impl::Wait::Aborted ? "aborted" : "timed out";
        return result;
    }

    if (target.tls) {
        error_code ec;
        std::unique_ptr<ssl::context> context = make_tls_context(target.ca_file, ec);
        if (ec) {
            result.error = ec.message();
            return result;
        }
        impl.channel = std::make_shared<StreamChannel<TlsStream>>(impl.io, std::move(context));
    } else {
        impl.channel = std::make_shared<StreamChannel<PlainStream>>(impl.io);
    }
    ChannelState& state = impl.channel->state;
    impl.channel->open(resolve->endpoints, target);
    wait = impl.run_until([&] { return !state.open_pending; }, deadline);
    if (wait != Impl::Wait::Done) {
        result.error = wait == Impl::Wait::Aborted ? "aborted" : "timed out";
        impl.drop();
        return result;
    }
    // Every failure of the stream's own checks (status, upgrade headers, accept key) comes after
    // the server's answer was read.
    if (!state.open_ec || is_websocket_error(state.open_ec)) {
        result.status = state.response.result_int();
        if (result.status != static_cast<int>(beast::http::status::switching_protocols))
            result.body = state.response.body();
    }
    if (state.open_ec) {
        result.error = state.open_ec.message();
        impl.drop();
        return result;
    }
    result.ok = true;
    // A read waits from now on, so that the server's pings are answered even before the caller
    // first reads.
    impl.channel->start_read();
    return result;
}

bool WebSocketClient::is_open() const
{
    return m_impl->channel != nullptr && m_impl->channel->is_open();
}

WebSocketRead WebSocketClient::read(int max_wait_ms)
{
    Impl& impl = *m_impl;
    WebSocketRead result;
    if (!impl.channel) {
        result.text = "not connected";
        return result;
    }
    ChannelState& state = impl.channel->state;
    if (!state.read_pending && !state.read_done)
        impl.channel->start_read();
    const Impl::Wait wait = impl.run_until([&] { return state.read_done; },
                                           Clock::now() + std::chrono::milliseconds(max_wait_ms));
    if (wait == Impl::Wait::TimedOut) {
        result.kind = WebSocketReadKind::Timeout;
        return result;
    }
    if (wait == Impl::Wait::Aborted) {
        result.text = "aborted";
        impl.drop();
        return result;
    }
    if (state.read_ec) {
        if (state.read_ec == websocket::error::closed || state.close_received)
            result.kind = WebSocketReadKind::Closed;
        else
            result.text = state.read_ec.message();
        impl.drop();
        return result;
    }
    if (state.read_text) {
        result.kind = WebSocketReadKind::Text;
        result.text = beast::buffers_to_string(state.read_buffer.data());
    } else {
        result.kind = WebSocketReadKind::NonText;
    }
    impl.channel->start_read();
    return result;
}

bool WebSocketClient::send_text(std::string_view text)
{
    Impl& impl = *m_impl;
    if (!is_open())
        return false;
    impl.channel->start_write(std::string(text));
    return impl.finish_send(Clock::now() + std::chrono::milliseconds(impl.send_timeout_ms));
}

bool WebSocketClient::ping(std::string_view payload)
{
    Impl& impl = *m_impl;
    if (!is_open() || payload.size() > websocket::ping_data::max_size_n)
        return false;
    impl.channel->start_ping(std::string(payload));
    return impl.finish_send(Clock::now() + std::chrono::milliseconds(impl.send_timeout_ms));
}

WebSocketCloseResult WebSocketClient::close(std::uint16_t code, std::string_view reason,
                                            int wait_ms)
{
    Impl& impl = *m_impl;
    if (!is_open()) {
        impl.drop();
        return WebSocketCloseResult::NotOpen;
    }
    // The close operation takes over from a waiting read and reads until the server's answer.
    ChannelState& state = impl.channel->state;
    impl.channel->start_close(code, std::string(reason));
    const Impl::Wait wait = impl.run_until([&] { return !state.close_pending; },
                                           Clock::now() + std::chrono::milliseconds(wait_ms));
    WebSocketCloseResult result = WebSocketCloseResult::NoAnswer;
    if (wait == Impl::Wait::Done)
        result = state.close_ec && !state.close_received ? WebSocketCloseResult::Failed
                                                          : WebSocketCloseResult::Closed;
    impl.drop();
    return result;
}

} // namespace platform::services
