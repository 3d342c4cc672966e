// A run-time loaded library that, like the PDF library, links none of the layer: it receives the
// device-context bridge from the loader and draws through it.

#include <cairo.h>

#include "platform/services/quick_pdf/quick_pdf_functions.h"

namespace {

const DeviceContextBridge* attached = nullptr;

struct Fill {
    double red, green, blue;
    int printing = -1;
};

void fill_everything(cairo_t* cr, int printing, void* data)
{
    auto* fill = static_cast<Fill*>(data);
    fill->printing = printing;
    cairo_set_source_rgb(cr, fill->red, fill->green, fill->blue);
    cairo_paint(cr);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void AttachDeviceContexts(const DeviceContextBridge* bridge)
{
    attached = bridge && bridge->version == kDeviceContextBridgeVersion ? bridge : nullptr;
}

/// Paints the whole DC in pure blue; the bridge's answer, or -1 without a bridge. `printing`
/// receives what the bridge reported.
__attribute__((visibility("default"))) int ProbePaintBlue(void* dc, int* printing)
{
    if (!attached)
        return -1;
    Fill fill { 0, 0, 1 };
    const int result = attached->paint(dc, &fill_everything, &fill);
    *printing = fill.printing;
    return result;
}

/// Makes a DC of w x h units at `dpi` over a white image surface, hands it to `draw`, and returns
/// the surface pixel at (x, y) as 0x00RRGGBB, or -1 when no DC could be made.
__attribute__((visibility("default"))) long ProbeCanvas(int w, int h, int dpi, void (*draw)(void* dc), int x, int y)
{
    if (!attached)
        return -1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    long pixel = -1;
    if (void* dc = attached->create_dc(cr, w, h, dpi)) {
        draw(dc);
        attached->delete_dc(dc);
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        pixel = long(reinterpret_cast<const unsigned int*>(row)[x] & 0xFFFFFF);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixel;
}

} // extern "C"
