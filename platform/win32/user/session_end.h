#pragma once

// The end of the user's session on this system: a logout or a shutdown sends SIGTERM (or SIGHUP
// when the terminal goes) where the desktop of Windows sends WM_QUERYENDSESSION and
// WM_ENDSESSION. Both signals take the window messages' path, so that a program keeps its unsaved
// work the same way whichever way its session ends.

#include "platform/win32/user/window.h"

namespace platform::user {

/// Sends WM_QUERYENDSESSION and then WM_ENDSESSION (TRUE) to every top-level window of the
/// calling thread and ends its message loop with WM_QUIT: the session is ending, so an answer of
/// FALSE to the query delays nothing.
void end_session_of_thread();

} // namespace platform::user

/// The layer's extension for a program's start: from now on SIGTERM and SIGHUP end the session
/// of the calling thread's windows (platform::user::end_session_of_thread) from inside its
/// message loop, when the loop dispatches the thread message WM_ENDSESSION that they post. The
/// handler only writes to a pipe; a watcher thread posts the message. FALSE with the last error
/// set when the pipe, the handlers or the thread could not be set up; a second call does nothing.
BOOL AfxEndSessionOnSignals();
