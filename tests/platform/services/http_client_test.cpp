/*
 * Tests HttpClient against a local peer that records each request it receives and misbehaves on
 * command ("fault", "down", "requests"). Each test builds requests with Get, performs them with
 * the fixture's one client, and then asks the peer what arrived. The client is kept for the whole
 * test, so connection state carries from one perform to the next, which the reuse test depends on.
 */
#include "platform/services/http_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/base64.h"
#include "tests/support/online_peer.h"

namespace {

using platform::services::HttpClient;
using platform::services::HttpFailure;
using platform::services::HttpRequest;
using platform::services::HttpResponse;
using test_support::Base64;
using test_support::OnlinePeer;
using test_support::ReplyElements;
using test_support::ReplyField;
using test_support::ReplyNumber;
using test_support::ReplyText;
using test_support::ReplyTexts;

// Long enough for a loaded machine, short against the peer's delays.
constexpr DWORD ConnectTimeoutMs = 5000;
// The "no answer in time" case delays its reply by 5000 ms, beyond these 2000 ms, so it must end
// as a Timeout.
constexpr DWORD ReceiveTimeoutMs = 2000;

class HttpClientTest : public test_support::OnlinePeerTestBase {
protected:
    HttpRequest Get(int port, const std::string& path, const char* scheme = "https") const
    {
        HttpRequest request;
        request.url = std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
        request.ca_file = peer().ca_file();
        request.connect_timeout_ms = ConnectTimeoutMs;
        request.receive_timeout_ms = ReceiveTimeoutMs;
        return request;
    }

    // A failed ASSERT here returns only from this helper, not from the calling test.
    void Fault(const std::string& arguments) { ASSERT_TRUE(test_support::ReplyOk(peer().Command("fault", arguments))); }

    // Each element is one recorded request, read with ReplyText, ReplyTexts or ReplyNumber; an
    // empty list shows that nothing reached HTTP.
    std::vector<std::string> Requests() { return ReplyElements(peer().Command("requests", "{}"), "requests"); }

    // Shared by all performs of one test, so a later request may reuse an earlier one's
    // connection.
    HttpClient m_client;
};

TEST_F(HttpClientTest, SendsTheRequestAsGivenAndNothingOfItsOwnBeyondHostAndLength)
{
    // Beyond a megabyte libcurl would ask "Expect: 100-continue" by itself; the body carries zero
    // bytes and bytes that are no UTF-8.
    std::string body(1100000, 'x');
    // The explicit length 6 keeps the embedded zero byte, which the const char* constructor would
    // stop at.
    body.replace(0, 6, std::string("a\0b\xff\r\n", 6));
    HttpRequest request = Get(peer().drive_port(), "/d/42/items/kunden?q=%7B%7D");
    request.verb = "PUT";
    // Odd spelling and spacing ("Content-type", "apikey:secret-token") must arrive unchanged and
    // in this order, between User-Agent and Content-Length.
    request.headers = {"Content-type: application/json", "apikey:secret-token", "X-Second: 2"};
    request.body = body;
    request.user_agent = "Agent/1";

    const HttpResponse response = m_client.perform(request);

    EXPECT_EQ(response.failure, HttpFailure::None) << response.error;
    EXPECT_EQ(response.status, 401u); // no valid token: the answer is what counts here
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(ReplyText(requests[0], "line"), "PUT /d/42/items/kunden?q=%7B%7D HTTP/1.1");
    const std::vector<std::string> expected = {
        "Host: 127.0.0.1:" + std::to_string(peer().drive_port()),
        "User-Agent: Agent/1",
        "Content-type: application/json",
        "apikey:secret-token",
        "X-Second: 2",
        "Content-Length: 1100000",
    };
    EXPECT_EQ(ReplyTexts(requests[0], "headers"), expected);
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing two strings of over a
    // megabyte.
    EXPECT_TRUE(ReplyText(requests[0], "body64") == Base64(body)) << "the body's bytes changed";
}

TEST_F(HttpClientTest, KeepsEveryByteOfTheReplyAndHandsItToASinkChunkByChunk)
{
    // 11 bytes of JSON with a zero inside, a zero, then "tail": 16 bytes, which only the explicit
    // length keeps.
    const std::string bytes("{\"a\":\"x\0y\"}\0tail", 16);
    for (const bool bSink : {false, true}) {
        SCOPED_TRACE(bSink ? "sink" : "body");
        // The fault is set on every pass, so both modes get the same reply on any route.
        Fault(R"({"route":"*","kind":"reply","body64":")" + Base64(bytes) + "\"}");
        std::string taken;
        const platform::services::HttpSink sink = [&taken](std::string_view chunk) {
            taken.append(chunk);
            return true;
        };
        // An empty HttpSink means the body is collected in response.body; with the sink it stays
        // empty, as the last check requires.
        const HttpResponse response =
            m_client.perform(Get(peer().drive_port(), "/any"), bSink ? sink : platform::services::HttpSink());
        EXPECT_EQ(response.failure, HttpFailure::None) << response.error;
        EXPECT_EQ(response.status, 200u);
        EXPECT_EQ(bSink ? taken : response.body, bytes);
        EXPECT_EQ(response.body.empty(), bSink);
    }
}

