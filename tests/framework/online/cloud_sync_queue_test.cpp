/*
 * Checks that WaitIdle on an empty CloudSyncQueue returns at once, and that CloudFilePath maps
 * only plain names into the "files" folder below the base folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/base/program_folders.h"
#include "framework/online/cloud_sync_queue.h"

namespace {
namespace cloud_sync_queue_test {

TEST(CloudSyncQueueTest, WaitIdleWithNothingInHandReturnsAtOnce)
{
    platform::base::use_virtual_clock(100000, 1'700'000'000'000);
    // Puts the real clock back at scope end, even after a fatal failure.
    struct RealClockAgain {
        ~RealClockAgain() { platform::base::use_real_clock(); }
    } realClockAgain;
    CloudSyncQueue& queue = CloudSyncQueue::Instance();
    const DWORD dwStart = GetTickCount();
    queue.WaitIdle();
    queue.Clear();
    // An unchanged tick count shows that WaitIdle returned without waiting.
    EXPECT_EQ(GetTickCount(), dwStart);
    EXPECT_FALSE(queue.IsBusy());
}

TEST(CloudFilePathTest, TakesOnlyPlainFileNames)
{
    const std::string strBase = GetBaseFolder().GetString();
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        { "a.pdf", strBase + "files/a.pdf" },
        { "", strBase + "files" },
        { "..x", "" },
        { "../x", "" },
        { "a/b", "" },
        { "a\\b", "" },
        { std::string("a\0b", 3), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is passed so that the name with an embedded NUL reaches CloudFilePath whole.
        EXPECT_EQ(std::string(CloudFilePath(CString(c.name.data(), static_cast<int>(c.name.size())))), c.expected);
    }
}

} // namespace cloud_sync_queue_test
} // namespace
