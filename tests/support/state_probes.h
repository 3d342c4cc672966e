#pragma once

// Process-wide state that a test could leave changed for the tests after it in the same process.
// A probe describes one kind of it as text, one item a line, so that equal texts are equal states
// and the lines that differ say what changed. The shared test main fails the test at whose end a
// probe's text differs from its start (state_listener.h).
//
// Probes are registered by static objects in the test code that knows the state: the window
// layer's in tests/support/headless, the program's in tests/app. A test binary thus probes exactly
// the state it links. Header-only, so that the programs which link the headless tools without the
// test main (benches, desktop-test programs) can carry those registrations without this library.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct StateProbe {
    /// What the state is, as a failure names it: "the UI language".
    std::string name;
    /// The state now, one item a line.
    std::function<std::string()> describe;
};

/// Every probe registered so far, in the order of registration.
inline std::vector<StateProbe>& state_probes()
{
    static std::vector<StateProbe> probes;
    return probes;
}

/// Registers a probe when constructed; declared as a static object beside the code that knows the
/// state.
class StateProbeRegistration {
public:
    StateProbeRegistration(std::string name, std::function<std::string()> describe)
    {
        state_probes().push_back({ std::move(name), std::move(describe) });
    }
    StateProbeRegistration(const StateProbeRegistration&) = delete;
    StateProbeRegistration& operator=(const StateProbeRegistration&) = delete;
};

} // namespace test_support
