/*
 * Checks MyHttp against the shared test peer. It covers how Connect splits a URL into host and
 * path, that SendJson sends exactly the given request and keeps every byte of the reply, and which
 * failStep, winError and status a failed request leaves. It also checks when a connection is
 * reused and what the trace writes. The fixture points the CA file and timeouts at the peer
 * through scoped online entries. The peer records requests, injects faults and serves plain,
 * drive, live and certificate-failure ports.
 */
#include "framework/online/my_http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/program_folders.h"
#include "framework/online/online_settings.h"
#include "tests/framework/online/scoped_log_file.h"
#include "tests/framework/online/scoped_online_entry.h"
#include "tests/support/base64.h"
#include "tests/support/online_peer.h"

namespace {
namespace my_http_test {

using test_support::ReplyElements;
using test_support::ReplyField;
using test_support::ReplyNumber;
using test_support::ReplyOk;
using test_support::Base64;
using test_support::ReplyText;
using test_support::ReplyTexts;

/// Switches the trace on and removes its file, giving back the switch and any file it found.
class ScopedTrace {
public:
    ScopedTrace() { MyHttp::traceEnabled = true; }
    ~ScopedTrace() { MyHttp::traceEnabled = m_bWasEnabled; }
    std::string text() const { return m_file.text(); }

private:
    // Declared before m_file and initialized before the constructor body runs, so it captures the
    // switch as found; the destructor restores that value instead of switching off.
    bool m_bWasEnabled = MyHttp::traceEnabled;
    ScopedLogFile m_file {static_cast<const char*>(ProgramFolderFile("logfile.txt"))};
};

class MyHttpTest : public test_support::OnlinePeerTestBase {
protected:
    void SetUp() override
    {
        OnlinePeerTestBase::SetUp();
        m_app.SetRegistryKey("MyHttpTest");
        m_pCaFile.emplace(OnlineSetting::TrustedCaFile, peer().ca_file());
        m_pConnectTimeout.emplace(OnlineSetting::ConnectTimeoutMs, "5000");
        m_pReceiveTimeout.emplace(OnlineSetting::ReceiveTimeoutMs, "2000");
    }
    // Gives the entries back in the reverse order of SetUp.
    void TearDown() override
    {
        m_pReceiveTimeout.reset();
        m_pConnectTimeout.reset();
        m_pCaFile.reset();
    }

    static std::string Url(int port, const char* path = "/d/42/health", const char* scheme = "https://")
    {
        return scheme + std::string("127.0.0.1:") + std::to_string(port) + path;
    }
    void Fault(const std::string& arguments) { ASSERT_TRUE(ReplyOk(peer().Command("fault", arguments))); }
    std::vector<std::string> Requests() { return ReplyElements(peer().Command("requests", "{}"), "requests"); }