TEST_F(HttpClientTest, StopsWhenTheSinkRefusesOrTheAbortFlagIsSet)
{
    // The sink refuses its first chunk, which must end the transfer as Aborted.
    const HttpResponse refused =
        m_client.perform(Get(peer().drive_port(), "/any"), [](std::string_view) { return false; });
    EXPECT_EQ(refused.failure, HttpFailure::Aborted);

    // The peer would answer after 30 s; the flag is looked at within 100 ms.
    Fault(R"({"route":"*","kind":"delay","ms":30000})");
    const std::atomic<bool> abort {true};
    HttpRequest request = Get(peer().drive_port(), "/any");
    // Raised so that the receive timeout cannot be what ends the request; only the flag, already
    // true before perform, may end it.
    request.receive_timeout_ms = 60000;
    const HttpResponse aborted = m_client.perform(request, {}, &abort);
    EXPECT_EQ(aborted.failure, HttpFailure::Aborted);
    EXPECT_EQ(aborted.status, 0u);
}

TEST_F(HttpClientTest, NamesWhereARequestFailed)
{
    struct Case {
        const char* name;
        const char* fault;   // peer command "fault", or "down" for the drive's port
        HttpFailure failure;
        std::optional<DWORD> status; // none: a reset may overtake the head on its way
    };
    // A 500 or a 302 is a complete answer, not a failure, and the 302 must come back as it is, not
    // followed.
    const Case cases[] = {
        {"refused port", "down", HttpFailure::Connect, 0},
        {"no answer in time", R"({"route":"*","kind":"delay","ms":5000})", HttpFailure::Timeout, 0},
        {"reset before any answer", R"({"route":"*","kind":"close"})", HttpFailure::Read, 0},
        {"no status line", R"({"route":"*","kind":"raw","body64":"eyJ0b2tlbiI6IngifQ=="})", HttpFailure::Receive, 0},
        {"reset in the body", R"({"route":"*","kind":"rst"})", HttpFailure::Read, std::nullopt},
        {"an error status is an answer", R"({"route":"*","kind":"status","status":500,"error":"x"})",
         HttpFailure::None, 500},
        {"a redirect is not followed", R"({"route":"*","kind":"redirect"})", HttpFailure::None, 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes before each case's fault, so every case runs against its own fault only.
        ASSERT_TRUE(peer().Reset());
        if (std::string(c.fault) == "down")
            ASSERT_TRUE(test_support::ReplyOk(peer().Command("down", R"({"service":"drive"})")));
        else
            Fault(c.fault);
        const HttpResponse response = m_client.perform(Get(peer().drive_port(), "/d/42/health"));
        EXPECT_EQ(response.failure, c.failure) << response.error;
        if (c.status) {
            EXPECT_EQ(response.status, *c.status);
        }
        // curl_code is nonzero exactly when the request failed; an error status is a transfer that
        // succeeded.
        EXPECT_EQ(response.curl_code != 0, c.failure != HttpFailure::None);
        // At most one request, and none when the connection was refused or ended before the head.
        EXPECT_LE(Requests().size(), 1u);
    }
}

TEST_F(HttpClientTest, RefusesEveryDoubtfulCertificateBeforeSendingAnything)
{
    struct Case {
        const char* name;
        int port;
    };
    const Case cases[] = {
        {"unknown CA", peer().unknown_ca_port()},
        {"another host's name", peer().wrong_host_port()},
        {"expired", peer().expired_port()},
        {"no TLS on the port", peer().plain_port()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = m_client.perform(Get(c.port, "/d/42/health"));
        EXPECT_EQ(response.failure, HttpFailure::Tls) << response.error;
        EXPECT_EQ(response.status, 0u);
    }
    // None of the four ports recorded a request: each refusal comes during the handshake, before
    // any HTTP bytes.
    EXPECT_TRUE(Requests().empty());

    // Without the test CA the system's store does not know the peer either.
    HttpRequest request = Get(peer().drive_port(), "/d/42/health");
    request.ca_file.clear();
    EXPECT_EQ(m_client.perform(request).failure, HttpFailure::Tls);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(HttpClientTest, KeepsOneConnectionForTheSameSchemeHostAndPort)
{
    const std::string paths[] = {"/first", "/second"};
    for (const std::string& path : paths)
        EXPECT_EQ(m_client.perform(Get(peer().drive_port(), path)).failure, HttpFailure::None);
    // Another scheme and port cannot share the drive connection.
    const HttpResponse plain = m_client.perform(Get(peer().plain_port(), "/third", "http"));
    EXPECT_FALSE(plain.reused_connection);
    const HttpResponse back = m_client.perform(Get(peer().drive_port(), "/fourth"));
    // The client keeps one connection only, so the plain request dropped the drive connection and
    // this one starts anew.
    EXPECT_FALSE(back.reused_connection);
    const HttpResponse again = m_client.perform(Get(peer().drive_port(), "/fifth"));
    EXPECT_TRUE(again.reused_connection);
    m_client.close_connection();
    EXPECT_FALSE(m_client.perform(Get(peer().drive_port(), "/sixth")).reused_connection);

    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 6u);
    // Equal "port" values are taken as the same connection: requests 1 and 2 share one, request 4
    // opens a new one, 5 reuses it, and 6 follows close_connection.
    std::vector<long long> ports;
    for (const std::string& request : requests)
        ports.push_back(ReplyNumber(request, "port"));
    EXPECT_EQ(ports[0], ports[1]);
    EXPECT_EQ(ReplyField(requests[2], "service"), "\"plain\"");
    EXPECT_NE(ports[3], ports[1]);
    EXPECT_EQ(ports[4], ports[3]);
    EXPECT_NE(ports[5], ports[4]);
}

} // namespace
