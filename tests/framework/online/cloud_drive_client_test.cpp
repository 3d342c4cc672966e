/*
 * Tests CloudDriveClient against a local peer that serves HTTPS and plain HTTP, records every
 * request and injects faults on command. The fixture points the client's online settings at the
 * peer (trusted CA file, timeouts, drive API address) and opens the drive log. Each test logs in,
 * arranges table data, files or faults on the peer, and calls one client method. It then checks
 * the return value, the client's status fields, the requests the peer saw, any message box the
 * client opened, and the log. Box answers are scripted clicks queued before the call, and TearDown
 * requires the script to have run to its end. UrlEncode, SetFileModifiedTime and the cloud
 * resource strings of each language are tested too.
 */
#include "framework/online/cloud_drive_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/text_conversions.h"
#include "framework/online/cloud_drive_log.h"
#include "framework/online/online_settings.h"
#include "framework/ui/new_frame.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"
#include "tests/framework/base/language_table_fixture.h"
#include "tests/framework/online/scoped_log_file.h"
#include "tests/framework/online/scoped_online_entry.h"
#include "tests/support/base64.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/online_peer.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"
#include "tests/support/virtual_clock_at.h"

namespace {
namespace cloud_drive_client_test {

using test_support::JsonQuote;
using test_support::ReplyElements;
using test_support::ReplyField;
using test_support::ReplyNumber;
using test_support::ReplyOk;
using test_support::ReplyText;
using test_support::ReplyTexts;
namespace script = platform::user::script;

// Reads the whole file as bytes. If the file cannot be opened, the stream yields nothing and the
// result is empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream file {path, std::ios::binary};
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// Sets the process's client id for the test and gives back the one it found.
class ScopedClientId {
public:
    // The old id is read in the initializer, before the new one is set, so the destructor can put
    // it back. With copying deleted, it is restored exactly once.
    explicit ScopedClientId(const char* pszId) : m_strOld(CloudDriveClient::GetClientId())
    {
        CloudDriveClient::SetClientId(pszId);
    }
    ~ScopedClientId() { CloudDriveClient::SetClientId(m_strOld); }
    ScopedClientId(const ScopedClientId&) = delete;
    ScopedClientId& operator=(const ScopedClientId&) = delete;

private:
    CString m_strOld;
};

/// A live channel that writes down what the client asks of it.
class RecordingLiveChannel : public CloudLiveChannel {
public:
    // Only a reference is kept, so the vector must outlive the channel. The tests declare it
    // before the client that owns the channel.
    explicit RecordingLiveChannel(std::vector<std::string>& calls) : m_calls(calls) {}
    void Connect(int nChannel, const CString& strToken) override
    {
        m_calls.push_back("connect " + std::to_string(nChannel) + " " + static_cast<const char*>(strToken));
    }
    void Disconnect() override { m_calls.emplace_back("disconnect"); }
    // Never reports live, so the client cannot take this channel as connected.
    bool IsLive() const override { return false; }

private:
    std::vector<std::string>& m_calls;
};

/// Scripts a capture of the next box and a click on its button with that caption; without a
/// caption the box is left to its countdown. When no box opens, the capture finds none.
void AnswerBox(uni_box_probe::BoxSeen& seen, const char* pszCaption)
{
    // The capture is queued first, so it runs even when no click follows. A box left alone then
    // runs its own countdown.
    uni_box_probe::CaptureWhenOpen(seen);
    if (pszCaption == nullptr)
        return;
    // The click is queued after the capture. It tries each known button id, skips ids with no
    // control, and clicks the centre of each button whose caption matches.
    script::then([pszCaption] {
        const HWND hBox = ::GetActiveWindow();
        for (UINT nId : uni_box_probe::kButtonIds) {
            CWnd* pButton = CWnd::FromHandle(::GetDlgItem(hBox, int(nId)));
            CString strCaption;
            if (pButton == nullptr)
                continue;
            pButton->GetWindowText(strCaption);
            if (strCaption != pszCaption)
                continue;
            RECT rc {};
            pButton->GetClientRect(&rc);
            script::click(pButton->m_hWnd, POINT {rc.right / 2, rc.bottom / 2});
        }
    });
}

class CloudDriveClientTest : public test_support::OnlinePeerTestBase {
protected:
    void SetUp() override
    {
        OnlinePeerTestBase::SetUp();
        // A registry key of its own keeps the settings written here apart from those of any other
        // program.
        m_app.SetRegistryKey("CloudDriveClientTest");
        // Each entry restores its setting when destroyed. The vector owns them, and TearDown
        // clears it after the log is closed.
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::TrustedCaFile, peer().ca_file()));
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::ConnectTimeoutMs, "5000"));
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::ReceiveTimeoutMs, "2000"));
        m_entries.emplace_back(std::make_unique<ScopedOnlineEntry>(OnlineSetting::DriveApiUrl, peer().drive_base_url()));
        // The log path is read after the settings are in place, and each test's log text starts
        // here.
        m_log.emplace(static_cast<const char*>(CloudDriveLogPath()));
    }
    void TearDown() override
    {
        // Fails the test when a queued box answer never ran, for example when a box expected by a
        // case never opened.
        EXPECT_TRUE(script::run_to_end());
        m_log.reset();
        m_entries.clear();
    }

    void Command(const std::string& name, const std::string& arguments = "{}")
    {
        ASSERT_TRUE(ReplyOk(peer().Command(name, arguments))) << name << " " << arguments;
    }
    std::vector<std::string> Requests() { return ReplyElements(peer().Command("requests", "{}"), "requests"); }
    std::vector<std::string> RequestLines() { return ReplyTexts(peer().Command("request_lines", "{}"), "lines"); }
    /// The client logged in as the peer's account, with the requests so far forgotten.
    void LogIn(CloudDriveClient& client)
    {
        ASSERT_TRUE(client.SetAccountAndLogin("test-user", "test-pass"));
        Command("requests_clear");
    }
    // The peer's account owns drive 42, so every drive request path starts with this prefix.
    std::string DrivePath(const char* pszRest) const { return "/d/42/" + std::string(pszRest); }

    CWinApp m_app {"scrivlo"};
    std::vector<std::unique_ptr<ScopedOnlineEntry>> m_entries;
    std::optional<ScopedLogFile> m_log;
};