    CWinApp m_app {"scrivlo"};
    std::optional<ScopedOnlineEntry> m_pCaFile;
    std::optional<ScopedOnlineEntry> m_pConnectTimeout;
    std::optional<ScopedOnlineEntry> m_pReceiveTimeout;
};

TEST_F(MyHttpTest, TakesHostAndPathFromTheUrlAndTheSchemeFromOpen)
{
    struct Case {
        const char* url;
        const char* host;
        const char* path;
    };
    const Case cases[] = {
        {"https://h:8443/a/b.php", "h", "a/b.php"},
        {"h", "h", ""},
        {"https://h/", "h", ""},
        {"http://https://h/x/http://y", "h", "x/y"},
    };
    MyHttp http;
    EXPECT_FALSE(http.Connect("h")) << "no session yet";
    ASSERT_TRUE(http.Open(TRUE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_TRUE(http.Connect(c.url));
        EXPECT_STREQ(http.host, c.host);
        EXPECT_STREQ(http.path, c.path);
    }

    // The scheme in the URL is only removed: the session decides TLS, and the peer's ports show it.
    struct Reach {
        BOOL bSecure;
        std::string url;
        const char* service;
    };
    const Reach reaches[] = {
        {FALSE, Url(peer().plain_port(), "/d/42/health", "https://"), "plain"},
        {TRUE, Url(peer().drive_port(), "/d/42/health", "http://"), "drive"},
    };
    for (const Reach& r : reaches) {
        SCOPED_TRACE(r.url);
        ASSERT_TRUE(ReplyOk(peer().Command("requests_clear")));
        // Both requests reach the peer without a token, so 401 and a false result are expected.
        // The recorded service names the port that answered.
        ASSERT_TRUE(http.Open(r.bSecure));
        EXPECT_FALSE(http.SendJson(r.url.c_str(), "", "GET", ""));
        EXPECT_EQ(http.status, 401u) << "no token";
        const std::vector<std::string> requests = Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(ReplyField(requests[0], "service"), std::string("\"") + r.service + "\"");
    }
}

TEST_F(MyHttpTest, SendsExactlyTheLinesAndBytesItIsGiven)
{
    ASSERT_TRUE(ReplyOk(peer().Command("token_add", R"({"token":"tok-1"})")));
    ASSERT_TRUE(ReplyOk(peer().Command("table_set", R"({"table":"kunden","rows":[]})")));
    const std::string body = R"([{"id":"7","name":"Grüße \"a\\b\""}])";
    MyHttp http;
    ASSERT_TRUE(http.Open(TRUE));
    const std::string url = Url(peer().drive_port(), "/d/42/items/kunden");
    // The extra header text is sent as given, with its CRLF ending the line.
    EXPECT_TRUE(http.SendJson(url.c_str(), body.c_str(), "PUT", "apikey:tok-1\r\n"));
    EXPECT_EQ(http.status, 200u);
    EXPECT_EQ(http.failStep, 0);
    EXPECT_NE(std::string(http.GetResponse()).find("\"id\""), std::string::npos) << http.GetResponse();

    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(ReplyText(requests[0], "line"), "PUT /d/42/items/kunden HTTP/1.1");
    // These are the header lines in the order they are sent. Content-Length counts body bytes,
    // which include the UTF-8 bytes of the non-ASCII name.
    const std::vector<std::string> expected = {
        "Host: 127.0.0.1:" + std::to_string(peer().drive_port()),
        "User-Agent: QelHttp/100",
        "Content-type: application/json",
        "apikey:tok-1",
        "Pragma: no-cache",
        "Cache-Control: no-cache",
        "Content-Length: " + std::to_string(body.size()),
    };
    EXPECT_EQ(ReplyTexts(requests[0], "headers"), expected);
    EXPECT_EQ(ReplyText(requests[0], "body64"), Base64(body));
}

TEST_F(MyHttpTest, KeepsEveryByteOfTheReply)
{
    // The thirteen bytes include two embedded zeros, and comparing by the reply CString's length
    // shows none are cut off.
    const std::string bytes("{\"a\":1}\0rest\0", 13);
    Fault(R"({"route":"*","kind":"reply","body64":")" + Base64(bytes) + "\"}");
    MyHttp http;
    ASSERT_TRUE(http.Open(TRUE));
    EXPECT_TRUE(http.SendJson(Url(peer().drive_port()).c_str(), "", "GET", ""));
    const CString strReply = http.GetResponse();
    EXPECT_EQ(std::string(strReply.GetString(), size_t(strReply.GetLength())), bytes);
}

