#pragma once

// How other threads reach the user interface: a private message to the main window carrying a
// heap JSON value. From the moment the message leaves, the main window owns the value and deletes
// it after handling, in every case; the sender never touches it again.

#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// The request to the main window; lParam is the heap XJsonValue it takes over. The number is
/// that of a system message that carries no lParam, so a real one is told apart by its null value.
inline constexpr UINT WM_FRAME_REQUEST = 0x0033;
// wParam ID_MESSAGEBOX (resource.h) asks for a message box in the JSON form UniMessageBoxJson
// reads. It is sent; the answer is the button chosen.

/// Sends a heap copy of the box to the calling thread's main window (a worker's is the
/// application's) and waits until it has been answered; returns that answer. 0 when there is no
/// thread object, no main window, the window is gone, the frame's request gate is closed, the copy
/// cannot be made or the window died before it handled the request (the copy is then freed here).
int SendJsonMessageBox(const XJsonValue& box);
