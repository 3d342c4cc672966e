/*
 * Checks XLiveSocket against the test peer set up by LiveSocketTest. It covers subscribing with
 * the login token after each handshake, including the one after a dropped connection, and leaving
 * the socket unsubscribed when the token is empty or refused. It also checks that changes from
 * other clients on this drive are posted to the main window once each. RecordingLiveSocket wraps
 * OnConnected to note IsSubscribed before the base class handles the handshake. Subscriptions
 * reduces the peer's live state to comparable "token accepted/refused" texts. The socket works on
 * its own, so results are polled with WaitUntil or LiveWait rather than read at once.
 */
#include "framework/online/x_live_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tests/framework/online/live_socket_fixture.h"
#include "tests/framework/ui/frame_request_wnd.h"

namespace {
namespace x_live_socket_test {

using live_socket_fixture::LiveSocketTest;
using live_socket_fixture::WaitUntil;
using test_support::JsonQuote;
using test_support::ReplyElements;
using test_support::ReplyField;
using test_support::ReplyText;
using test_support::ReplyTexts;

// The client id every socket here is made with; a pushed change whose "from" equals it counts as
// the socket's own and is not posted.
constexpr char OwnClientId[] = "TESTHOST.4711";
// The drive the sockets connect to; a push for channel 43 is ignored, while one whose channel_text
// is "42" is posted.
constexpr int DriveId = 42;

/// A live socket that notes, at every handshake, whether it still counted itself subscribed.
class RecordingLiveSocket : public XLiveSocket {
public:
    RecordingLiveSocket() : XLiveSocket(OwnClientId) {}
    // Stops notifications while m_mutex and the vector still exist, since OnConnected below uses
    // both.
    ~RecordingLiveSocket() override { StopNotifications(); }

