#pragma once

// The state behind an HDC, and the seams through which the window manager and the page output
// create DCs over their own surfaces.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

/// What GetDeviceCaps reports beyond the pixel format.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int horz_res = 1920;
    int vert_res = 1080;
    int horz_size = 508; ///< millimetres
    int vert_size = 286;
    int logpixels_x = 96;
    int logpixels_y = 96;
    int physical_width = 0;
    int physical_height = 0;
    int physical_offset_x = 0;
    int physical_offset_y = 0;
};

/// The screen as the host describes it; memory DCs report the screen's resolution and DPI.
void set_screen_caps(int width, int height, int dpi);
DeviceCaps screen_caps();

/// Where a DC draws: a Cairo context whose user space is the DC's device pixels, already
/// clipped to what the DC may touch, plus, when the pixels can be read, the image surface with
/// the DC's origin in it.
struct Target {
    ContextPtr cr;
    cairo_surface_t* image = nullptr; ///< borrowed from `cr`'s target; null when not readable
    POINT origin {};
    RegionPtr visible; ///< the drawable area in device coordinates
};

/// A selected object: counts itself in the object's selections while it is held.
class Selection {
public:
    Selection() = default;
    explicit Selection(std::shared_ptr<GdiObject> object);
    Selection(const Selection& other);
    Selection& operator=(const Selection& other);
    ~Selection();
    GdiObject* get() const { return m_object.get(); }
    const std::shared_ptr<GdiObject>& object() const { return m_object; }

private:
    std::shared_ptr<GdiObject> m_object;
};

/// Everything SaveDC keeps and RestoreDC brings back.
struct DcState {
    Selection pen;
    Selection brush;
    Selection font;
    Selection bitmap;
    RegionPtr clip; ///< device coordinates; null when there is no clip region
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int poly_fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    UINT text_align = 0;
    int map_mode = MM_TEXT;
    POINT window_org {};
    SIZE window_ext { 1, 1 };
    POINT viewport_org {};
    SIZE viewport_ext { 1, 1 };
    POINT position {};
    POINT brush_org {};

    DcState() = default;
    DcState(const DcState& other);
    DcState& operator=(const DcState&) = delete;
};

/// The figures of a path bracket, in device pixels. Lines collect into polygons; closed figures
/// (rectangles, ellipses...) arrive as the areas they would cover when drawn.
struct PathFigures {
    enum class Stage { None, Recording, Complete };
    Stage stage = Stage::None;
    std::vector<std::vector<POINT>> polygons;
    std::vector<RegionPtr> areas;
    bool figure_open = false; ///< whether the next line continues the last polygon
};

enum class DcKind { Memory, Surface, Cairo };

/// A printer DC's document and the job its pages go to (printer_dc.cpp).
struct PrinterDocument;

class DeviceContext final : public platform::base::HandleObject {
public:
    DeviceContext(DcKind dc_kind, DeviceCaps dc_caps, bool is_printing);

    DcKind kind;
    DeviceCaps caps;
    bool printing = false;
    DcState state;
    std::vector<std::unique_ptr<DcState>> saved;
    Target target;
    PathFigures path;
    /// Printer DCs only; goes with the DC, cancelling a job that was not ended.
    std::shared_ptr<PrinterDocument> printer;

    bool recording_path() const { return path.stage == PathFigures::Stage::Recording; }
    /// Adds a line from the current position to a device point to the path being recorded.
    void add_path_line(POINT from, POINT to);

    /// Logical to device coordinates by the current mapping, rounded to whole pixels.
    POINT to_device(POINT logical) const;
    POINT to_logical(POINT device) const;
    /// A logical rectangle in device pixels, normalised so that left <= right, top <= bottom.
    RECT to_device_rect(const RECT& logical) const;
    /// A pen width in device pixels: 0 and 1 stay one pixel.
    int device_pen_width(int logical_width) const;

    /// The area drawing may touch: the target's visible area within the clip region.
    RegionPtr effective_clip() const;
    /// Fills a device region with a colour through the clip.
    void fill_region(const cairo_region_t* region, COLORREF color);
    /// Changes the target's pixels in a device region through the clip; false when the target's
    /// pixels cannot be read. `change(pixel, x, y)` gets B,G,R,x pixels as 0x00RRGGBB values; it
    /// is called directly for each pixel, since a stretch calls it for every pixel it draws.
    template <class Change>
    bool change_pixels(const cairo_region_t* region, Change&& change);
    /// The same a row span at a time: `change(pixels, left, right, y)` gets the stored pixels of
    /// device x = left up to right in row y, which it may rewrite (alpha in the top byte).
    template <class Change>
    bool change_rows(const cairo_region_t* region, Change&& change);
    /// Reads one device pixel; false outside the target or when it cannot be read.
    bool read_pixel(int x, int y, std::uint32_t& pixel) const;