TEST_F(CloudDriveClientTest, LoginSendsTheAccountOnlyToAnHttpsServiceAndTakesAnHttpsDrive)
{
    // A fixed client id makes the "from" field of the login body predictable.
    ScopedClientId clientId("PC1.17");
    // This login reply hands back a token but a drive address over plain HTTP, which the client
    // must refuse.
    const std::string plainDrive =
        "{\"route\":\"login\",\"kind\":\"reply\",\"body\":" +
        JsonQuote("{\"token\":\"tok\",\"drive\":{\"id\":42,\"url\":\"http://127.0.0.1:1/d/42/\"}}") + "}";
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        std::string apiUrl; ///< empty: the peer's HTTPS address
        std::string fault;
        size_t requests;
        int status;
        BOOL result;
    };
    // An empty user or password, or a service without TLS, sends no request at all. A wrong
    // password is asked twice and ends with 401. A 200 reply without a token, and a plain HTTP
    // drive, both end as 403 with nothing kept.
    const Case cases[] = {
        {"right account", "test-user", "test-pass", "", "", 1, 200, TRUE},
        {"no user", "", "test-pass", "", "", 0, 0, FALSE},
        {"no password", "test-user", "", "", "", 0, 0, FALSE},
        {"service without TLS", "test-user", "test-pass", "http://127.0.0.1:" + std::to_string(peer().plain_port()), "", 0,
         0, FALSE},
        {"wrong password, asked twice", "test-user", "nope", "", "", 2, 401, FALSE},
        {"200 without token", "test-user", "test-pass", "", "{\"route\":\"login\",\"kind\":\"no_token\"}", 1, 403, FALSE},
        {"drive without TLS", "test-user", "test-pass", "", plainDrive, 1, 403, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer().Reset());
        if (!c.fault.empty())
            Command("fault", c.fault);
        std::optional<ScopedOnlineEntry> api;
        if (!c.apiUrl.empty())
            api.emplace(OnlineSetting::DriveApiUrl, c.apiUrl);
        std::vector<std::string> liveCalls;
        CloudDriveClient client;
        client.SetLiveSocket(std::make_unique<RecordingLiveChannel>(liveCalls));
        // Preset offline, to show that every login attempt clears the flag, whether it succeeds or
        // fails.
        client.m_bOffline = TRUE;

        EXPECT_EQ(client.SetAccountAndLogin(c.user, c.password), c.result);
        EXPECT_EQ(client.m_nLastStatus, c.status);
        EXPECT_FALSE(client.m_bOffline);
        const std::vector<std::string> requests = Requests();
        EXPECT_EQ(requests.size(), c.requests);
        if (!c.result) {
            EXPECT_TRUE(client.m_strToken.IsEmpty());
            // After a failed login, the live channel has only been told to disconnect and never to
            // connect.
            EXPECT_EQ(std::count(liveCalls.begin(), liveCalls.end(), "disconnect"), long(liveCalls.size()));
            continue;
        }
        const std::vector<std::string> tokens = ReplyTexts(peer().Command("tokens", "{}"), "tokens");
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(std::string(client.m_strToken), tokens[0]);
        EXPECT_EQ(client.m_nDriveId, 42);
        EXPECT_EQ(std::string(client.m_strDriveUrl), peer().drive_base_url() + "/d/42/");
        // After a successful login, the last live call opens channel 42 with the token the peer
        // issued.
        EXPECT_EQ(liveCalls.back(), "connect 42 " + tokens[0]);
        const std::string body = ReplyText(requests[0], "body");
        EXPECT_EQ(ReplyText(body, "user"), "test-user");
        EXPECT_EQ(ReplyText(body, "from"), "PC1.17");
        // The login request itself carries no token header. Later requests carry the token as
        // "apikey".
        EXPECT_EQ(ReplyField(requests[0], "headers").find("apikey"), std::string::npos);
    }
    // At least one case, the plain HTTP drive, must have logged the refusal.
    EXPECT_NE(m_log->text().find("-- drive url refused"), std::string::npos);
}

