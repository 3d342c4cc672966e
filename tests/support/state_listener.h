#pragma once

// Fails the test that leaves process-wide state changed at its end, so that a leak shows where it
// happens and not in whichever test happens to run after it. The shared test main registers one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_support {

/// Takes every registered probe's description when a test starts and compares at its end, after
/// the fixture has torn down; a difference fails that test with the state's name, the test's name
/// and the lines that differ. A test that changes state keeps it changed only inside its scope:
/// restoring what it found, not resetting to defaults, is what keeps the next test's start as it
/// was.
class StateListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;

private:
    std::vector<std::string> m_at_start;
};

/// The failure text for a state that a test left changed: the lines only the start had ("-") and
/// the lines only the end has ("+"), each in its order; all lines when only their order changed.
std::string state_change_report(const std::string& state, const std::string& test, const std::string& before,
                                const std::string& after);

} // namespace test_support
