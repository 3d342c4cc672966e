#pragma once

// Running the calling thread's mouse hook chain, for the queue's hand-out of input messages.

#include <cstddef>

#include "platform/win32/user/hooks.h"

namespace platform::user {

/// Calls the newest mouse hook of the calling thread (which passes the call on with
/// CallNextHookEx); 0 without hooks. Non-zero means the message is discarded.
LRESULT run_mouse_hooks(int code, UINT message, MOUSEHOOKSTRUCT& info);

/// How many mouse hooks the calling thread has installed.
std::size_t mouse_hook_count();

} // namespace platform::user
