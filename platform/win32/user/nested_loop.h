#pragma once

// The layer's own nested message loop, for the native dialogs, the message box and headless
// waits: timers, paints, posts and sends keep flowing while it runs.

#include <functional>

struct tagMSG;

namespace platform::user {

/// Retrieves and dispatches messages on the calling thread until `done` holds. A WM_QUIT ends
/// the loop and is posted again for the outer loop; the result is false then. `name` names the
/// loop when a headless run would wait for ever. A `pre_translate` that returns true has taken
/// care of the message itself (a modal dialog's IsDialogMessage); it is neither translated nor
/// dispatched then.
bool run_nested_loop(const std::function<bool()>& done, const char* name,
                     const std::function<bool(tagMSG&)>& pre_translate = {});

} // namespace platform::user
