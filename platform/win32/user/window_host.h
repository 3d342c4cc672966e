#pragma once

// Where the window manager meets the host: the choice of host, native windows of top-levels,
// presenting surfaces, and what the event sink calls to change windows after desktop events.

#include "platform/host/host.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

/// The host in use: the installed one, else the fallback host the program chose, installed on
/// first use.
platform::host::Host& window_host();

/// The top-level (or layered popup) whose native window this is, or null.
HWND window_of_native(platform::host::NativeWindow native);
/// The native window of a top-level, or 0.
platform::host::NativeWindow native_of_window(HWND hwnd);

/// The desktop moved or resized a top-level: its client area now lies at `client` (screen). The
/// window gets WM_WINDOWPOSCHANGING/CHANGED (and so WM_SIZE/WM_MOVE) as after SetWindowPos,
/// without the native window being moved again.
void top_level_configured(HWND hwnd, const platform::host::Rect& client);
/// The desktop maximized, minimized or restored a top-level.
void top_level_state_changed(HWND hwnd, platform::host::WindowState state);
/// The desktop asked to close a top-level: WM_SYSCOMMAND/SC_CLOSE is sent to it.
void top_level_close_requested(HWND hwnd);
/// The host's keyboard focus entered or left a native window: activation follows (with
/// WM_ACTIVATEAPP when the application as a whole gains or loses it).
void top_level_focus_changed(HWND hwnd, bool focused);

/// Makes a top-level of the calling thread the active window, telling the old and the new one
/// with `how` (WA_ACTIVE, or WA_CLICKACTIVE for a mouse click); returns the previous one.
HWND activate_window(HWND top_level, WORD how);

/// Brings a visible top-level's native window to the front of the desktop. The host raises only
/// by activating, so this activates it there too.
void raise_native_window(HWND top_level);

/// Paints what is pending and presents every damaged top-level of the calling thread.
void present_pending();

} // namespace platform::user
