/*
 * Checks that use_utf8_character_type makes only the character type UTF-8 and leaves numbers and
 * times in C. German locales in UTF-8 and Latin-1 are compiled into a temporary folder with
 * localedef. Each row then runs in a forked child, because the locale belongs to the process. The
 * child clears the locale variables, points LOCPATH at the folder, applies the row's variables and
 * calls the function. It returns a bitmask of Fault flags as its exit status, which the parent
 * expects to be 0.
 */
#include "platform/host/utf8_character_type.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace utf8_character_type_test {
namespace {

// The environment pairs are set after every locale variable is cleared, and expected_ctype is the
// name setlocale must then report for LC_CTYPE.
struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* expected_ctype;
};

/// What the child found wrong, one bit each, as its exit status.
enum Fault { CodesetNotUtf8 = 1, WrongCtype = 2, NumericNotC = 4, TimeNotC = 8, NumberFormatted = 16, UmlautNotDecoded = 32 };

// Runs only in the child and returns the OR of the failed checks. For example, a non-UTF-8 codeset
// together with a formatted "1,5" gives 1 | 16 = 17, which fits in an exit status.
int choose_in_fresh_environment(const Case& c, const std::string& locale_folder)
{
    // Clearing every variable first keeps the parent's environment from leaking into a row.
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES"})
        unsetenv(name);
    // LOCPATH makes glibc look up locales in the compiled folder, so the German rows do not depend
    // on installed locales.
    setenv("LOCPATH", locale_folder.c_str(), 1);
    for (const auto& [name, value] : c.environment)
        setenv(name, value, 1);
    // Called only after the environment is final, because the checks below assume it saw exactly
    // this row's variables.
    platform::host::use_utf8_character_type();

    int faults = 0;
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        faults |= CodesetNotUtf8;
    if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), c.expected_ctype) != 0)
        faults |= WrongCtype;
    if (std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0)
        faults |= NumericNotC;
    if (std::strcmp(std::setlocale(LC_TIME, nullptr), "C") != 0)
        faults |= TimeNotC;
    // A comma-decimal LC_NUMERIC would print "1,5" here.
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    if (std::strcmp(number, "1.5") != 0)
        faults |= NumberFormatted;
    std::mbstate_t state{};
    wchar_t character = 0;
    // The two bytes must be consumed together and yield U+00E4, which only a UTF-8 character type
    // does.
    if (std::mbrtowc(&character, "\xC3\xA4", 2, &state) != 2 || character != L'\u00E4')
        faults |= UmlautNotDecoded;
    return faults;
}

} // namespace

TEST(Utf8CharacterTypeTest, CharacterTypeIsUtf8AndEverythingElseStaysC)
{
    // German locales in both codesets, compiled here so that the rows do not depend on what the
    // machine has installed.
    test_support::TempDir locales;
    for (const char* charmap : {"UTF-8", "ISO-8859-1"})
        test_support::run_tool({"localedef", "-i", "de_DE", "-f", charmap, locales.path() + "/de_DE." + charmap});
    struct stat info;
    // Both LC_CTYPE files must exist for the German rows to be added.
    const bool german = stat((locales.path() + "/de_DE.ISO-8859-1/LC_CTYPE").c_str(), &info) == 0 &&
                        stat((locales.path() + "/de_DE.UTF-8/LC_CTYPE").c_str(), &info) == 0;

    // Every row here has no usable UTF-8 locale for the character type, so each expects the
    // C.UTF-8 fallback, a missing locale included.
    std::vector<Case> cases = {
        {"no locale named", {}, "C.UTF-8"},
        {"LANG=C", {{"LANG", "C"}}, "C.UTF-8"},
        {"LC_ALL=POSIX", {{"LC_ALL", "POSIX"}}, "C.UTF-8"},
        {"LANG names a missing locale", {{"LANG", "xx_XX.UTF-8"}}, "C.UTF-8"},
    };
    if (german) {
        cases.push_back({"German UTF-8", {{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"});
        // A Latin-1 locale is not UTF-8, so the character type falls back to C.UTF-8.
        cases.push_back({"German Latin-1", {{"LANG", "de_DE.ISO-8859-1"}}, "C.UTF-8"});
        // Only numbers and dates are named, so the character type gets the fallback, and those two
        // categories must still read as C.
        cases.push_back({"German numbers and dates",
                         {{"LC_NUMERIC", "de_DE.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}, "C.UTF-8"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale belongs to the process: each row chooses it in a child of its own.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // _exit skips stack unwinding and atexit handlers, so the child never runs the TempDir
        // destructor that would delete the parent's locale folder.
        if (child == 0)
            _exit(choose_in_fresh_environment(c, locales.path()));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (bits of Fault): " << WEXITSTATUS(status);
    }
    // The skip comes after the loop, so the four rows without German locales still count.
    if (!german)
        GTEST_SKIP() << "de_DE cannot be compiled here; the German rows did not run";
}

} // namespace utf8_character_type_test
} // namespace
