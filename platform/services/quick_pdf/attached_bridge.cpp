#include "platform/services/quick_pdf/attached_bridge.h"

namespace quick_pdf {
namespace {

const DeviceContextBridge* bridge = nullptr;

} // namespace

const DeviceContextBridge* attached_bridge()
{
    return bridge;
}

} // namespace quick_pdf

extern "C" void AttachDeviceContexts(const DeviceContextBridge* bridge)
{
    // A loader of another layout would call through pointers that mean something else.
    quick_pdf::bridge = bridge && bridge->version == kDeviceContextBridgeVersion ? bridge : nullptr;
}
