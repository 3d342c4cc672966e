// The one main of every test binary: it fixes the environment before any thread starts, so that
// no test depends on the machine's time zone, locale, fonts, configuration or runtime folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host/headless/headless_fallback.h"
#include "tests/support/state_listener.h"
#include "tests/support/temp_dir.h"

namespace {

size_t ThreadCount()
{
    std::error_code error;
    size_t nThreads = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++nThreads;
    return nThreads;
}

/// Waits, for at most two seconds, until no thread has started or ended for a tenth of a second.
/// The leak check at exit stops every thread of the process, and a thread that is just ending (a
/// worker whose job is done, the watcher of a program that ended) can crash its tracer, which
/// fails a process whose tests all passed.
void LetEndingThreadsEnd()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    size_t nLast = ThreadCount();
    int nStable = 0;
    while (nStable < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        const size_t nNow = ThreadCount();
        nStable = nNow == nLast ? nStable + 1 : 0;
        nLast = nNow;
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 0);
    // Every tool a test starts (hb-shape, iconv, Python, Xvfb) takes UTF-8 arguments, whatever the
    // caller's locale; tests that need a user locale name theirs.
    setenv("LC_ALL", "C.UTF-8", 1);
    static test_support::TempDir config_home;
    setenv("XDG_CONFIG_HOME", config_home.path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (config_home.path() + "/xdg-system").c_str(), 1);
    // Sockets of the message bridge go here, never among the real desktop's.
    static test_support::TempDir runtime_dir;
    setenv("XDG_RUNTIME_DIR", runtime_dir.path().c_str(), 1);
    // Text measures with the fonts the project installs and no others, here and in every program a
    // test starts, whatever else the machine has.
    setenv("FONTCONFIG_FILE", SCRIVLO_TEST_FONTS_CONF, 1);
    // Windows of tests show on the headless host unless a test installs another.
    platform::host::use_headless_fallback();
    testing::InitGoogleTest(&argc, argv);
    // A test that leaves process-wide state changed fails itself, not the test after it.
    testing::UnitTest::GetInstance()->listeners().Append(new test_support::StateListener);
    const int nResult = RUN_ALL_TESTS();
    LetEndingThreadsEnd();
    return nResult;
}
