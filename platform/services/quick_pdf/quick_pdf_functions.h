#pragma once

// The calling interface of libquickpdf.so, included by the library and by the program that loads
// it. Plain C types only: texts are UTF-16, a device context is the layer's HDC passed as void*.
// The library links none of the layer; it draws into the layer's DCs and makes DCs over its own
// surfaces through the DeviceContextBridge that the layer's loader hands to it.

#include <cstdint>

typedef struct _cairo cairo_t;

extern "C" {

/// The bridge's layout; a module refuses a bridge of another version.
inline constexpr int kDeviceContextBridgeVersion = 1;

struct DeviceContextBridge {
    int version;
    /// A DC over a Cairo context whose user space is the page's units: `width` x `height` units
    /// reported as HORZRES/VERTRES at `dpi` per inch, not printing. Null on failure.
    void* (*create_dc)(cairo_t* cr, int width, int height, int dpi);
    void (*delete_dc)(void* dc);
    /// Runs `draw` on the DC's context in device pixels, with the DC's origin and clip applied,
    /// inside its draw bracket; `printing` tells a printer DC. 0 for a handle that is not a DC.
    int (*paint)(void* dc, void (*draw)(cairo_t* cr, int printing, void* data), void* data);
};

/// What a module exports to receive the bridge when it is loaded.
typedef void (*AttachDeviceContextsFunction)(const DeviceContextBridge* bridge);

} // extern "C"
