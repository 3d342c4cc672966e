/*
 * StateListener keeps one description per registered probe at each test's start and compares them
 * in the same order at its end. state_change_report turns a difference into failure text by
 * comparing the two descriptions as lists of lines in which duplicates count.
 */
#include "tests/support/state_listener.h"

#include <algorithm>
#include <cstddef>

#include "tests/support/state_probes.h"
#include "tests/support/strings.h"

namespace test_support {

namespace {

std::string full_name(const testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + "." + test.name();
}

/// The lines of `lines` that `other` does not hold, each once for each time it is missing.
std::vector<std::string> lines_missing_from(std::vector<std::string> lines, std::vector<std::string> other)
{
    std::vector<std::string> missing;
    // Each match is erased from the copy of other, so duplicates count: a, a, b against a, b
    // leaves one a.
    for (const std::string& line : lines) {
        const auto found = std::find(other.begin(), other.end(), line);
        if (found == other.end())
            missing.push_back(line);
        else
            other.erase(found);
    }
    return missing;
}

} // namespace

std::string state_change_report(const std::string& state, const std::string& test, const std::string& before,
                                const std::string& after)
{
    const std::vector<std::string> lines_before = split_lines(before);
    const std::vector<std::string> lines_after = split_lines(after);
    std::vector<std::string> gone = lines_missing_from(lines_before, lines_after);
    std::vector<std::string> added = lines_missing_from(lines_after, lines_before);
    // The same lines in another order: all of them changed.
    if (gone.empty() && added.empty()) {
        gone = lines_before;
        added = lines_after;
    }
    std::string report = test + " left " + state + " changed:";
    for (const std::string& line : gone)
        report += "\n  - " + line;
    for (const std::string& line : added)
        report += "\n  + " + line;
    return report;
}

void StateListener::OnTestStart(const testing::TestInfo&)
{
    // Cleared so that only this test's start is compared.
    m_at_start.clear();
    for (const StateProbe& probe : state_probes())
        m_at_start.push_back(probe.describe());
}

void StateListener::OnTestEnd(const testing::TestInfo& test)
{
    const std::vector<StateProbe>& probes = state_probes();
    // Only probes described at the start are compared; one registered later has no entry.
    for (std::size_t i = 0; i < probes.size() && i < m_at_start.size(); ++i) {
        const std::string now = probes[i].describe();
        if (now != m_at_start[i])
            ADD_FAILURE() << state_change_report(probes[i].name, full_name(test), m_at_start[i], now);
    }
}

} // namespace test_support