TEST_F(CloudDriveClientTest, RequestStatusesRetryAskAndGiveUpAsTheUserAnswers)
{
    test_support::VirtualClockAt clock;
    // Records which desktop programs the client starts, so the upgrade case can be checked without
    // opening anything.
    test_support::FakeDesktopPrograms programs;
    struct Case {
        const char* name;
        std::string fault;      ///< "expire" first: every token so far expires
        const char* answer;     ///< the caption clicked; null: no click
        size_t requests;
        const char* boxText;    ///< in the box's markup; null: no box
        int status;
        BOOL result;
        BOOL offline;
        BOOL silent;
    };
    // Replies below 400 end the request at once, and 404 ends it without a box. A 500 opens a box
    // whose answer decides whether to retry, cancel or go offline. A closed connection is retried
    // once before the box appears. A timeout is retried at once and then reported as "no
    // connection". An expired token causes a new login and a retry with the new token. A silent
    // client never opens a box.
    const Case cases[] = {
        {"200", "", nullptr, 1, nullptr, 200, TRUE, FALSE, FALSE},
        // An answer below 400 ends the request whatever the box's answer.
        {"204 ends it", "{\"route\":\"health\",\"kind\":\"status\",\"status\":204,\"count\":-1}", "Wiederholen", 1,
         "Clouddrive Fehler 204", 204, FALSE, FALSE, FALSE},
        {"302 is not followed", "{\"route\":\"health\",\"kind\":\"redirect\",\"count\":-1}", "Wiederholen", 1,
         "Clouddrive Fehler 302", 302, FALSE, FALSE, FALSE},
        {"404 shows nothing", "{\"route\":\"health\",\"kind\":\"status\",\"status\":404,\"count\":-1}", nullptr, 1,
         nullptr, 404, FALSE, FALSE, FALSE},
        {"500 shows the error, cancelled",
         "{\"route\":\"health\",\"kind\":\"status\",\"status\":500,\"error\":\"Platte voll\",\"count\":-1}", "Abbrechen",
         1, "Clouddrive Fehler 500</red></h1><br><br>Das Clouddrive hat den Fehler 500 zur\xFC" "ckgemeldet.<br><br>Platte voll",
         500, FALSE, FALSE, FALSE},
        {"500 retried", "{\"route\":\"health\",\"kind\":\"status\",\"status\":500}", "Wiederholen", 2,
         "Clouddrive Fehler 500", 200, TRUE, FALSE, FALSE},
        {"500 goes offline", "{\"route\":\"health\",\"kind\":\"status\",\"status\":500,\"count\":-1}",
         "Offline starten", 1, "Clouddrive Fehler 500", 500, FALSE, TRUE, FALSE},
        {"no answer: again, then the box counts down to cancel", "{\"route\":\"health\",\"kind\":\"close\",\"count\":-1}",
         nullptr, 2, "Clouddrive Fehler 0", 0, FALSE, FALSE, FALSE},
        {"timeout: again at once, then no connection", "{\"route\":\"health\",\"kind\":\"delay\",\"ms\":3000,\"count\":2}",
         "Abbrechen", 2, "Keine Verbindung zum Clouddrive", 501, FALSE, FALSE, FALSE},
        {"expired login: login again, retry with the new token", "expire", nullptr, 3, nullptr, 200, TRUE, FALSE, FALSE},
        {"expired login that fails: no connection, cancelled",
         "expire {\"route\":\"login\",\"kind\":\"status\",\"status\":401,\"count\":-1}", "Abbrechen", 3,
         "Keine Verbindung zum Clouddrive", 408, FALSE, FALSE, FALSE},
        {"storage full offers the upgrade page", "{\"route\":\"health\",\"kind\":\"status\",\"status\":429}", "Upgrade", 1,
         "Clouddrive Speicher belegt", 429, FALSE, FALSE, FALSE},
        {"a silent client retries on its own, then shows nothing",
         "{\"route\":\"health\",\"kind\":\"close\",\"count\":-1}", nullptr, 2, nullptr, 0, FALSE, FALSE, TRUE},
        {"a silent client gives up on an error at once",
         "{\"route\":\"health\",\"kind\":\"status\",\"status\":500,\"count\":-1}", nullptr, 1, nullptr, 500, FALSE,
         FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer().Reset());
        CloudDriveClient client;
        LogIn(client);
        const CString strFirstToken = client.m_strToken;
        client.m_bSilent = c.silent;
        std::string fault = c.fault;
        // This is a prefix test. sizeof "expire" is 7, counting the terminating zero, which equals
        // the length of "expire " with its space, so the JSON after it remains. When the fault is
        // just "expire" (6 characters), the min makes the rest empty.
        if (fault.rfind("expire", 0) == 0) {
            Command("expire_tokens");
            fault = fault.substr(std::min(fault.size(), sizeof "expire"));
        }
        if (!fault.empty())
            Command("fault", fault);
        uni_box_probe::BoxSeen box;
        // The answer is queued before the call, because the box is modal and CheckHealth returns
        // only after it closes.
        AnswerBox(box, c.answer);

        EXPECT_EQ(client.CheckHealth(), c.result);
        // Every scripted click must have run before the client's state is compared.
        EXPECT_TRUE(script::run_to_end());
        EXPECT_EQ(client.m_nLastStatus, c.status);
        EXPECT_EQ(client.m_bOffline, c.offline);
        if (c.boxText != nullptr) {
            // The box indents its lines with tab marks of its own.
            const std::string view = std::regex_replace(std::string(box.view), std::regex("<tab\\d+>"), "");
            EXPECT_NE(view.find(c.boxText), std::string::npos) << view;
        } else {
            EXPECT_EQ(box.hwnd, nullptr) << static_cast<const char*>(box.view);
        }
        const std::vector<std::string> requests = Requests();
        EXPECT_EQ(requests.size(), c.requests);
        // In the plain expiry case, the middle request is the new login. The retry after it
        // carries the new token and no longer the first one.
        if (c.fault == "expire" && requests.size() == 3) {
            EXPECT_EQ(ReplyText(requests[1], "path"), "/drive/login");
            const std::string lastHeaders = ReplyField(requests[2], "headers");
            EXPECT_NE(lastHeaders.find("apikey:" + std::string(client.m_strToken)), std::string::npos);
            EXPECT_EQ(lastHeaders.find("apikey:" + std::string(strFirstToken)), std::string::npos);
        }
    }
    // The upgrade page carries nothing of the account.
    const std::vector<std::vector<std::string>> opened = programs.records("xdg-open", 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::vector<std::string> {"https://www.ostrevi.de/myclouddrive.php?cdvpage=3"});
}

