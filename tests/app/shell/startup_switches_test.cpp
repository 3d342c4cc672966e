/*
 * Table-tests ParseStartupSwitches on argc and argv style input. Each of /version, /init and /open
 * counts in any letter case but only as a whole word separated by blanks or tabs. Several may
 * share one argument, as in a whole Windows command line. Paths, longer words, double dashes and
 * bare words set nothing, and an empty argument list sets nothing either.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/startup_switches.h"

namespace {
namespace startup_switches_test {
namespace {

struct SwitchRow {
    std::vector<const char*> args;
    BOOL bVersion;
    BOOL bInit;
    BOOL bOpen;
};

TEST(StartupSwitchesTest, OnlyWholeWordsCountInAnyCase)
{
    const SwitchRow rows[] = {
        {{"/version"}, TRUE, FALSE, FALSE},
        {{"/VERSION"}, TRUE, FALSE, FALSE},
        {{"/Open"}, FALSE, FALSE, TRUE},
        // The Windows form: the whole command line as one argument.
        {{"/init /open"}, FALSE, TRUE, TRUE},
        {{" \t/init\t"}, FALSE, TRUE, FALSE},
        {{"/open", "/version", "/INIT"}, TRUE, TRUE, TRUE},
        // Paths that merely contain or begin with a switch.
        {{"/home/x/opendocs"}, FALSE, FALSE, FALSE},
        {{"/srv/initial"}, FALSE, FALSE, FALSE},
        {{"/open/letters", "x/version"}, FALSE, FALSE, FALSE},
        {{"--open"}, FALSE, FALSE, FALSE},
        {{"open", "init"}, FALSE, FALSE, FALSE},
        {{""}, FALSE, FALSE, FALSE},
        {{}, FALSE, FALSE, FALSE},
    };
    for (const SwitchRow& row : rows) {
        // Bracketing each argument makes splits and blanks visible in a failure message, e.g.
        // [/init /open] against [/init][/open].
        std::string label;
        for (const char* arg : row.args)
            label += std::string("[") + arg + "]";
        // For the empty row args.data() may be null with argc 0, and nothing may be set.
        const StartupSwitches switches = ParseStartupSwitches(int(row.args.size()), row.args.data());
        EXPECT_EQ(switches.m_bVersion, row.bVersion) << label;
        EXPECT_EQ(switches.m_bInit, row.bInit) << label;
        EXPECT_EQ(switches.m_bOpen, row.bOpen) << label;
    }
}

} // namespace

} // namespace startup_switches_test
} // namespace
