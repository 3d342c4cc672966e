#pragma once

// The drawing layer's side of the device-context bridge: what a run-time loaded library (the PDF
// library) calls to draw into the layer's DCs and to make DCs over its own Cairo surfaces.

#include "platform/services/quick_pdf/quick_pdf_functions.h"

namespace platform::gdi {

/// The filled-in bridge; the layer installs it into the loader when it starts.
const DeviceContextBridge& device_context_bridge();

} // namespace platform::gdi