    /// Brings a selected DIB section's bits into its surface before drawing, and back after.
    /// Drawing gives a bitmap that shows shared pixels its own copy first.
    void begin_draw();
    void end_draw();
    /// Brings a selected DIB section's bits into its surface before its pixels are read.
    void begin_read();

    Pen* pen() const { return static_cast<Pen*>(state.pen.get()); }
    Brush* brush() const { return static_cast<Brush*>(state.brush.get()); }
    Bitmap* bitmap() const { return static_cast<Bitmap*>(state.bitmap.get()); }

    /// Points the target at the selected bitmap (memory DCs).
    void retarget_to_bitmap();
};

template <class Change>
bool DeviceContext::change_rows(const cairo_region_t* region, Change&& change)
{
    if (!target.image)
        return false;
    RegionPtr area = effective_clip();
    cairo_region_intersect(area.get(), region);
    cairo_surface_flush(target.image);
    unsigned char* data = cairo_image_surface_get_data(target.image);
    const int stride = cairo_image_surface_get_stride(target.image);
    // The device pixels the image holds; the region may reach past them.
    const RECT image { -target.origin.x, -target.origin.y,
                       cairo_image_surface_get_width(target.image) - target.origin.x,
                       cairo_image_surface_get_height(target.image) - target.origin.y };
    const int count = cairo_region_num_rectangles(area.get());
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(area.get(), i, &rect);
        const int left = std::max<int>(rect.x, image.left);
        const int right = std::min<int>(rect.x + rect.width, image.right);
        const int top = std::max<int>(rect.y, image.top);
        const int bottom = std::min<int>(rect.y + rect.height, image.bottom);
        for (int y = top; left < right && y < bottom; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y + target.origin.y) * stride);
            change(row + (left + target.origin.x), left, right, y);
        }
    }
    cairo_surface_mark_dirty(target.image);
    return true;
}

template <class Change>
bool DeviceContext::change_pixels(const cairo_region_t* region, Change&& change)
{
    return change_rows(region, [&change](std::uint32_t* pixels, int left, int right, int y) {
        for (int x = left; x < right; ++x) {
            std::uint32_t& stored = pixels[x - left];
            std::uint32_t pixel = stored & 0x00FFFFFF;
            change(pixel, x, y);
            stored = pixel | 0xFF000000;
        }
    });
}

/// The DC behind a handle; null with ERROR_INVALID_HANDLE for anything else.
std::shared_ptr<DeviceContext> lookup_dc(HDC hdc);

/// Brackets one drawing call: DIB section bits in, drawing, bits out.
class DrawScope {
public:
    explicit DrawScope(DeviceContext& dc) : m_dc(dc) { m_dc.begin_draw(); }
    ~DrawScope() { m_dc.end_draw(); }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    DeviceContext& m_dc;
};

/// A DC over part of a surface: device (0,0) sits at `origin` of the surface and drawing stays
/// inside `visible` (device coordinates). The window manager makes window and client DCs so.
HDC create_surface_dc(cairo_surface_t* surface, POINT origin, const cairo_region_t* visible);

/// A DC over a given Cairo context whose user space is the device pixel grid of a page of
/// `size`, with its own caps; `printing` is what the MFC layer's IsPrinting reports.
HDC create_cairo_dc(cairo_t* cr, SIZE size, const DeviceCaps& caps, bool printing);

/// Combines a device region with the DC's clip region by an RGN_ mode; a null region with
/// RGN_COPY removes the clip region. Returns the region type of the new clip, or ERROR.
int select_clip(DeviceContext& dc, const cairo_region_t* region, int mode);

/// Whether the DC draws a printed page (what the MFC layer's IsPrinting reports).
bool is_printing_dc(HDC hdc);

/// The screen DC's kind of target: device pixels that exist for measuring and caps, where
/// drawing goes nowhere and no pixel can be read.
HDC create_screen_dc();

/// Where FillRect and friends find the colour of a system colour index passed as a brush
/// (COLOR_* + 1); the window manager installs it with its colour table.
void set_system_color_source(COLORREF (*color_of)(int index));
/// The colour a FillRect-style brush argument stands for: a brush handle, or a system colour
/// index + 1. False when it is neither; `hollow` reports a hollow brush.
bool brush_argument_color(HBRUSH brush, COLORREF& color, bool& hollow);

/// A region holding one rectangle.
RegionPtr rect_region(int left, int top, int right, int bottom);

/// Replaces the context's current path with the rectangles of a region.
void region_path(cairo_t* cr, const cairo_region_t* region);
/// Clips the context to a region; callers bracket it with cairo_save/cairo_restore.
void clip_to_region(cairo_t* cr, const cairo_region_t* region);

} // namespace platform::gdi
