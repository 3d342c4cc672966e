/*
 * Runs XWebSocket against the live test peer reached through the fixture's peer(), steering the
 * peer with fault and command requests and reading what it counted back through LiveWait. Tests
 * that depend on timing hold a VirtualClockAt in a std::optional, so the clock can be reset before
 * Disconnect. The socket's log is read through ScopedSocketLog or the fixture's m_log: WaitForLine
 * syncs with the socket's thread, and LineAfter checks the line that follows an event. A local
 * Listener gives a port that accepts nothing, which shows whether a TCP connection was attempted
 * at all. The last test runs a separate probe tool to check how the log file starts.
 */
#include "framework/online/x_web_socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tests/framework/online/live_socket_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_clock_at.h"

namespace {
namespace x_web_socket_test {

using live_socket_fixture::LiveSocketTest;
using live_socket_fixture::ScopedSocketLog;
using test_support::VirtualClockAt;
using test_support::ReplyTexts;

using XWebSocketTest = LiveSocketTest;

/// A TCP port on 127.0.0.1 that listens and never accepts, so that a connection to it stays
/// pending where the test can see it.
class Listener {
public:
    Listener() : m_fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        // Port 0 in the zeroed address lets the kernel pick any free port; getsockname below reads
        // back which one it chose.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        // With a backlog of 4 the kernel completes handshakes without accept, so a client that got
        // through makes the listening socket readable.
        EXPECT_EQ(listen(m_fd, 4), 0);
        EXPECT_EQ(getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        m_nPort = ntohs(address.sin_port);
    }
    ~Listener() { close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int port() const { return m_nPort; }
    // A zero timeout polls without waiting: a listening socket is readable once a completed
    // connection waits in its backlog.
    bool HasPendingConnection() const
    {
        pollfd entry {m_fd, POLLIN, 0};
        return poll(&entry, 1, 0) > 0;
    }

private:
    int m_fd;
    int m_nPort = 0;
};

// Each case makes the peer fail exactly one upgrade (count 1) in its own way. The socket must log
// the event once, followed by a detail line, and connect only on the second try, at least
// RetryDelayMs after Connect.
TEST_F(XWebSocketTest, AFailedUpgradeIsLoggedAndTriedAgainTenSecondsLater)
{
    struct Case {
        const char* kind;
        const char* event;
        const char* detail; ///< the line after the event; null: any text but empty
    };
    const Case cases[] = {
        {"non101", "-- invalid response statuscode 403", "no upgrade here"},
        {"bad_accept", "-- Handshake failed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh log for each case, so the event count below covers only this case.
        ScopedSocketLog log;
        // Resetting the peer keeps connection counts and faults of the previous case from carrying
        // over.
        ASSERT_TRUE(peer().Reset());
        Command("fault", std::string("{\"route\":\"live\",\"kind\":\"") + c.kind + "\",\"count\":1}");
        XWebSocket socket;
        // in_place constructs the clock now; the optional lets it be reset before Disconnect.
        std::optional<VirtualClockAt> clock(std::in_place);
        const DWORD dwStart = GetTickCount();
        ASSERT_TRUE(socket.Connect(peer().live_url().c_str()));
        LiveWait("connections", 1);
        // The one successful connection must come no earlier than the retry delay after Connect. A
        // retry that skipped the wait fails here.
        EXPECT_GE(GetTickCount() - dwStart, XWebSocket::RetryDelayMs);
        EXPECT_TRUE(log.WaitForLine("-- WebSocket connected "));
        int nEvents = 0;
        // Counts exact matches, so an event logged twice gives 2 and fails the check below.
        for (const std::string& line : log.lines())
            nEvents += line == c.event;
        EXPECT_EQ(nEvents, 1);
        // The bad-accept case has no set detail text, so only a nonempty following line is asked
        // for.
        if (c.detail != nullptr)
            EXPECT_EQ(log.LineAfter(c.event), c.detail);
        else
            EXPECT_NE(log.LineAfter(c.event), "");
        // Reset before Disconnect, so the close does not run under the virtual clock.
        clock.reset();
        EXPECT_TRUE(socket.Disconnect());
    }
}

TEST_F(XWebSocketTest, APlainAddressIsRefusedBeforeAnyConnection)
{
    Listener listener;
    const std::string url = "ws://127.0.0.1:" + std::to_string(listener.port());
    XWebSocket socket;
    // Connect still returns true; the refusal shows only in the log, so the test waits for its
    // line.
    ASSERT_TRUE(socket.Connect(url.c_str()));
    ASSERT_TRUE(m_log.WaitForLine("TLS required"));
    EXPECT_EQ(m_log.LineAfter("-- Connect failed: " + url), "TLS required");
    // Checked after the log line, so the refusal has already happened when the backlog is polled.
    EXPECT_FALSE(listener.HasPendingConnection());
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(socket.Disconnect());
    // The service abort is the last line, so nothing but the shutdown was logged after the
    // refusal.
    EXPECT_EQ(m_log.lines().back(), "-- WebSocket-Service abortet");
}

// The first ping comes as soon as the connection is idle. The next one comes only once the full
// PingIntervalMs has passed: one millisecond short gives no second ping, and the last millisecond
// does.
TEST_F(XWebSocketTest, PingsAtTheFirstIdleMomentAndThenEveryMinute)
{
    XWebSocket socket;
    std::optional<VirtualClockAt> clock(std::in_place);
    ASSERT_TRUE(socket.Connect(peer().live_url().c_str()));
    EXPECT_EQ(ReplyTexts(LiveWait("pings", 1), "pings"), (std::vector<std::string>{"1"}));

    // One millisecond short of the interval: the count must still be 1 when the text arrives.
    platform::base::advance_virtual_clock(XWebSocket::PingIntervalMs - 1);
    // The peer sees a ping sent before this text before the text.
    ASSERT_TRUE(socket.Send("vorher"));
    // The peer has received the text, and its ping count is still 1, so no ping was sent in that
    // interval.
    EXPECT_EQ(ReplyTexts(LiveWait("received", 1), "pings"), (std::vector<std::string>{"1"}));

    // This millisecond completes the interval, so the second ping is due.
    platform::base::advance_virtual_clock(1);
    EXPECT_EQ(ReplyTexts(LiveWait("pings", 2), "pings"), (std::vector<std::string>{"1", "2"}));
    clock.reset();
    EXPECT_TRUE(socket.Disconnect());
}

// A server ping with a payload is answered while connected, and Disconnect sends a close frame
// with code 1000.
TEST_F(XWebSocketTest, AnswersServerPingsAndClosesWithCode1000)
{
    XWebSocket socket;
    ASSERT_TRUE(socket.Connect(peer().live_url().c_str()));
    LiveWait("connections", 1);
    // Waits for the client's own connected state, not only the peer's count, before the peer
    // pings.
    ASSERT_TRUE(live_socket_fixture::WaitUntil([&] { return socket.IsConnected() != FALSE; }));
    EXPECT_EQ(test_support::ReplyNumber(peer().Command("live_ping", "{\"payload\":\"hallo\"}"), "answered"), 1);

    EXPECT_TRUE(socket.Disconnect());
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(test_support::ReplyField(LiveWait("close_codes", 1), "close_codes"), "[1000]");
    // The peer resets its end right after its close frame, which may reach the client first: the
    // close itself is proven by the code the peer received, so what the client read of the answer
    // is left out.
    std::vector<std::string> events;
    // Keeps only event lines starting with "-- ". It drops the send failure the peer's reset may
    // cause and trims the connected line to its fixed start.
    for (const std::string& line : m_log.lines())
        if (line.rfind("-- ", 0) == 0 && line != "-- SendClose failed")
            events.push_back(line.rfind("-- WebSocket connected ", 0) == 0 ? "-- WebSocket connected" : line);
    EXPECT_EQ(events, (std::vector<std::string>{"-- WebSocket-Service startet", "-- WebSocket connected",
                                                "-- WebSocket closed", "-- WebSocket-Service stopped"}));
}

// The peer ignores one close. Disconnect must give up after CloseWaitMs instead of waiting on, and
// must still have sent code 1000.
TEST_F(XWebSocketTest, AnUnansweredCloseIsGivenUpAfterThreeSeconds)
{
    Command("fault", "{\"route\":\"live\",\"kind\":\"ignore_close\",\"count\":1}");
    XWebSocket socket;
    ASSERT_TRUE(socket.Connect(peer().live_url().c_str()));
    // The first ping shows that the connection is up before the close is sent.
    LiveWait("pings", 1);
    const DWORD dwStart = GetTickCount();
    EXPECT_TRUE(socket.Disconnect());
    EXPECT_GE(GetTickCount() - dwStart, static_cast<DWORD>(XWebSocket::CloseWaitMs));
    EXPECT_EQ(test_support::ReplyField(LiveWait("close_codes", 1), "close_codes"), "[1000]");
    // The give-up message is followed directly by the closed line.
    EXPECT_EQ(m_log.LineAfter("-- no data available, closing aborted"), "-- WebSocket closed");
}

// The values of token and password keys are logged as **** at any depth, even when a value holds
// escaped quotes and backslashes. The peer still receives the text unchanged.
TEST_F(XWebSocketTest, TheLogShowsTokensAndPasswordsOnlyMasked)
{
    XWebSocket socket;
    ASSERT_TRUE(socket.Connect(peer().live_url().c_str()));
    const std::string text = R"({"op":"subscribe","token":"geheim-7","inner":{"password":"p\"w\\x"},"list":[{"token":"t2"}]})";
    ASSERT_TRUE(socket.Send(text.c_str()));
    EXPECT_EQ(ReplyTexts(LiveWait("received", 1), "received"), (std::vector<std::string>{text}));
    EXPECT_TRUE(socket.Disconnect());
    const std::string log = m_log.text();
    EXPECT_NE(log.find(R"(<< {"op":"subscribe","token":"****","inner":{"password":"****"},"list":[{"token":"****"}]})"),
              std::string::npos)
        << log;
    // Neither any secret nor the escaped start of the password may appear anywhere in the log.
    for (const char* secret : {"geheim-7", "p\\\"w", "t2"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// While paused, received texts are dropped without a log line. After unpausing, texts are logged
// with ">>" again.
TEST_F(XWebSocketTest, APausedSocketDropsWhatItReceivesWithoutATrace)
{
    XWebSocket socket;
    ASSERT_TRUE(socket.Connect(peer().live_url().c_str()));
    LiveWait("connections", 1);
    socket.SetPaused(TRUE);
    EXPECT_TRUE(socket.IsPaused());
    Command("live_send", "{\"text\":\"waehrend der Pause\"}");
    // The server's ping follows the text, so the text has been read once the ping is answered.
    EXPECT_EQ(test_support::ReplyNumber(peer().Command("live_ping", "{\"payload\":\"p\"}"), "answered"), 1);
    socket.SetPaused(FALSE);
    Command("live_send", "{\"text\":\"danach\"}");
    EXPECT_TRUE(m_log.WaitForLine(">> danach"));
    EXPECT_TRUE(socket.Disconnect());
    // Only the dropped text contains "Pause", so its absence shows nothing was written for that
    // text.
    EXPECT_EQ(m_log.text().find("Pause"), std::string::npos);
}

// The probe tool runs in a folder whose log holds a line from an earlier run. Its first line must
// start the file afresh instead of appending.
TEST(XWebSocketLogTest, TheFirstLineOfAProcessStartsTheLogAfresh)
{
    test_support::TempDir folder;
    folder.write("ws-log.txt", "-- from an earlier run\n");
    const test_support::ToolResult result = test_support::run_tool({WS_LOG_PROBE, folder.path()});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::string log = folder.read("ws-log.txt");
    // rfind at position 0 checks that the file begins with the start line.
    EXPECT_EQ(log.rfind("-- WebSocket-Service startet\n", 0), 0u) << log;
    EXPECT_EQ(log.find("earlier run"), std::string::npos) << log;
}

} // namespace x_web_socket_test
} // namespace
