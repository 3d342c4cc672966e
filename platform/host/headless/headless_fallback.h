#pragma once

// The host of runs without a desktop: command-line modes of the program, tests and benches.

namespace platform::host {

/// Makes the headless host the fallback host: the one installed when windows need a host and no
/// other was installed before.
void use_headless_fallback();

} // namespace platform::host
