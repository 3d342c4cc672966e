/*
 * Checks the registered-message table behind RegisterWindowMessageA: names that differ only in
 * case share one id in the range 0xC000 to 0xFFFF, find_registered_message and
 * registered_message_name look the mapping up in either direction, and invalid names fail with
 * ERROR_INVALID_PARAMETER. Threads that register the same names at the same time must all get the
 * same ids.
 */
#include "platform/win32/user/registered_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/base/errors.h"
#include "tests/platform/win32/user/bridge_runtime.h"

namespace {
namespace registered_messages_test {
namespace {

/// Registering also starts listening for other processes: keep its socket in a folder of the tests.
class RegisteredMessages : public ::testing::Test {
private:
    // Constructed before each test body and destroyed after it, so its lifetime spans exactly one
    // test.
    bridge_test::ScopedBridgeRuntime m_runtime;
};

TEST_F(RegisteredMessages, NamesMapToOneIdRegardlessOfCase)
{
    const UINT id = RegisterWindowMessageA("MSG_OSTREVI");
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("msg_ostrevi"), id);
    EXPECT_EQ(platform::user::find_registered_message("Msg_Ostrevi"), id);
    EXPECT_EQ(platform::user::registered_message_name(id), "MSG_OSTREVI");

    // Case folds by Windows-1252: "ÄÖÜŠ" and "äöüš".
    const UINT umlauts = RegisterWindowMessageA("\xC4\xD6\xDC\x8A");
    EXPECT_EQ(RegisterWindowMessageA("\xE4\xF6\xFC\x9A"), umlauts);
    EXPECT_NE(umlauts, id);
    // A longer name that starts with a registered one is a different name, not a prefix match.
    EXPECT_NE(RegisterWindowMessageA("MSG_OSTREVI2"), id);

    EXPECT_FALSE(platform::user::find_registered_message("never registered"));
    // 0x0033 lies below 0xC000, outside the range that registration hands out, so it has no name.
    EXPECT_FALSE(platform::user::registered_message_name(0x0033));
}

TEST_F(RegisteredMessages, RefusesNamesThatCannotCross)
{
    const std::string longest(255, 'x');
    EXPECT_NE(RegisterWindowMessageA(longest.c_str()), 0u);
    const std::string too_long(256, 'x');
    // 255 characters are accepted above; a null name, an empty name and 256 characters must each
    // return 0.
    for (const char* name : { static_cast<const char*>(nullptr), "", too_long.c_str() }) {
        // Clearing the error first shows that ERROR_INVALID_PARAMETER was set by this call.
        SetLastError(0);
        EXPECT_EQ(RegisterWindowMessageA(name), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST_F(RegisteredMessages, ThreadsRegisteringTogetherAgree)
{
    constexpr int thread_count = 8;
    constexpr int name_count = 50;
    std::vector<std::vector<UINT>> ids(thread_count, std::vector<UINT>(name_count));
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([t, &ids] {
            // Each thread walks the names from another starting point and spelling.
            for (int i = 0; i < name_count; ++i) {
                // Thread 1 starts its walk at name 7 and thread 2 at name 14, so the threads reach
                // the same name at different moments.
                const int n = (i + t * 7) % name_count;
                const std::string name = (t % 2 ? "shared." : "SHARED.") + std::to_string(n);
                ids[t][n] = RegisterWindowMessageA(name.c_str());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Every thread must match thread 0 index for index, whatever spelling or order it used.
    for (int t = 1; t < thread_count; ++t)
        EXPECT_EQ(ids[t], ids[0]);
    std::vector<UINT> sorted = ids[0];
    std::sort(sorted.begin(), sorted.end());
    // No equal neighbours after sorting means the 50 names got 50 distinct ids.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

} // namespace

} // namespace registered_messages_test
} // namespace
