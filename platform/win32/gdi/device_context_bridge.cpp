/*
 * Fills in the device-context bridge for a run-time loaded library, so that it can make DCs over
 * its own Cairo contexts, delete them, and draw into an existing DC through a callback. Creation
 * turns a pixel size and DPI into display caps. Painting wraps the callback in DrawScope and clips
 * it to the DC's effective clip.
 */
#include "platform/win32/gdi/device_context_bridge.h"

#include <cairo.h>

#include "platform/win32/base/modules.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/device_context.h"

namespace platform::gdi {

namespace {

constexpr double kMillimetresPerInch = 25.4;

void* bridge_create_dc(cairo_t* cr, int width, int height, int dpi)
{
    if (!cr || width <= 0 || height <= 0 || dpi <= 0)
        return nullptr;
    DeviceCaps caps;
    caps.technology = DT_RASDISPLAY;
    caps.horz_res = width;
    caps.vert_res = height;
    // Physical size in millimetres, rounded to the nearest unit: 1920 px at 96 dpi gives 508 mm,
    // and 1080 px gives 285.75, which rounds to 286.
    caps.horz_size = int(width * kMillimetresPerInch / dpi + 0.5);
    caps.vert_size = int(height * kMillimetresPerInch / dpi + 0.5);
    caps.logpixels_x = dpi;
    caps.logpixels_y = dpi;
    return create_cairo_dc(cr, SIZE { width, height }, caps, false);
}

void bridge_delete_dc(void* dc)
{
    DeleteDC(static_cast<HDC>(dc));
}

int bridge_paint(void* handle, void (*draw)(cairo_t* cr, int printing, void* data), void* data)
{
    auto dc = lookup_dc(static_cast<HDC>(handle));
    if (!dc || !draw)
        return 0;
    DrawScope scope(*dc);
    RegionPtr area = dc->effective_clip();
    cairo_t* cr = dc->target.cr.get();
    // The save and restore keep the clip and any state the callback sets from leaking into the
    // DC's later drawing.
    cairo_save(cr);
    clip_to_region(cr, area.get());
    draw(cr, dc->printing ? 1 : 0, data);
    cairo_restore(cr);
    return 1;
}

const DeviceContextBridge bridge {
    kDeviceContextBridgeVersion,
    &bridge_create_dc,
    &bridge_delete_dc,
    &bridge_paint,
};

} // namespace

const DeviceContextBridge& device_context_bridge()
{
    return bridge;
}

} // namespace platform::gdi
