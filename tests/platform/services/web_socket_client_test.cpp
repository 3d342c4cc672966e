/*
 * Tests the WebSocket client against a test peer that serves a live channel over TLS. The tests
 * drive the peer with commands (token_add, live_send, live_push, live_ping, live_drop, fault) and
 * check both what the client reads and what the peer reports it received. PeerTarget builds each
 * target so that the client trusts the peer's authority file, and ConnectToLive asserts a 101
 * upgrade. The fixture owns an atomic abort flag that is passed to every connect here; one test
 * sets it from a second thread to end a connect and a read. SilentListener gives a local port that
 * takes TCP connections but never speaks.
 */
#include "platform/services/web_socket_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/online_peer.h"

namespace {
namespace web_socket_client_test {
namespace {

using platform::services::WebSocketClient;
using platform::services::WebSocketCloseResult;
using platform::services::WebSocketConnectResult;
using platform::services::WebSocketRead;
using platform::services::WebSocketReadKind;
using platform::services::WebSocketTarget;
using test_support::OnlinePeer;
using test_support::ReplyField;
using test_support::ReplyNumber;
using test_support::ReplyOk;
using test_support::ReplyText;
using test_support::ReplyTexts;

// Real time, as the client's own waits are: long enough for a loaded machine, short enough that a
// fault shows as a failure rather than a hung test.
constexpr int kConnectMs = 10000;
constexpr int kReadMs = 10000;
// Binding port 0 lets the system pick a free port, which the listener then reads back with
// getsockname.
constexpr int kLocalPort = 0;

// The host is the loopback address and ca_file trusts only the peer's authority; tests that probe
// trust change host or clear ca_file afterwards. Read waits are not part of the target: each read
// call passes its own.
WebSocketTarget PeerTarget(OnlinePeer& peer, int port)
{
    WebSocketTarget target;
    target.host = "127.0.0.1";
    target.port = port;
    target.ca_file = peer.ca_file();
    target.connect_timeout_ms = kConnectMs;
    target.send_timeout_ms = kConnectMs;
    return target;
}

// A TCP port that accepts connections into its backlog and never answers on them.
class SilentListener {
public:
    SilentListener()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(kLocalPort);
        socklen_t length = sizeof address;
        // m_port is set only if bind, listen and getsockname all succeed, so a port of 0 means
        // set-up failed, and the test asserts on that. Connections in the listen backlog complete
        // their TCP handshake without accept, so a client's connect succeeds at the TCP level and
        // then waits for a TLS answer that never comes.
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_fd, 4) == 0
            && getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(m_fd); }
    // Copies are refused so that only one object closes the descriptor.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class WebSocketClientTest : public test_support::OnlinePeerTestBase {
protected:
    // Connects to the live channel; the token is made valid for a subscription.
    void ConnectToLive(WebSocketClient& client)
    {
        // ASSERT in a void helper returns only from the helper, so a failed connect is recorded
        // but the calling test goes on.
        const WebSocketConnectResult result =
            client.connect(PeerTarget(peer(), peer().live_port()), &m_abort);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.status, 101);
        ASSERT_TRUE(client.is_open());
    }

    // The next text, skipping nothing: any other kind fails the test.
    std::string ReadText(WebSocketClient& client)
    {
        // On a wrong kind the text is printed with the failure, because it may carry the client's
        // error message. The text is returned either way.
        const WebSocketRead read = client.read(kReadMs);
        EXPECT_EQ(read.kind, WebSocketReadKind::Text) << read.text;
        return read.text;
    }

    // gtest builds a new fixture for each test, so the flag starts false in each one; the abort
    // test resets it itself before reconnecting.
    std::atomic<bool> m_abort {false};
};