TEST_F(CloudDriveClientTest, CopyFromReadsTheAccountOnlyWhileNoWriterHoldsIt)
{
    std::vector<std::string> liveCalls; // outlives the client that calls it
    CloudDriveClient shared;
    shared.m_strUser = "alt";
    shared.m_strPassword = "alt";
    // Flags are set before the copy, to show that CopyFrom takes them along with the account.
    shared.m_bSilent = TRUE;
    CloudDriveClient copy;
    {
        // The copy waits for the writer's lock, so it sees the whole change and never half of it.
        CSingleLock writer(&shared.m_accountLock, TRUE);
        std::thread worker([&] { copy.CopyFrom(shared); });
        shared.m_strUser = "neu";
        shared.m_strPassword = "geheim";
        shared.m_strToken = "tok";
        shared.m_strDriveUrl = "https://127.0.0.1/d/7/";
        shared.m_nDriveId = 7;
        shared.m_nLastStatus = 408;
        shared.m_strErrorText = "abgelaufen";
        shared.m_bOffline = TRUE;
        // Unlock must come before join. The worker waits for this lock, so joining while holding
        // it would never return.
        writer.Unlock();
        worker.join();
    }
    EXPECT_STREQ(copy.m_strUser, "neu");
    EXPECT_STREQ(copy.m_strPassword, "geheim");
    EXPECT_STREQ(copy.m_strToken, "tok");
    EXPECT_STREQ(copy.m_strDriveUrl, "https://127.0.0.1/d/7/");
    EXPECT_EQ(copy.m_nDriveId, 7);
    EXPECT_EQ(copy.m_nLastStatus, 408);
    EXPECT_STREQ(copy.m_strErrorText, "abgelaufen");
    EXPECT_TRUE(copy.m_bOffline);
    EXPECT_TRUE(copy.m_bSilent);
    // The live socket stays with its owner and is not copied.
    EXPECT_EQ(copy.GetLiveSocket(), nullptr);

    // Reset forgets the login and the flags, not the account, and ends the live channel.
    copy.SetLiveSocket(std::make_unique<RecordingLiveChannel>(liveCalls));
    copy.Reset();
    EXPECT_STREQ(copy.m_strUser, "neu");
    EXPECT_TRUE(copy.m_strToken.IsEmpty() && copy.m_strDriveUrl.IsEmpty() && copy.m_strErrorText.IsEmpty());
    EXPECT_EQ(copy.m_nDriveId + copy.m_nLastStatus, 0);
    EXPECT_FALSE(copy.m_bOffline || copy.m_bSilent);
    EXPECT_EQ(liveCalls, std::vector<std::string> {"disconnect"});
}

