#pragma once

// The loader's device-context bridge as the library received it; null until then.

#include "platform/services/quick_pdf/quick_pdf_functions.h"

namespace quick_pdf {

const DeviceContextBridge* attached_bridge();

} // namespace quick_pdf
