#pragma once

// Runs one native modal dialog of the host the way Windows runs a modal dialog: the owner's
// top-level window is disabled, and a nested loop of the layer keeps the program's timers,
// paints, posts and sends flowing until the host reports the answer.

#include <functional>

#include "platform/host/host.h"
#include "platform/win32/base/types.h"

namespace platform::user {

/// Disables the top-level of `owner` (when it is enabled), calls `start` with the host and the
/// owner's native window, and runs a nested loop until `finished` holds; then enables the owner
/// again. False when a WM_QUIT ended the loop first.
bool run_host_modal(HWND owner, const std::function<void(host::Host&, host::NativeWindow)>& start,
                    const std::function<bool()>& finished, const char* loop_name);

} // namespace platform::user