TEST_F(CloudDriveClientTest, GoingOfflineEndsTheLiveChannelAndRefusesWritesWithoutARequest)
{
    std::vector<std::string> liveCalls; // outlives the client that calls it
    CloudDriveClient client;
    LogIn(client);
    client.SetLiveSocket(std::make_unique<RecordingLiveChannel>(liveCalls));
    // Going offline must end the live channel right away.
    client.GoOffline();
    EXPECT_TRUE(client.m_bOffline);
    EXPECT_EQ(liveCalls, std::vector<std::string> {"disconnect"});

    XJsonValue rows;
    rows.Append(XJsonValue()).SetString("name", "A");
    XJsonValue ids;
    ids.AppendInt(1);
    XJsonValue tables;
    tables.SetString("t", "x");
    CMyStringArray names;
    // Every write, listing and download is refused while offline, before any request is built.
    EXPECT_FALSE(client.InsertItems("t", rows));
    EXPECT_FALSE(client.UpdateItems("t", rows));
    EXPECT_FALSE(client.DeleteItems("t", ids));
    EXPECT_FALSE(client.DeleteAllItems("t"));
    EXPECT_FALSE(client.PostTables(tables));
    EXPECT_FALSE(client.ListFolder("docs", names));
    EXPECT_FALSE(client.DownloadFile("docs", "a.pdf", "unused.pdf"));
    XJsonValue noIds;
    // An empty id list counts as success even offline, since there is nothing to delete.
    EXPECT_TRUE(client.DeleteItems("t", noIds));
    EXPECT_TRUE(Requests().empty());

    // Without a drive address nothing is sent: the relative address would name a host "items".
    CloudDriveClient loggedOut;
    // A client that never logged in has no drive address, so it sends nothing and its last status
    // stays 0.
    XJsonValue row;
    EXPECT_FALSE(loggedOut.GetItem("t", 1, row));
    XJsonValue query;
    EXPECT_FALSE(loggedOut.QueryItems("t", query, 0, ""));
    EXPECT_EQ(loggedOut.m_nLastStatus, 0);
    EXPECT_TRUE(Requests().empty());
    EXPECT_NE(m_log->text().find("-- not sent without https: items/t/1\n"), std::string::npos) << m_log->text();

    // A main frame that has no window yet shows the cloud bar once it creates it.
    CNewFrame frame;
    m_app.m_pMainWnd = &frame;
    client.GoOffline();
    m_app.m_pMainWnd = nullptr;
    EXPECT_TRUE(frame.m_bShowCloudBar);
}

TEST(UrlEncodeTest, KeepsLettersDigitsAndFourMarksAndEncodesEveryOtherByteInLowerCase)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Letters, digits, ".", "/", ":" and "_" stay as they are. Every other byte, "-" and "~"
    // included, becomes "%" plus two lower-case hex digits. Examples: a space becomes %20, "@"
    // becomes %40. Byte 0xFC becomes %fc, so text is encoded byte by byte without any conversion.
    const Case cases[] = {
        {"", ""},
        {"AZaz09./:_", "AZaz09./:_"},
        {"a b@c", "a%20b%40c"},
        {"-~%+&=?#", "%2d%7e%25%2b%26%3d%3f%23"},
        {"{\"k\":\"\xFC\"}", "%7b%22k%22:%22%fc%22%7d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(UrlEncode(c.text), c.encoded);
    }
}

