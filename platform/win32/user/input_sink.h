#pragma once

// The window layer's side of the host: host events become input messages in the queues and
// changes of the top-level windows.

#include "platform/host/host.h"

namespace platform::user {

/// The one sink the window layer gives every host.
platform::host::EventSink& input_event_sink();

} // namespace platform::user
