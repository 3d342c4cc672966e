#pragma once

// The layer's own nested message loop, for the native dialogs, the message box and headless
// waits: timers, paints, posts and sends keep flowing while it runs.

#include <functional>

namespace platform::user {

/// Retrieves and dispatches messages on the calling thread until `done` holds. A WM_QUIT ends
/// the loop and is posted again for the outer loop; the result is false then. `name` names the
/// loop when a headless run would wait for ever.
bool run_nested_loop(const std::function<bool()>& done, const char* name);

} // namespace platform::user
