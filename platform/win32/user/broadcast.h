#pragma once

// Where PostMessage(HWND_BROADCAST, ...) meets the process bridge: the window manager posts to
// this process's top-levels, and the bridge carries registered messages to the other processes
// of the same user and back.

#include "platform/win32/base/types.h"

namespace platform::user {

/// Posts a message to every top-level window of this process; thread-safe.
void post_to_all_top_levels(UINT message, WPARAM wParam, LPARAM lParam);

/// Sends a registered message (0xC000..0xFFFF) to every other process that listens; messages
/// this process never registered are not sent.
void send_to_other_processes(UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::user