TEST_F(WebSocketClientTest, SubscribesAndReceivesWholeMessagesAsTheServerSentThem)
{
    const std::string token = ReplyText(peer().Command("token_add", "{}"), "token");
    ASSERT_FALSE(token.empty());
    WebSocketClient client;
    ConnectToLive(client);

    // JsonQuote makes the token a JSON string, so the message is valid JSON whatever the token
    // holds.
    const std::string subscription =
        R"({"op":"subscribe","token":)" + test_support::JsonQuote(token) + "}";
    ASSERT_TRUE(client.send_text(subscription));
    const std::string confirmation = ReadText(client);
    EXPECT_EQ(ReplyText(confirmation, "operation"), "subscribe") << confirmation;
    // The peer's own count confirms that the subscription took effect on its side, not just that
    // the client read a reply.
    const std::string state = peer().Command("live_state", "{}");
    EXPECT_EQ(ReplyNumber(state, "subscribed"), 1) << state;

    // Fragments of one message arrive as one text, its UTF-8 bytes unchanged across the cuts.
    ASSERT_TRUE(ReplyOk(peer().Command(
        "live_send", R"({"text":"\u00c4nderung in drei Teilen \u00fcber den Kanal","fragments":3})")));
    // The literal is split after the second escape because a following "b" is a hex digit and
    // would otherwise become part of the escape.
    EXPECT_EQ(ReadText(client), "\xC3\x84nderung in drei Teilen \xC3\xBC" "ber den Kanal");
    ASSERT_TRUE(ReplyOk(peer().Command(
        "live_push", R"({"data":{"class":"b10_kunden","op":"delete","ids":[7]}})")));
    // live_push wraps the given object in a message whose "data" field the client reads back
    // unchanged.
    EXPECT_EQ(ReplyText(ReplyField(ReadText(client), "data"), "op"), "delete");

    // Nothing more was sent: the wait ends empty and the connection stays usable.
    EXPECT_EQ(client.read(50).kind, WebSocketReadKind::Timeout);
    EXPECT_TRUE(client.send_text("after a quiet read"));
    // live_wait blocks until the peer has received two texts; the expected order shows that the
    // quiet read lost nothing and reordered nothing.
    const std::string received = peer().Command("live_wait", R"({"what":"received","count":2})");
    EXPECT_EQ(ReplyTexts(received, "received"),
              (std::vector<std::string> {subscription, "after a quiet read"}))
        << received;
}

TEST_F(WebSocketClientTest, PingsBothWaysAndClosesWithTheServersAnswer)
{
    WebSocketClient client;
    ConnectToLive(client);

    // The peer records ping payloads in arrival order, which the next check compares.
    ASSERT_TRUE(client.ping("1"));
    ASSERT_TRUE(client.ping("2"));
    const std::string pings = peer().Command("live_wait", R"({"what":"pings","count":2})");
    EXPECT_EQ(ReplyTexts(pings, "pings"), (std::vector<std::string> {"1", "2"})) << pings;

    // The server's ping waits for its pong while this thread reads; the pong is no message.
    std::string answer;
    std::atomic<bool> answered {false};
    // live_ping blocks in the peer command until the pong arrives or 5000 ms pass. It runs on a
    // second thread because the pong is sent only while this thread is inside read.
    std::thread server_ping([&] {
        answer = peer().Command("live_ping", R"({"payload":"peer","timeout_ms":5000})");
        answered = true;
    });
    // Each 100 ms read must end as Timeout: the ping is answered inside read and never surfaces as
    // a message. The atomic makes the other thread's store visible to this loop.
    while (!answered)
        EXPECT_EQ(client.read(100).kind, WebSocketReadKind::Timeout);
    // join orders the thread's write of answer before it is read here.
    server_ping.join();
    EXPECT_EQ(ReplyNumber(answer, "answered"), 1) << answer;

    // Closed means the server answered the close frame within the wait; afterwards the client is
    // no longer open.
    EXPECT_EQ(client.close(1000, "Closing this websocket", kReadMs), WebSocketCloseResult::Closed);
    EXPECT_FALSE(client.is_open());
    const std::string closes = peer().Command("live_wait", R"({"what":"close_codes","count":1})");
    EXPECT_EQ(ReplyField(closes, "close_codes"), "[1000]") << closes;
    // Once closed, sending fails, and a second close reports NotOpen instead of sending again.
    EXPECT_FALSE(client.send_text("too late"));
    EXPECT_EQ(client.close(1000, "again", kReadMs), WebSocketCloseResult::NotOpen);
}

TEST_F(WebSocketClientTest, ACloseThatIsNeverAnsweredEndsAfterItsWait)
{
    // With ignore_close the peer receives the close frame but never answers it.
    ASSERT_TRUE(ReplyOk(peer().Command("fault", R"({"route":"live","kind":"ignore_close"})")));
    WebSocketClient client;
    ConnectToLive(client);

    // The 200 ms wait runs out, so the result is NoAnswer, yet the client still counts as closed.
    EXPECT_EQ(client.close(1000, "Closing this websocket", 200), WebSocketCloseResult::NoAnswer);
    EXPECT_FALSE(client.is_open());
    // The peer still recorded the close code, so the frame went out even though no answer came.
    const std::string closes = peer().Command("live_wait", R"({"what":"close_codes","count":1})");
    EXPECT_EQ(ReplyField(closes, "close_codes"), "[1000]") << closes;
}

