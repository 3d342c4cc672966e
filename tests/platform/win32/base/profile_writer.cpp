// The second writer of ProfileTest.ParallelWritersLoseNothing.
//
//   profile_writer FILE
//
// Writes child_0 = c into [Shared] of FILE, waits until the test has written parent_0, so that
// most writes of both processes overlap, then writes child_1 .. child_199. Exit status 0, or 1
// with the key that could not be written on standard error.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/platform/win32/base/profile_writes.h"

using profile_test::read_value;
using profile_test::write_busy;

namespace {

/// How often, and how many times, the writer looks for the test's first key.
constexpr auto kPollInterval = std::chrono::milliseconds(1);
constexpr int kPolls = 10000;
constexpr int kKeys = 200;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: profile_writer FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = "child_" + std::to_string(i);
        if (!write_busy("Shared", key, "c", path)) {
            std::fprintf(stderr, "%s not written\n", key.c_str());
            return 1;
        }
        // The other process polls for child_0 the same way before it starts writing.
        for (int poll = 0; i == 0 && poll < kPolls && read_value(path, "Shared", "parent_0") == "<missing>"; ++poll)
            std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
}