TEST_F(CloudDriveClientTest, QueriesAskPageByPageAndStopAtFoundOrAnEmptyPage)
{
    CloudDriveClient client;
    LogIn(client);
    // A fixed peer time makes the "now" field of each reply predictable.
    Command("time", "{\"set\":\"2026-03-02 09:00:00\"}");
    // Six rows in all. Only the first has a stamp earlier than the filter's bound, so 5 rows match
    // the filter.
    Command("table_set", "{\"table\":\"t\",\"rows\":[{\"id\":1,\"name\":\"Gr\\u00fc\\u00dfe\",\"stamp\":\"2026-01-01 "
                         "00:00:00\"},{\"id\":2},{\"id\":3},{\"id\":4},{\"id\":5},{\"id\":6}]}");
    const std::string filter = "{\"stamp\":{\"gte\":\"2026-03-01 00:00:00\"}}";
    const std::string encodedFilter = std::string(UrlEncode(filter.c_str()));
    struct Case {
        const char* name;
        bool withFilter;
        int pageSize;
        const char* fields;
        std::string fault;
        std::vector<std::string> paths;
        int items;
    };
    // Page size 0 asks once, with no limit. Otherwise limit=offset,size. Paging stops once the
    // rows received reach "found": 2 + 2 + 1 = 5 after the third page. The fault raises "found" to
    // 16, so paging stops only at an empty page: 4 rows, then 2, then none at offset 6.
    const Case cases[] = {
        {"one reply, no question mark", false, 0, "", "", {"items/t"}, 6},
        {"fields alone", false, 0, "id,name", "", {"items/t?fields=id%2cname"}, 6},
        {"three pages of the filter", true, 2, "", "",
         {"items/t?q=" + encodedFilter + "&limit=0,2", "items/t?q=" + encodedFilter + "&limit=2,2",
          "items/t?q=" + encodedFilter + "&limit=4,2"},
         5},
        {"found beyond the rows ends at the empty page", false, 4, "",
         "{\"route\":\"items\",\"kind\":\"found_beyond\",\"add\":10,\"count\":-1}",
         {"items/t?limit=0,4", "items/t?limit=4,4", "items/t?limit=6,4"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command("requests_clear");
        Command("faults_clear");
        if (!c.fault.empty())
            Command("fault", c.fault);
        XJsonValue query;
        // A key the reply lacks shows that the answer replaces the query object instead of merging
        // into it.
        query.SetString("other", "ignored");
        if (c.withFilter) {
            XJsonValue q;
            ASSERT_TRUE(q.Parse(filter.c_str()));
            query.Set("q", q);
        }
        EXPECT_TRUE(client.QueryItems("t", query, c.pageSize, c.fields));
        std::vector<std::string> expected;
        for (const std::string& path : c.paths)
            expected.push_back("GET " + DrivePath(path.c_str()) + " HTTP/1.1");
        EXPECT_EQ(RequestLines(), expected);
        EXPECT_EQ(query.Get("items").GetCount(), c.items);
        EXPECT_EQ(query.Get("rows").GetInt(), 6);
        EXPECT_STREQ(query.Get("now").GetString(), "2026-03-02 09:00:00");
        EXPECT_FALSE(query.Has("other"));
    }

    // One page: its "found", never a "fields" part; -1 and no dialog for an unknown table.
    Command("requests_clear");
    Command("faults_clear");
    XJsonValue page;
    // Asking at offset 3 for 2 rows returns "found" (6) and ids 4 and 5.
    EXPECT_EQ(client.QueryItemsPage("t", page, 3, 2), 6);
    EXPECT_EQ(page.Get("items").GetCount(), 2);
    EXPECT_EQ(page.Get("items").GetAt(0).Get("id").GetInt(), 4);
    // An unknown table returns -1 without a box. No answer is queued, and TearDown's script check
    // would fail on an unanswered box.
    EXPECT_EQ(client.QueryItemsPage("unknown", page, 0, 2), -1);
    EXPECT_EQ(RequestLines(), (std::vector<std::string> {"GET " + DrivePath("items/t?limit=3,2") + " HTTP/1.1",
                                                          "GET " + DrivePath("items/unknown?limit=0,2") + " HTTP/1.1"}));
    // Texts come back in the program's code page.
    XJsonValue row;
    // The peer stores UTF-8, and the client converts texts to the program's code page.
    EXPECT_TRUE(client.GetItem("t", 1, row));
    EXPECT_STREQ(row.Get("name").GetString(), "Gr\xFC\xDF" "e");
    EXPECT_FALSE(client.GetItem("t", 99, row));
}

TEST_F(CloudDriveClientTest, WritesFillIdsAndStampsFromTheAnswer)
{
    CloudDriveClient client;
    LogIn(client);
    Command("time", "{\"set\":\"2026-03-02 10:00:00\"}");
    Command("table_set", "{\"table\":\"t\",\"rows\":[{\"id\":1,\"name\":\"alt\"}]}");

    XJsonValue rows;
    // The first row's id 0 and stamp "now()" are filled in from the answer. The second row has no
    // id and gets a larger one.
    ASSERT_TRUE(rows.Parse("[{\"id\":0,\"stamp\":\"now()\",\"name\":\"neu\"},{\"name\":\"ohne\"}]"));
    ASSERT_TRUE(client.InsertItems("t", rows));
    EXPECT_GT(rows.GetAt(0).Get("id").GetInt(), 1);
    EXPECT_STREQ(rows.GetAt(0).Get("stamp").GetString(), "2026-03-02 10:00:00");
    EXPECT_STREQ(rows.GetAt(0).ToJson().Left(5), "{\"id\"") << "the field stays where it was";
    EXPECT_GT(rows.GetAt(1).Get("id").GetInt(), rows.GetAt(0).Get("id").GetInt());
    EXPECT_STREQ(rows.GetAt(1).Get("name").GetString(), "ohne");

    XJsonValue update;
    ASSERT_TRUE(update.Parse("[{\"id\":1,\"stamp\":\"now()\",\"name\":\"ge\\u00e4ndert\"}]"));
    // The client converts the changed name back to UTF-8 for the peer.
    ASSERT_TRUE(client.UpdateItems("t", update));
    const std::string table = peer().Command("table_get", "{\"table\":\"t\"}");
    EXPECT_NE(table.find("ge\xC3\xA4ndert"), std::string::npos) << table;

    XJsonValue ids;
    ASSERT_TRUE(ids.Parse("[1,999]"));
    // DeleteItems keeps only the ids that were deleted. A list in which nothing is deleted returns
    // FALSE.
    EXPECT_TRUE(client.DeleteItems("t", ids));
    EXPECT_STREQ(ids.ToJson(), "[1]");
    ASSERT_TRUE(ids.Parse("[999]"));
    EXPECT_FALSE(client.DeleteItems("t", ids)) << "nothing deleted";

    XJsonValue tables;
    ASSERT_TRUE(tables.Parse("{\"t\":{\"name\":\"varchar(255)\"}}"));
    EXPECT_TRUE(client.PostTables(tables));
    // The table had 1 row, gained 2 from the insert and lost id 1, which leaves 2. PostTables
    // writes that count into the table's entry.
    EXPECT_EQ(tables.Get("t").Get("status").Get("rows").GetInt(), 2);

    EXPECT_TRUE(client.DeleteAllItems("t"));
    EXPECT_EQ(ReplyElements(peer().Command("table_get", "{\"table\":\"t\"}"), "rows").size(), 0u);
}

/// A name of its own per run: the missing files are remembered for the whole process.
std::string UniqueName(const char* pszStem)
{
    // A fresh name on every call. The client remembers missing files for the whole process, so a
    // name used before would send no request.
    static int nRun = 0;
    return std::string(pszStem) + std::to_string(++nRun) + ".pdf";
}

TEST_F(CloudDriveClientTest, DownloadsWriteTheBytesAndTheStampAndAskForAMissingFileOnce)
{
    CloudDriveClient client;
    LogIn(client);
    // Bytes whose Base64 holds "+" and "/" in the standard alphabet and "-" and "_" in the other.
    const std::string bytes("\xFB\xEF\xBE\x00\xFF\xFE PDF", 10);
    const std::string data64 = test_support::Base64(bytes);
    struct Case {
        const char* name;
        const char* alphabet;
        const char* stamp;
    };
    // The client must decode data in both Base64 alphabets. The space in the first name checks
    // encoding of the path.
    const Case cases[] = {
        {"a b.pdf", "std", "2025-01-02 03:04:05"},
        {"b.pdf", "url", "2024-12-31 23:59:58"},
    };
    test_support::TempDir dir;
    CMyStringArray names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = peer().Command("file_put", "{\"folder\":\"docs\",\"name\":" + JsonQuote(c.name) +
                                                                  ",\"data64\":\"" + data64 + "\",\"stamp\":\"" +
                                                                  c.stamp + "\",\"alphabet\":\"" + c.alphabet + "\"}");
        ASSERT_TRUE(ReplyOk(reply));
        const std::string local = dir.file(c.name);
        ASSERT_TRUE(client.DownloadFile("docs", c.name, local.c_str()));
        EXPECT_EQ(ReadFile(local), bytes);
        // The file time is compared as local time in the same format as the stamp.
        const std::string mtime = test_support::run_python(
            "-c", {"import os, sys, time; print(time.strftime('%Y-%m-%d %H:%M:%S', time.localtime(os.stat(sys.argv[1]).st_mtime)))",
                   local}).out;
        EXPECT_EQ(mtime, std::string(c.stamp) + "\n");
    }
    EXPECT_NE(std::string(peer().Command("request_lines", "{}")).find("/d/42/files/docs/a%20b.pdf"), std::string::npos);
    // ListFolder returns both uploaded names, in this order.
    EXPECT_TRUE(client.ListFolder("docs", names));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[0], "a b.pdf");
    EXPECT_STREQ(names[1], "b.pdf");

    const std::string missing = UniqueName("missing");
    Command("requests_clear");
    uni_box_probe::BoxSeen box;
    AnswerBox(box, nullptr);
    // The second download of the same missing file sends no request. It opens no box, logs the 404
    // and writes no local file.
    EXPECT_FALSE(client.DownloadFile("docs", missing.c_str(), dir.file("m.pdf").c_str()));
    EXPECT_FALSE(client.DownloadFile("docs", missing.c_str(), dir.file("m.pdf").c_str()));
    EXPECT_TRUE(script::run_to_end());
    EXPECT_EQ(box.hwnd, nullptr);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_NE(m_log->text().find("-- 404 docs/" + missing + "\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.pdf")));

    // A stamp goes only onto a file that exists, and only when it is a time.
    CTimeStamp stamp;
    stamp.ParseIso("2025-01-02 03:04:05");
    // The stamp is refused both for a file that does not exist and for an empty stamp.
    EXPECT_FALSE(SetFileModifiedTime(dir.file("m.pdf").c_str(), stamp));
    EXPECT_FALSE(SetFileModifiedTime(dir.file("a b.pdf").c_str(), CTimeStamp()));
}

