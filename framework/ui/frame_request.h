#pragma once

// The main frame's side of WM_FRAME_REQUEST: the gate that keeps requests from reaching a frame
// that is going away, and the live-message sender. A request's value belongs to whoever holds it
// last: the sender until the message is on its way, then the frame, and while the frame shuts down
// the drain that deletes what is still queued.

#include "framework/base/x_json_value.h"
#include "framework/ui/send_json_message_box.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

// wParam ID_LIVEMESSAGE (resource.h) carries a message of the live change channel. It is posted;
// the frame hands it to the online store and to the current page.

/// Lets requests through; the main frame calls it once it can handle them.
void OpenFrameRequestGate();

/// Stops further requests, then removes the requests still queued for hWndFrame and deletes their
/// values unhandled. Once it returns, no PostLiveMessage reaches the frame any more.
void CloseFrameRequestGate(HWND hWndFrame);

/// Whether the gate lets requests through.
BOOL IsFrameRequestGateOpen();

/// Posts a heap copy of the message to the calling thread's main window (a worker's is the
/// application's). FALSE, with nothing left allocated, when there is no thread object or main
/// window, the gate is closed, the copy cannot be made or the post fails.
BOOL PostLiveMessage(const XJsonValue& message);