TEST_F(MyHttpTest, RecordsTheStepAndErrorOfAFailedRequest)
{
    struct Case {
        const char* name;
        const char* fault; // peer command "fault", "down" for the drive's port, or none
        int port;
        int failStep;
        DWORD winError;
        DWORD status;
    };
    // Refused connections and every certificate failure stop at step 6, and a delayed or malformed
    // answer at step 8. A reset during the body stops at step 10. An error status records no
    // failure step, leaves winError 0 and keeps the body.
    const Case cases[] = {
        {"refused port", "down", peer().drive_port(), 6, ERROR_WINHTTP_CANNOT_CONNECT, 0},
        {"no answer in time", R"({"route":"*","kind":"delay","ms":5000})", peer().drive_port(), 8,
         ERROR_WINHTTP_TIMEOUT, 0},
        {"no status line", R"({"route":"*","kind":"raw","body64":"eyJ0b2tlbiI6IngifQ=="})", peer().drive_port(), 8,
         ERROR_WINHTTP_CONNECTION_ERROR, 0},
        {"reset in the body", R"({"route":"*","kind":"rst"})", peer().drive_port(), 10,
         ERROR_WINHTTP_CONNECTION_ERROR, 0},
        {"unknown CA", nullptr, peer().unknown_ca_port(), 6, ERROR_WINHTTP_SECURE_FAILURE, 0},
        {"another host's certificate", nullptr, peer().wrong_host_port(), 6, ERROR_WINHTTP_SECURE_FAILURE, 0},
        {"expired certificate", nullptr, peer().expired_port(), 6, ERROR_WINHTTP_SECURE_FAILURE, 0},
        {"HTTPS to a plain port", nullptr, peer().plain_port(), 6, ERROR_WINHTTP_SECURE_FAILURE, 0},
        {"an error status keeps the step", R"({"route":"*","kind":"status","status":500,"error":"boom"})",
         peer().drive_port(), 0, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer().Reset());
        if (c.fault != nullptr && std::string(c.fault) == "down")
            ASSERT_TRUE(ReplyOk(peer().Command("down", R"({"service":"drive"})")));
        else if (c.fault != nullptr)
            Fault(c.fault);
        MyHttp http;
        ASSERT_TRUE(http.Open(TRUE));
        EXPECT_FALSE(http.SendJson(Url(c.port).c_str(), "", "GET", ""));
        EXPECT_EQ(http.failStep, c.failStep);
        EXPECT_EQ(http.winError, c.winError);
        EXPECT_EQ(http.status, c.status);
        if (c.fault == nullptr) {
            EXPECT_TRUE(Requests().empty()) << "a refused certificate lets no request through";
        }
        if (c.status != 0) {
            EXPECT_STREQ(http.GetResponse(), R"({"error": "boom"})");
        }
    }

    // Without Open, SendRequest fails at step 2 with no system error and empties the reply it is
    // given.
    MyHttp http;
    CString strReply("stale");
    EXPECT_FALSE(http.SendRequest("", &strReply));
    EXPECT_EQ(http.failStep, 2);
    EXPECT_EQ(http.winError, 0u);
    EXPECT_TRUE(strReply.IsEmpty());
}

TEST_F(MyHttpTest, KeepsAConnectionOnlyWithKeepAliveForTheSameHostAndPort)
{
    const std::string drive = Url(peer().drive_port());
    const std::string live = Url(peer().live_port());
    struct Case {
        const char* name;
        BOOL bKeepAlive;
        std::vector<std::string> urls;
        std::vector<bool> sameAsBefore; // per drive request after the first
    };
    const Case cases[] = {
        {"without keep-alive", FALSE, {drive, drive}, {false}},
        {"keep-alive", TRUE, {drive, drive}, {true}},
        {"another port in between", TRUE, {drive, live, drive}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer().Reset());
        MyHttp http;
        http.keepAlive = c.bKeepAlive;
        ASSERT_TRUE(http.Open(TRUE));
        // The results are ignored: only which connection each drive request came over matters
        // here.
        for (const std::string& url : c.urls)
            http.SendJson(url.c_str(), "", "GET", "");
        // Only the drive records requests: the live port's answer never went to the drive.
        const std::vector<std::string> requests = Requests();
        // Live requests are not recorded, so the count is the drive requests, one more than the
        // comparisons.
        ASSERT_EQ(requests.size(), c.sameAsBefore.size() + 1);
        for (size_t i = 1; i < requests.size(); ++i)
            EXPECT_EQ(ReplyNumber(requests[i], "port") == ReplyNumber(requests[i - 1], "port"), c.sameAsBefore[i - 1]);
    }
}

TEST_F(MyHttpTest, TracesOnlyWhileSwitchedOnAndHidesTheApiKey)
{
    MyHttp http;
    ASSERT_TRUE(http.Open(TRUE));
    const std::string url = Url(peer().drive_port());
    {
        ScopedTrace trace;
        http.SendJson(url.c_str(), "", "GET", "apikey:very-secret\r\n");
        const std::string text = trace.text();
        // The key's value is masked in the trace, and the status line is followed by an empty
        // line.
        EXPECT_NE(text.find("apikey:****"), std::string::npos) << text;
        EXPECT_EQ(text.find("very-secret"), std::string::npos) << text;
        EXPECT_NE(text.find("Statuscode: 401\n\n"), std::string::npos) << text;
        // Switching off inside the scope shows the second request adds nothing; leaving the scope
        // then restores the switch as it was before.
        MyHttp::traceEnabled = false;
        http.SendJson(url.c_str(), "", "GET", "apikey:other-secret\r\n");
        EXPECT_EQ(trace.text(), text);
    }
}

} // namespace my_http_test
} // namespace