TEST_F(CloudDriveClientTest, TheLogShowsNoPasswordTokenOrDownloadedData)
{
    // The passwords contain a quote, a backslash, non-ASCII bytes and a single character, so the
    // masking must hold however the value is escaped.
    const char* passwords[] = {"pa\"ss", "back\\slash", "Gr\xFC\xDF" "e", "a"};
    std::vector<std::string> secrets;
    // Every login starts a fresh log: what each account's run wrote is gathered here.
    std::string log;
    for (const char* pszPassword : passwords) {
        // Two secrets are pushed per pass, so the users are user0, user2, user4 and user6.
        const std::string user = "user" + std::to_string(secrets.size());
        // The peer keeps accounts in UTF-8, while the client receives the same password in the
        // program's code page.
        const std::string utf8 = std::string(AnsiToUtf8(pszPassword));
        Command("account_add", "{\"user\":\"" + user + "\",\"password\":" + JsonQuote(utf8) + "}");
        CloudDriveClient client;
        ASSERT_TRUE(client.SetAccountAndLogin(user.c_str(), pszPassword)) << utf8;
        secrets.push_back(utf8);
        secrets.emplace_back(client.m_strToken);
        // Two tokens in one reply line, and downloaded data.
        Command("fault", "{\"route\":\"health\",\"kind\":\"reply\",\"body\":" +
                             JsonQuote("{\"token\":\"" + std::string(client.m_strToken) +
                                       "\",\"more\":[{\"token\":\"zweiter-token\"}],\"success\":1}") + "}");
        EXPECT_TRUE(client.CheckHealth());
        Command("file_put", "{\"folder\":\"f\",\"name\":\"d.bin\",\"text\":\"geheime-daten-im-klartext\"}");
        test_support::TempDir dir;
        EXPECT_TRUE(client.DownloadFile("f", "d.bin", dir.file("d.bin").c_str()));
        // A reply that is not JSON falls back to its texts.
        Command("fault", "{\"route\":\"health\",\"kind\":\"reply\",\"status\":500,\"body\":" +
                             JsonQuote("kaputt: \"token\": \"" + std::string(client.m_strToken) + "\" " + utf8) + "}");
        // Silent, so the error reply shows no box and needs no scripted answer.
        client.m_bSilent = TRUE;
        EXPECT_FALSE(client.CheckHealth());
        log += m_log->text();
    }
    secrets.emplace_back("zweiter-token");
    secrets.emplace_back(test_support::Base64("geheime-daten-im-klartext"));
    EXPECT_NE(log.find(">> GET " + peer().drive_base_url() + "/d/42/health"), std::string::npos) << log;
    EXPECT_NE(log.find("\"password\":\"****\""), std::string::npos);
    // The downloaded text is 25 bytes, and its Base64 is 36 characters. The log shows only that
    // count in place of the data.
    EXPECT_NE(log.find("\"data64\":\"...(36 Bytes)...\""), std::string::npos);
    test_support::TempDir dir;
    const std::string logCopy = dir.write("log.txt", log);
    std::vector<std::string> arguments {logCopy};
    arguments.insert(arguments.end(), secrets.begin(), secrets.end());
    // The script prints every secret it finds in the copied log, so empty output means none was
    // found.
    EXPECT_EQ(test_support::oracle_output("drive_log_secrets.py", arguments), "") << log;
}

