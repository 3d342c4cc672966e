// The one main of every test binary: it fixes the environment before any thread starts, so that
// no test depends on the machine's time zone, locale, fonts, configuration or runtime folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/headless/headless_fallback.h"
#include "tests/support/state_listener.h"
#include "tests/support/temp_dir.h"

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
    return RUN_ALL_TESTS();
}
