#pragma once

// Watching a thread's input without owning the windows it goes to: a control that serves other
// windows (a tool tip) learns of their mouse and keys here instead of subclassing them, which
// would fight with a framework that subclasses the same windows.

#include "platform/win32/user/messages.h"

namespace platform::user {

/// Called with each input message the calling thread's queue hands out for processing, before it
/// is dispatched; hooks that discard a message keep it from observers too.
using InputObserver = void (*)(const MSG& message, void* context);

/// Adds an observer of the calling thread's input; the pair (observer, context) identifies it.
void add_input_observer(InputObserver observer, void* context);
/// Removes it again; an observer removed while the thread's observers run is not called after.
void remove_input_observer(InputObserver observer, void* context);

/// Runs the calling thread's observers; the message queue calls it.
void observe_input(const MSG& message);

} // namespace platform::user
