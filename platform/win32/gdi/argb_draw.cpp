/*
 * Turns the caller's premultiplied ARGB pixels into the form the chosen mode needs, then wraps
 * them in a cairo image surface. That surface is painted with OVER and nearest sampling, stretched
 * over the device rectangle and clipped to the DC's clip cut down to that rectangle. Drawing
 * happens inside a DrawScope and a cairo save/restore pair. The source surface is finished before
 * the converted pixels are freed.
 */
#include "platform/win32/gdi/argb_draw.h"

#include <cairo.h>

#include <vector>

#include "platform/win32/gdi/device_context.h"

namespace platform::gdi {

namespace {

/// The pixels as `how` wants them composited with OVER.
std::vector<std::uint32_t> prepared(const ArgbPixels& pixels, ArgbDraw how)
{
    // Works on a copy, so the caller's pixels stay untouched; the count is computed in size_t so
    // that width × height cannot overflow int.
    std::vector<std::uint32_t> out(pixels.argb, pixels.argb + std::size_t(pixels.width) * pixels.height);
    for (std::uint32_t& pixel : out) {
        switch (how) {
        case ArgbDraw::Blend:
            break;
        case ArgbDraw::Colour:
            // Forcing alpha to 0xFF makes OVER replace the destination with the stored colour
            // bytes.
            pixel |= 0xFF000000u;
            break;
        case ArgbDraw::Mask:
            // Alpha 0x80 or more becomes opaque black and anything less becomes fully transparent,
            // which OVER leaves alone; for example 0x7F gives 0.
            pixel = (pixel >> 24) >= 0x80 ? 0xFF000000u : 0u;
            break;
        }
    }
    return out;
}

} // namespace

bool draw_argb(HDC hdc, int x, int y, int cx, int cy, const ArgbPixels& pixels, ArgbDraw how)
{
    std::shared_ptr<DeviceContext> dc = lookup_dc(hdc);
    if (!dc)
        return false;
    const RECT area = dc->to_device_rect({ x, y, x + cx, y + cy });
    // Empty pixels or an empty target area count as success with nothing drawn.
    if (pixels.width <= 0 || pixels.height <= 0 || area.right == area.left || area.bottom == area.top)
        return true;
    std::vector<std::uint32_t> argb = prepared(pixels, how);
    // Cairo's ARGB32 is premultiplied 32-bit ARGB in native order: the same values.
    SurfacePtr image { cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                           CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                                           pixels.width * 4) };
    RegionPtr clip = dc->effective_clip();
    const cairo_rectangle_int_t bounds { area.left, area.top, area.right - area.left, area.bottom - area.top };
    cairo_region_intersect_rectangle(clip.get(), &bounds);
    const int count = cairo_region_num_rectangles(clip.get());
    // A fully clipped draw succeeds without opening a DrawScope.
    if (count == 0)
        return true;

    DrawScope scope(*dc);
    cairo_t* cr = dc->target.cr.get();
    // Save and restore keep this clip and transform out of the DC's later drawing.
    cairo_save(cr);
    clip_to_region(cr, clip.get());
    cairo_translate(cr, area.left, area.top);
    // For example, 16×16 pixels into a 32×48 device area scales by 2 and 3, so each pixel covers a
    // 2×3 block.
    cairo_scale(cr, double(area.right - area.left) / pixels.width, double(area.bottom - area.top) / pixels.height);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    // A page surface may still refer to the source; finishing it makes that reference a copy
    // before the pixels go.
    cairo_surface_finish(image.get());
    return true;
}

} // namespace platform::gdi
