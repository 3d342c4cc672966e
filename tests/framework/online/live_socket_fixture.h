#pragma once

// What the live channel's tests share: the "Online" entries that point the sockets at the test
// peer, the socket log of one test, and bounded waits for what the worker does in its own time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/program_folders.h"
#include "framework/online/online_settings.h"
#include "tests/framework/online/scoped_log_file.h"
#include "tests/framework/online/scoped_online_entry.h"
#include "tests/support/online_peer.h"
#include "tests/support/virtual_clock_at.h"

namespace live_socket_fixture {

/// The longest a test waits, in real time, for the worker or the peer to get somewhere.
inline constexpr std::chrono::seconds WaitLimit {20};

/// Looks, in real time, until the condition holds or WaitLimit passed; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// "ws-log.txt" of the base folder, empty for the test and given back as it was at its end.
class ScopedSocketLog : public ScopedLogFile {
public:
    ScopedSocketLog() : ScopedLogFile(static_cast<const char*>(BaseFolderFile("ws-log.txt"))) {}

    /// Waits until a line starts with the text.
    bool WaitForLine(const std::string& start) const
    {
        return WaitUntil([&] {
            for (const std::string& line : lines())
                if (line.rfind(start, 0) == 0)
                    return true;
            return false;
        });
    }
    /// The line after the first one that starts with the text; empty when there is none.
    std::string LineAfter(const std::string& start) const
    {
        const std::vector<std::string> all = lines();
        for (size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].rfind(start, 0) == 0)
                return all[i + 1];
        return {};
    }
};

/// A test against the peer's live port, with the entries and the log of its own.
class LiveSocketTest : public test_support::OnlinePeerTestBase {
protected:
    void SetUp() override
    {
        OnlinePeerTestBase::SetUp();
        m_app.SetRegistryKey("LiveSocketTest");
        Entry(OnlineSetting::TrustedCaFile, peer().ca_file());
        Entry(OnlineSetting::LiveServerUrl, peer().live_url());
        Entry(OnlineSetting::ConnectTimeoutMs, "5000");
        Entry(OnlineSetting::ReceiveTimeoutMs, "2000");
    }
    void TearDown() override
    {
        while (!m_entries.empty())
            m_entries.pop_back();
    }

    void Entry(OnlineSetting setting, const std::string& text)
    {
        m_entries.push_back(std::make_unique<ScopedOnlineEntry>(setting, text));
    }
    static void Command(const std::string& name, const std::string& arguments)
    {
        ASSERT_TRUE(test_support::ReplyOk(peer().Command(name, arguments))) << name << " " << arguments;
    }
    /// Waits for the peer's live list to reach the count; the peer's "live_state" answer.
    static std::string LiveWait(const char* what, int nCount)
    {
        const std::string reply = peer().Command(
            "live_wait", std::string("{\"what\":\"") + what + "\",\"count\":" + std::to_string(nCount) + ",\"timeout_ms\":20000}");
        EXPECT_EQ(test_support::ReplyField(reply, "reached"), "true") << what << " " << nCount << ": " << reply;
        return reply;
    }

    CWinApp m_app {"scrivlo"};
    ScopedSocketLog m_log;
    /// Given back in the reverse order of writing.
    std::vector<std::unique_ptr<ScopedOnlineEntry>> m_entries;
};

} // namespace live_socket_fixture