    // Hands back a copy taken under the lock, so the test can inspect it while the socket may
    // still be adding entries.
    std::vector<bool> SubscribedAtHandshakes()
    {
        const std::scoped_lock lock(m_mutex);
        return m_subscribedAtHandshakes;
    }

protected:
    void OnConnected() override
    {
        {
            const std::scoped_lock lock(m_mutex);
            // Noted before the base class runs, so the entry shows the state the socket carried
            // into the handshake, not the subscription the handshake starts.
            m_subscribedAtHandshakes.push_back(IsSubscribed() != FALSE);
        }
        // The base handling must still run; the tests expect a subscription to follow every
        // handshake.
        XLiveSocket::OnConnected();
    }

private:
    std::mutex m_mutex;
    std::vector<bool> m_subscribedAtHandshakes;
};

/// The peer's subscriptions as (token, accepted) texts.
std::vector<std::string> Subscriptions(const std::string& liveState)
{
    std::vector<std::string> result;
    // Each element of the peer's "subscriptions" array becomes one text, e.g. token "abc" with
    // accepted true gives "abc accepted"; any "accepted" other than "true" reads as refused.
    for (const std::string& entry : ReplyElements(liveState, "subscriptions"))
        result.push_back(ReplyText(entry, "token") + (ReplyField(entry, "accepted") == "true" ? " accepted" : " refused"));
    return result;
}

using XLiveSocketTest = LiveSocketTest;

TEST_F(XLiveSocketTest, SubscribesWithTheLoginTokenAfterEveryHandshake)
{
    // A token registered with the peer, so the peer will accept a subscription made with it.
    const std::string token = ReplyText(peer().Command("token_add", "{}"), "token");
    ASSERT_FALSE(token.empty());
    RecordingLiveSocket socket;
    ASSERT_TRUE(socket.Connect(DriveId, token.c_str()));
    // Exactly one subscription on the peer, made with the token and accepted, after the first
    // handshake.
    EXPECT_EQ(Subscriptions(LiveWait("subscriptions", 1)), (std::vector<std::string>{token + " accepted"}));
    // The socket learns of the acceptance after the peer has answered, so its flag is polled.
    EXPECT_TRUE(WaitUntil([&] { return socket.IsSubscribed() != FALSE; }));

    {
        // A lost connection is opened again at once, without the wait that follows a failure.
        test_support::VirtualClockAt clock;
        // Under the virtual clock the tick count moves only when a test advances it, so an
        // unchanged count after the reconnect shows no wait was taken.
        const DWORD dwDropped = GetTickCount();
        Command("live_drop", "{}");
        EXPECT_EQ(Subscriptions(LiveWait("subscriptions", 2)),
                  (std::vector<std::string>{token + " accepted", token + " accepted"}));
        EXPECT_EQ(GetTickCount(), dwDropped);
    }
    EXPECT_TRUE(WaitUntil([&] { return socket.IsSubscribed() != FALSE; }));
    // false at both handshakes: the drop cleared the subscribed flag before the new connection,
    // and the flag is set again only by the peer's answer.
    EXPECT_EQ(socket.SubscribedAtHandshakes(), (std::vector<bool>{false, false}));

    // The peer withdraws the subscription, and the socket must notice this on its own and clear
    // its flag.
    Command("live_withdraw", "{}");
    EXPECT_TRUE(WaitUntil([&] { return socket.IsSubscribed() == FALSE; }));
    EXPECT_TRUE(socket.Disconnect());
    EXPECT_FALSE(socket.IsSubscribed());
    const std::string log = m_log.text();
    // The log shows the subscribe message with the token masked, and the token itself appears
    // nowhere in it.
    EXPECT_NE(log.find(R"(<< {"op":"subscribe","token":"****"})"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos) << log;
}

TEST_F(XLiveSocketTest, ATokenThatIsEmptyOrRefusedLeavesTheSocketUnsubscribed)
{
    struct Case {
        const char* token;
        std::vector<std::string> subscriptions;
    };
    // An empty token leads to no subscription at all, while a token the peer does not know is sent
    // and refused.
    const Case cases[] = {
        {"", {}},
        {"unbekannt", {"unbekannt refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // Resetting the peer keeps the previous case's subscriptions and pings out of this case's
        // live state.
        ASSERT_TRUE(peer().Reset());
        XLiveSocket socket(OwnClientId);
        // Connect succeeds even with an empty token; only the subscription is left out.
        ASSERT_TRUE(socket.Connect(DriveId, c.token));
        // The first ping follows whatever the handshake queued.
        EXPECT_EQ(Subscriptions(LiveWait("pings", 1)), c.subscriptions);
        EXPECT_FALSE(socket.IsSubscribed());
        EXPECT_TRUE(socket.Disconnect());
    }
}

TEST_F(XLiveSocketTest, PostsEachChangeOfItsChannelFromAnotherProcessOnce)
{
    // A real top window stands in as the app's main window, because live changes are posted to the
    // main window.
    CFrameRequestWnd main;
    ASSERT_TRUE(main.CreateTop());
    m_app.m_pMainWnd = &main;
    std::vector<std::string> posted;
    // Records the JSON text of each change the window receives, in order of arrival.
    main.m_onLiveMessage = [&](XJsonValue& value) { posted.push_back(static_cast<const char*>(value.ToJson())); };
    // Runs on every way out of the test, including a failed ASSERT, so the app is never left
    // pointing at a destroyed window.
    struct RestoreMain {
        CWinApp& app;
        CFrameRequestWnd& main;
        ~RestoreMain()
        {
            app.m_pMainWnd = nullptr;
            main.DestroyWindow();
        }
    } restore {m_app, main};

    const std::string token = ReplyText(peer().Command("token_add", "{}"), "token");
    XLiveSocket socket(OwnClientId);
    ASSERT_TRUE(socket.Connect(DriveId, token.c_str()));
    ASSERT_TRUE(WaitUntil([&] { return socket.IsSubscribed() != FALSE; }));

    // Only the changes marked "posted" reach the window, in this order; the peer adds "from".
    struct Push {
        const char* arguments;
        const char* posted;
    };
    // Posted nullptr means the change must not arrive. The first push comes from the socket's own
    // client id, and the second is for channel 43. The third is split by the peer into three
    // fragments and must arrive once, with its non-ASCII text intact. The fourth names its channel
    // as text. The posted form is the "data" object with "from" appended.
    const Push pushes[] = {
        {R"({"from":"TESTHOST.4711","data":{"class":"b10_kunden","op":"PUT","items":[{"id":1}]}})", nullptr},
        {R"({"channel":43,"from":"OTHER.1","data":{"class":"b10_kunden","op":"PUT","items":[{"id":2}]}})", nullptr},
        {R"({"from":"OTHER.1","data":{"class":"b10_kunden","op":"PUT","items":[{"id":3,"name":"Grüße"}]},"fragments":3})",
         R"({"class":"b10_kunden","op":"PUT","items":[{"id":3,"name":"Grüße"}],"from":"OTHER.1"})"},
        {R"({"channel_text":"42","from":"OTHER.2","data":{"class":"b10_option","op":"DELETE","ids":[]}})",
         R"({"class":"b10_option","op":"DELETE","ids":[],"from":"OTHER.2"})"},
    };
    std::vector<std::string> expected;
    for (const Push& push : pushes) {
        Command("live_push", push.arguments);
        if (push.posted != nullptr)
            expected.push_back(push.posted);
    }
    // Raw texts that are no JSON, or JSON without a change, must be dropped without a post;
    // nothing is expected for them.
    Command("live_send", "{\"text\":\"kein JSON\"}");
    Command("live_send", "{\"text\":\"{\\\"channelName\\\":42}\"}");
    // The last change marks the end: everything pushed before it has been handled by then.
    Command("live_push", R"({"from":"OTHER.3","data":{"class":"b10_kunden","op":"PUT","items":[]}})");
    expected.push_back(R"({"class":"b10_kunden","op":"PUT","items":[],"from":"OTHER.3"})");

    // Posts reach the window as messages, so this thread must pump them until at least as many
    // have arrived as are expected.
    EXPECT_TRUE(WaitUntil([&] {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
        return posted.size() >= expected.size();
    }));
    EXPECT_TRUE(socket.Disconnect());
    // The window holds the program's own form of the changes.
    for (std::string& text : expected) {
        XJsonValue change;
        ASSERT_TRUE(change.ParseUtf8(text.c_str()));
        text = static_cast<const char*>(change.ToJson());
    }
    EXPECT_EQ(posted, expected);
}

} // namespace x_live_socket_test
} // namespace