TEST_F(WebSocketClientTest, AConnectionLostWithoutCloseIsAnError)
{
    WebSocketClient client;
    ConnectToLive(client);
    // live_drop cuts the connection without a close frame.
    ASSERT_TRUE(ReplyOk(peer().Command("live_drop", "{}")));

    // The client reports the loss as an Error read with a message and marks itself closed, rather
    // than returning Timeout or an empty text.
    const WebSocketRead read = client.read(kReadMs);
    EXPECT_EQ(read.kind, WebSocketReadKind::Error);
    EXPECT_FALSE(read.text.empty());
    EXPECT_FALSE(client.is_open());
    // The object connects again as new.
    ConnectToLive(client);
}

TEST_F(WebSocketClientTest, RefusedUpgradesReportWhatTheServerAnswered)
{
    struct Case {
        const char* fault;
        int status;
        const char* body;
    };
    // Each case sets its fault on the live route before a fresh client connects. non101 answers
    // 403 with a body, and the result must carry both.
    const Case cases[] = {
        {"non101", 403, "no upgrade here"},
        // A 101 whose accept key does not fit the request's key is no WebSocket.
        {"bad_accept", 101, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault names hold no quote or backslash, so plain concatenation gives valid JSON.
        const std::string fault = std::string(R"({"route":"live","kind":")") + c.fault + "\"}";
        ASSERT_TRUE(ReplyOk(peer().Command("fault", fault)));
        WebSocketClient client;
        const WebSocketConnectResult result =
            client.connect(PeerTarget(peer(), peer().live_port()), &m_abort);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(client.is_open());
    }
}

TEST_F(WebSocketClientTest, RefusesServersWhoseCertificateDoesNotProveThem)
{
    struct Case {
        const char* name;
        int port;
        bool trust_peer_ca;
    };
    // Every case fails during the TLS handshake, before any HTTP answer, which is why status must
    // stay 0.
    const Case cases[] = {
        {"unknown authority", peer().unknown_ca_port(), true},
        {"other host", peer().wrong_host_port(), true},
        {"expired", peer().expired_port(), true},
        // The system's store does not know the test authority.
        {"system store", peer().live_port(), false},
        // TLS spoken to a port that speaks plain HTTP.
        {"plain port", peer().plain_port(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebSocketTarget target = PeerTarget(peer(), c.port);
        // An empty ca_file leaves the client with the system store, which does not hold the peer's
        // test authority.
        if (!c.trust_peer_ca)
            target.ca_file.clear();
        WebSocketClient client;
        const WebSocketConnectResult result = client.connect(target, &m_abort);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.status, 0);
        EXPECT_FALSE(result.error.empty());
    }
    // The name "localhost" is on the good certificate as well as the address.
    WebSocketTarget target = PeerTarget(peer(), peer().live_port());
    target.host = "localhost";
    WebSocketClient client;
    EXPECT_TRUE(client.connect(target, &m_abort).ok);
}

TEST_F(WebSocketClientTest, TheAbortFlagEndsEveryWait)
{
    // A server that takes the TCP connection and never starts TLS holds connect until its limit.
    SilentListener silent;
    // A port of 0 means the listener could not be set up.
    ASSERT_NE(silent.port(), 0);
    WebSocketTarget target = PeerTarget(peer(), silent.port());
    // The silent port holds the handshake until this 100 ms limit, and the client's error text is
    // exactly "timed out".
    target.connect_timeout_ms = 100;
    WebSocketClient client;
    WebSocketConnectResult result = client.connect(target, &m_abort);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "timed out");

    // A ten-minute limit cannot run out during the test, so only the flag, set after 100 ms by the
    // thread, can end this connect.
    target.connect_timeout_ms = 600000;
    std::thread abort_connect([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_abort = true;
    });
    result = client.connect(target, &m_abort);
    abort_connect.join();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "aborted");

    // Without this reset the reconnect below would end at once as aborted. It also shows that the
    // same object connects after two failed attempts.
    m_abort = false;
    ConnectToLive(client);
    std::thread abort_read([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_abort = true;
    });
    // The read wait is likewise ten minutes; the flag ends it as an Error with the text "aborted"
    // and leaves the client closed.
    const WebSocketRead read = client.read(600000);
    abort_read.join();
    EXPECT_EQ(read.kind, WebSocketReadKind::Error);
    EXPECT_EQ(read.text, "aborted");
    EXPECT_FALSE(client.is_open());
}

} // namespace
} // namespace web_socket_client_test
} // namespace