class CloudDriveStringsTest : public LanguageTableTest {};

TEST_F(CloudDriveStringsTest, EveryLanguageKeepsTheMarkupTheNumberAndTheCaptionCount)
{
    // A translation that lost "[NUMBER]" shows no status, one that lost a "|" a box without a
    // button: the language files' own checks see neither.
    const std::string folder = std::string(SCRIVLO_SOURCE_DIR) + "/resources/lang/";
    const char* codes[] = {"de", "nl", "com", "fr", "es"};
    for (unsigned int nLanguage = 0; nLanguage < std::size(codes); ++nLanguage) {
        SCOPED_TRACE(codes[nLanguage]);
        // Each language starts from the built-in table. Language 0 is checked as built in, and
        // every other index sets the language and loads a file over the table.
        Reset();
        if (nLanguage != 0) {
            SetCurrentLanguage(nLanguage);
            ASSERT_TRUE(LoadLanguageFile(GetLanguageTable(), (folder + "lang_text_de.ini").c_str()));
        }
        CString strError = ResourceString(IDS_CLOUD_ERROR);
        // The error text must hold the status twice, once in the heading and once in the body, as
        // the 500 box in the status test shows.
        TranslateReplace(strError, "[NUMBER]", "\x01");
        EXPECT_EQ(std::count(strError.GetString(), strError.GetString() + strError.GetLength(), '\x01'), 2) << strError;
        for (UINT nId : {IDS_CLOUD_ERROR, IDS_CLOUD_NO_CONNECTION}) {
            const std::string text = static_cast<const char*>(ResourceString(nId));
            // Both texts open with a red heading and close it before the body, which the box texts
            // checked above rely on.
            EXPECT_EQ(text.rfind("<h1><red>", 0), 0u) << text;
            EXPECT_NE(text.find("</red></h1><br><br>"), std::string::npos) << text;
        }
        EXPECT_EQ(std::string(ResourceString(IDS_CLOUD_STORAGE_FULL)).rfind("<h1>", 0), 0u);
        const struct {
            UINT id;
            long bars;
        } captions[] = {{IDS_CLOUD_RETRY_BUTTONS, 2}, {IDS_CLOUD_UPGRADE_BUTTONS, 1}};
        for (const auto& c : captions) {
            const std::string text = static_cast<const char*>(ResourceString(c.id));
            EXPECT_EQ(std::count(text.begin(), text.end(), '|'), c.bars) << text;
            EXPECT_EQ(text.find("||"), std::string::npos) << text;
        }
    }
}

} // namespace cloud_drive_client_test
} // namespace
