/*
 * Implements the device-context layer: DeviceContext objects for memory bitmaps, cairo surfaces,
 * caller-supplied cairo contexts and the screen are registered as HDC handles, and the Win32
 * attribute functions reach them through lookup_dc to read or write their DcState. Pens, brushes,
 * fonts and bitmaps are held through Selection values that keep each object's selection count
 * current, and SaveDC/RestoreDC keep a stack of DcState copies. Screen capabilities and the
 * system-colour callback are process-wide state shared by every DC. Pixel work on a memory DC is
 * bracketed by begin_draw or begin_read before and end_draw after, which keep the target and any
 * DIB section in step with the selected bitmap.
 */
#include "platform/win32/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/modules.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/device_context_bridge.h"

namespace platform::gdi {
namespace {

// Guards `screen`; set_screen_caps writes it and screen_caps copies it out whole under the lock,
// so a reader never sees a half-updated set.
std::mutex screen_mutex;
DeviceCaps screen {};

// Counts how many Selection values currently hold the object; a null object is ignored.
void add_selection(GdiObject* object)
{
    if (object)
        ++object->selections;
}

void drop_selection(GdiObject* object)
{
    if (object)
        --object->selections;
}

// Subtracts the source origin, scales by to_ext/from_ext, rounds half away from zero, adds the
// target origin and saturates to the LONG range. Example: value 150, window org 100 ext 2,
// viewport org 10 ext 4 gives (150-100)*4/2 = 100, plus 10 = 110.
LONG map_coordinate(LONG value, LONG from_org, LONG from_ext, LONG to_org, LONG to_ext)
{
    const double scaled = (double(value) - double(from_org)) * double(to_ext) / double(from_ext);
    return LONG(std::clamp(std::round(scaled) + double(to_org), -2147483648.0, 2147483647.0));
}

// Moves ownership into the handle table; calls that already looked the DC up keep it alive through
// their own shared_ptr.
HDC register_dc(std::shared_ptr<DeviceContext> dc)
{
    return static_cast<HDC>(platform::base::register_handle(std::move(dc)));
}

// Libraries loaded at run time draw through the bridge. Installing it from the file that makes
// every DC ties it to each program that draws; both sides are constant-initialised, so the order
// of the libraries' statics does not matter.
const bool device_context_bridge_installed = [] {
    platform::base::set_device_context_bridge(&device_context_bridge());
    return true;
}();

} // namespace

// Each DC copies its caps when created, so a change here reaches only DCs made afterwards. The DPI
// is used for both axes.
void set_screen_caps(int width, int height, int dpi)
{
    std::scoped_lock lock(screen_mutex);
    screen.horz_res = width;
    screen.vert_res = height;
    screen.logpixels_x = dpi;
    screen.logpixels_y = dpi;
    // The size in millimetres follows from the DPI, as the display driver reports it.
    screen.horz_size = int(std::lround(width * 25.4 / dpi));
    screen.vert_size = int(std::lround(height * 25.4 / dpi));
}

DeviceCaps screen_caps()
{
    std::scoped_lock lock(screen_mutex);
    return screen;
}

// Holding the object also raises its selection count, and the destructor lowers it again, so the
// count always matches the number of live Selections that point at it.
Selection::Selection(std::shared_ptr<GdiObject> object) : m_object(std::move(object))
{
    add_selection(m_object.get());
}

Selection::Selection(const Selection& other) : m_object(other.m_object)
{
    add_selection(m_object.get());
}

Selection& Selection::operator=(const Selection& other)
{
    if (this != &other) {
        // Raising the new count before lowering the old one means that, when both Selections share
        // one object, its count never dips below its true value.
        add_selection(other.m_object.get());
        drop_selection(m_object.get());
        m_object = other.m_object;
    }
    return *this;
}

Selection::~Selection()
{
    drop_selection(m_object.get());
}

// Selected objects are shared, with their counts raised by the Selection copies, but the clip
// region is deep-copied, so a SaveDC snapshot and the live state each own a separate region.
DcState::DcState(const DcState& other)
    : pen(other.pen), brush(other.brush), font(other.font), bitmap(other.bitmap),
      clip(other.clip ? copy_region(other.clip.get()) : nullptr), text_color(other.text_color),
      bk_color(other.bk_color), bk_mode(other.bk_mode), poly_fill_mode(other.poly_fill_mode),
      stretch_mode(other.stretch_mode), text_align(other.text_align), map_mode(other.map_mode),
      window_org(other.window_org), window_ext(other.window_ext), viewport_org(other.viewport_org),
      viewport_ext(other.viewport_ext), position(other.position), brush_org(other.brush_org)
{
}

RegionPtr copy_region(const cairo_region_t* region)
{
    return RegionPtr(cairo_region_copy(region));
}

// A negative width or height is clamped to zero, so an inverted rectangle such as left 10, right 4
// gives an empty region.
RegionPtr rect_region(int left, int top, int right, int bottom)
{
    const cairo_rectangle_int_t rect { left, top, std::max(0, right - left), std::max(0, bottom - top) };
    return RegionPtr(cairo_region_create_rectangle(&rect));
}

// Replaces the current path with one rectangle for each rectangle in the region. Cairo keeps a
// region's rectangles from overlapping, so each area is covered once under either fill rule.
void region_path(cairo_t* cr, const cairo_region_t* region)
{
    cairo_new_path(cr);
    const int count = cairo_region_num_rectangles(region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(region, i, &rect);
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    }
}

void clip_to_region(cairo_t* cr, const cairo_region_t* region)
{
    region_path(cr, region);
    cairo_clip(cr);
}

// A fresh DC starts with a black pen, a white brush and the system font; bitmap and clip are left
// empty.
DeviceContext::DeviceContext(DcKind dc_kind, DeviceCaps dc_caps, bool is_printing)
    : kind(dc_kind), caps(dc_caps), printing(is_printing)
{
    state.pen = Selection(stock_object(BLACK_PEN));
    state.brush = Selection(stock_object(WHITE_BRUSH));
    state.font = Selection(stock_object(SYSTEM_FONT));
}

POINT DeviceContext::to_device(POINT p) const
{
    return { map_coordinate(p.x, state.window_org.x, state.window_ext.cx, state.viewport_org.x, state.viewport_ext.cx),
             map_coordinate(p.y, state.window_org.y, state.window_ext.cy, state.viewport_org.y, state.viewport_ext.cy) };
}

POINT DeviceContext::to_logical(POINT p) const
{
    return { map_coordinate(p.x, state.viewport_org.x, state.viewport_ext.cx, state.window_org.x, state.window_ext.cx),
             map_coordinate(p.y, state.viewport_org.y, state.viewport_ext.cy, state.window_org.y, state.window_ext.cy) };
}

// A negative extent flips an axis, so the corners are reordered. With a viewport extent of -1
// against 1, top 0 and bottom 10 map to 0 and -10, which gives top -10 and bottom 0.
RECT DeviceContext::to_device_rect(const RECT& r) const
{
    const POINT a = to_device({ r.left, r.top });
    const POINT b = to_device({ r.right, r.bottom });
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) };
}

// Widths 0 and 1 stay one device pixel, and MM_TEXT keeps the width as given. Otherwise only the
// horizontal scale is applied: width 3 with viewport 2 against window 1 becomes 6, and the result
// is never below 1.
int DeviceContext::device_pen_width(int logical_width) const
{
    if (logical_width <= 1)
        return 1;
    if (state.map_mode == MM_TEXT)
        return logical_width;
    const double scale = std::abs(double(state.viewport_ext.cx) / double(state.window_ext.cx));
    return std::max(1, int(std::lround(logical_width * scale)));
}

// The visible area of the target, narrowed by the DC's clip region when one is set; the caller
// owns the new region.
RegionPtr DeviceContext::effective_clip() const
{
    RegionPtr area = copy_region(target.visible.get());
    if (state.clip)
        cairo_region_intersect(area.get(), state.clip.get());
    return area;
}

// Returns early without touching cairo when nothing of the region is visible. Antialiasing is off,
// so edges land on whole pixels, and save/restore keep the context's source and antialias settings
// for later drawing.
void DeviceContext::fill_region(const cairo_region_t* region, COLORREF color)
{
    RegionPtr area = effective_clip();
    cairo_region_intersect(area.get(), region);
    const int count = cairo_region_num_rectangles(area.get());
    if (count == 0)
        return;
    cairo_t* cr = target.cr.get();
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    region_path(cr, area.get());
    set_source_color(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Coordinates are device coordinates of the DC: they are checked against the visible region, then
// shifted by target.origin into image pixels. The call fails when the target has no readable
// image.
bool DeviceContext::read_pixel(int x, int y, std::uint32_t& pixel) const
{
    if (!target.image || !cairo_region_contains_point(target.visible.get(), x, y))
        return false;
    const int ix = x + target.origin.x;
    const int iy = y + target.origin.y;
    if (ix < 0 || iy < 0 || ix >= cairo_image_surface_get_width(target.image)
        || iy >= cairo_image_surface_get_height(target.image))
        return false;
    // Flushing writes cairo's pending drawing into memory before the raw bytes are read.
    cairo_surface_flush(target.image);
    const unsigned char* data = cairo_image_surface_get_data(target.image);
    const int stride = cairo_image_surface_get_stride(target.image);
    // Masking keeps the low 24 bits. For cairo's 32-bit formats these hold red in bits 16-23 and
    // blue in bits 0-7, which is not COLORREF byte order.
    pixel = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(iy) * stride)[ix] & 0x00FFFFFF;
    return true;
}

// Only a memory DC with a bitmap selected is affected. make_own runs first so that begin_read then
// sees the bitmap's new surface and retargets to it.
void DeviceContext::begin_draw()
{
    if (Bitmap* selected = bitmap(); selected && kind == DcKind::Memory)
        selected->make_own();
    begin_read();
}

void DeviceContext::begin_read()
{
    Bitmap* selected = bitmap();
    if (!selected || kind != DcKind::Memory)
        return;
    // The bitmap may have taken its own copy of shared pixels since it was selected.
    if (target.image != selected->surface.get())
        retarget_to_bitmap();
    // A selected DIB section also runs pull_dib before its pixels are used.
    if (selected->dib_section)
        selected->pull_dib();
}

// Unlike begin_draw, this has no memory-DC check: any DC with a DIB section selected flushes
// cairo's pending drawing into the surface before push_dib runs.
void DeviceContext::end_draw()
{
    if (Bitmap* selected = bitmap(); selected && selected->dib_section) {
        cairo_surface_flush(selected->surface.get());
        selected->push_dib();
    }
}

// The first line after a figure closes opens a new polygon at `from`; later lines add only `to`,
// so joined lines share their endpoints.
void DeviceContext::add_path_line(POINT from, POINT to)
{
    if (!path.figure_open) {
        path.polygons.push_back({ from });
        path.figure_open = true;
    }
    path.polygons.back().push_back(to);
}

// Requires a selected bitmap. A new cairo context replaces the old one, which drops any transform
// or clip it had, and the visible area becomes the whole bitmap at origin zero.
void DeviceContext::retarget_to_bitmap()
{
    Bitmap* selected = bitmap();
    target.cr.reset(cairo_create(selected->surface.get()));
    target.image = selected->surface.get();
    target.origin = {};
    target.visible = rect_region(0, 0, selected->width, selected->height);
}

std::shared_ptr<DeviceContext> lookup_dc(HDC hdc)
{
    return platform::base::lookup_handle<DeviceContext>(hdc);
}

// The translation puts device (0,0) at `origin` on the surface. Only image surfaces set
// target.image, so read_pixel fails on any other kind. The visible region is copied, so the caller
// keeps its own.
HDC create_surface_dc(cairo_surface_t* surface, POINT origin, const cairo_region_t* visible)
{
    auto dc = std::make_shared<DeviceContext>(DcKind::Surface, screen_caps(), false);
    dc->target.cr.reset(cairo_create(surface));
    cairo_translate(dc->target.cr.get(), origin.x, origin.y);
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        dc->target.image = surface;
    dc->target.origin = origin;
    dc->target.visible = copy_region(visible);
    return register_dc(std::move(dc));
}

bool is_printing_dc(HDC hdc)
{
    auto dc = lookup_dc(hdc);
    return dc && dc->printing;
}

// Drawing goes into a 1x1 throwaway image that the cairo context keeps alive after `sink` is
// released. target.image stays null, so reads fail, while the visible region spans the screen size
// so clipping still works.
HDC create_screen_dc()
{
    const DeviceCaps caps = screen_caps();
    auto dc = std::make_shared<DeviceContext>(DcKind::Surface, caps, false);
    SurfacePtr sink(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    dc->target.cr.reset(cairo_create(sink.get()));
    dc->target.visible = rect_region(0, 0, caps.horz_res, caps.vert_res);
    return register_dc(std::move(dc));
}

namespace {

// Null until set_system_color_source runs; it is atomic so setting and reading from different
// threads do not race.
std::atomic<COLORREF (*)(int)> system_color_source = nullptr;

} // namespace

void set_system_color_source(COLORREF (*color_of)(int index))
{
    system_color_source = color_of;
}

// Values 1 to 31 are a system colour index plus one: value 6 reads index 5. Without a colour
// source this fails with ERROR_INVALID_HANDLE. Any other value must be a Brush, which counts as
// hollow when its style is BS_NULL.
bool brush_argument_color(HBRUSH brush, COLORREF& color, bool& hollow)
{
    // Handles start far above the system colour indexes, so a small value is an index + 1.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= 31) {
        COLORREF (*color_of)(int) = system_color_source;
        if (!color_of) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        color = color_of(int(value - 1)) & 0xFFFFFF;
        hollow = false;
        return true;
    }
    auto object = lookup<Brush>(brush);
    if (!object)
        return false;
    color = object->log.lbColor;
    hollow = object->log.lbStyle == BS_NULL;
    return true;
}

// Takes its own reference to `cr`, so the caller may release theirs.
HDC create_cairo_dc(cairo_t* cr, SIZE size, const DeviceCaps& caps, bool printing)
{
    auto dc = std::make_shared<DeviceContext>(DcKind::Cairo, caps, printing);
    dc->target.cr.reset(cairo_reference(cr));
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_surface_t* surface = cairo_get_target(cr);
    // Pixels are readable only when device pixels are the surface's pixels, shifted.
    const bool pure_shift = matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0
        && matrix.x0 == std::floor(matrix.x0) && matrix.y0 == std::floor(matrix.y0);
    // Example: a translation of 12.0 gives origin 12 and readable pixels, while 12.5 or any
    // scaling leaves target.image null.
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE && pure_shift) {
        dc->target.image = surface;
        dc->target.origin = { LONG(matrix.x0), LONG(matrix.y0) };
    }
    // The visible area is 0..size in device units, whatever the matrix is.
    dc->target.visible = rect_region(0, 0, size.cx, size.cy);
    return register_dc(std::move(dc));
}

} // namespace platform::gdi

using platform::gdi::DeviceContext;
using platform::gdi::lookup_dc;

// A null hdc is allowed; a non-null one must be a live DC, though nothing else is taken from it.
// Caps always come from the screen, and the default bitmap is selected before retargeting.
HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !lookup_dc(hdc))
        return nullptr;
    auto dc = std::make_shared<DeviceContext>(platform::gdi::DcKind::Memory, platform::gdi::screen_caps(), false);
    dc->state.bitmap = platform::gdi::Selection(platform::gdi::default_bitmap());
    dc->retarget_to_bitmap();
    return platform::gdi::register_dc(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    return platform::base::unregister_handle<DeviceContext>(hdc) ? TRUE : FALSE;
}

// Returns the new stack depth, which is the 1-based level that RestoreDC accepts, or 0 for a bad
// handle.
int SaveDC(HDC hdc)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(std::make_unique<platform::gdi::DcState>(dc->state));
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return FALSE;
    const int depth = int(dc->saved.size());
    // A negative value counts back from the top: with depth 3, -1 gives level 3 and -3 gives level
    // 1.
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (nSavedDC == 0 || level < 1 || level > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::gdi::DcState& restored = *dc->saved[level - 1];
    // This must be read before state.bitmap is overwritten.
    const bool bitmap_changed = restored.bitmap.get() != dc->state.bitmap.get();
    // Fields are copied one by one, so any field added to DcState must be added here too. The clip
    // is moved out because the saved entry is discarded below.
    dc->state.pen = restored.pen;
    dc->state.brush = restored.brush;
    dc->state.font = restored.font;
    dc->state.bitmap = restored.bitmap;
    dc->state.clip = std::move(restored.clip);
    dc->state.text_color = restored.text_color;
    dc->state.bk_color = restored.bk_color;
    dc->state.bk_mode = restored.bk_mode;
    dc->state.poly_fill_mode = restored.poly_fill_mode;
    dc->state.stretch_mode = restored.stretch_mode;
    dc->state.text_align = restored.text_align;
    dc->state.map_mode = restored.map_mode;
    dc->state.window_org = restored.window_org;
    dc->state.window_ext = restored.window_ext;
    dc->state.viewport_org = restored.viewport_org;
    dc->state.viewport_ext = restored.viewport_ext;
    dc->state.position = restored.position;
    dc->state.brush_org = restored.brush_org;
    // Drops the restored level and every level above it.
    dc->saved.resize(level - 1);
    if (bitmap_changed && dc->kind == platform::gdi::DcKind::Memory)
        dc->retarget_to_bitmap();
    return TRUE;
}

// Bit depth, planes and raster capabilities are fixed values, NUMCOLORS reports -1, and an unknown
// index or a bad handle returns 0.
int GetDeviceCaps(HDC hdc, int index)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return 0;
    const platform::gdi::DeviceCaps& caps = dc->caps;
    switch (index) {
    case TECHNOLOGY: return caps.technology;
    case HORZSIZE: return caps.horz_size;
    case VERTSIZE: return caps.vert_size;
    case HORZRES: return caps.horz_res;
    case VERTRES: return caps.vert_res;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return caps.logpixels_x;
    case LOGPIXELSY: return caps.logpixels_y;
    case PHYSICALWIDTH: return caps.physical_width;
    case PHYSICALHEIGHT: return caps.physical_height;
    case PHYSICALOFFSETX: return caps.physical_offset_x;
    case PHYSICALOFFSETY: return caps.physical_offset_y;
    default: return 0;
    }
}

// GDI objects report their own type and DCs report OBJ_MEMDC or OBJ_DC. Anything else sets
// ERROR_INVALID_HANDLE and returns 0.
DWORD GetObjectType(HGDIOBJ h)
{
    std::shared_ptr<platform::base::HandleObject> object = platform::base::find_handle(h);
    if (auto* gdi = dynamic_cast<platform::gdi::GdiObject*>(object.get()))
        return gdi->type();
    if (auto* dc = dynamic_cast<DeviceContext*>(object.get()))
        return dc->kind == platform::gdi::DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

namespace {

// Sets one DC attribute and returns the old value, or `failure` for a bad handle.
template <class T, class Member>
T swap_state(HDC hdc, Member member, T value, T failure)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return failure;
    T old = dc->state.*member;
    dc->state.*member = value;
    return old;
}

template <class T, class Member>
T read_state(HDC hdc, Member member, T failure)
{
    auto dc = lookup_dc(hdc);
    return dc ? dc->state.*member : failure;
}

BOOL read_point(HDC hdc, POINT platform::gdi::DcState::*member, LPPOINT lppt)
{
    auto dc = lookup_dc(hdc);
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->state.*member;
    return TRUE;
}

// `old` is optional and is filled before the new value is written.
BOOL set_point(HDC hdc, POINT platform::gdi::DcState::*member, POINT value, LPPOINT old)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->state.*member;
    dc->state.*member = value;
    return TRUE;
}

BOOL read_size(HDC hdc, SIZE platform::gdi::DcState::*member, SIZE* lpsz)
{
    auto dc = lookup_dc(hdc);
    if (!dc || !lpsz)
        return FALSE;
    *lpsz = dc->state.*member;
    return TRUE;
}

// Extents matter only in MM_ANISOTROPIC; elsewhere the call succeeds and changes nothing.
BOOL set_extent(HDC hdc, SIZE platform::gdi::DcState::*member, int x, int y, SIZE* old)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return FALSE;
    // The old extent is reported even when the mode makes the call a no-op or the new size is
    // rejected.
    if (old)
        *old = dc->state.*member;
    if (dc->state.map_mode != MM_ANISOTROPIC)
        return TRUE;
    // Zero is refused because map_coordinate divides by the window and viewport extents.
    if (x == 0 || y == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    dc->state.*member = { x, y };
    return TRUE;
}

} // namespace

using platform::gdi::DcState;

// Masking to 24 bits drops the high byte of the colour; a bad handle returns CLR_INVALID.
COLORREF SetBkColor(HDC hdc, COLORREF color) { return swap_state<COLORREF>(hdc, &DcState::bk_color, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return read_state<COLORREF>(hdc, &DcState::bk_color, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return swap_state<COLORREF>(hdc, &DcState::text_color, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return read_state<COLORREF>(hdc, &DcState::text_color, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    // The mode is checked before the handle, so a bad mode with a bad handle reports
    // ERROR_INVALID_PARAMETER.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swap_state<int>(hdc, &DcState::bk_mode, mode, 0);
}

int GetBkMode(HDC hdc) { return read_state<int>(hdc, &DcState::bk_mode, 0); }

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return swap_state<int>(hdc, &DcState::poly_fill_mode, mode, 0);
}

int GetPolyFillMode(HDC hdc) { return read_state<int>(hdc, &DcState::poly_fill_mode, 0); }

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return FALSE;
    // In a path bracket a move starts a new figure.
    if (dc->recording_path())
        dc->path.figure_open = false;
    return set_point(hdc, &DcState::position, { x, y }, lppt);
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) { return read_point(hdc, &DcState::position, lppt); }
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DcState::brush_org, { x, y }, lppt); }
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) { return read_point(hdc, &DcState::brush_org, lppt); }

// Only MM_TEXT and MM_ANISOTROPIC are accepted. Switching to MM_TEXT resets both extents to 1:1,
// which leaves mapping a pure origin shift; switching to MM_ANISOTROPIC keeps the current extents,
// and origins are always kept.
int SetMapMode(HDC hdc, int mode)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return 0;
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int old = dc->state.map_mode;
    dc->state.map_mode = mode;
    if (mode == MM_TEXT) {
        dc->state.window_ext = { 1, 1 };
        dc->state.viewport_ext = { 1, 1 };
    }
    return old;
}

int GetMapMode(HDC hdc) { return read_state<int>(hdc, &DcState::map_mode, 0); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DcState::window_org, { x, y }, lppt); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt) { return read_point(hdc, &DcState::window_org, lppt); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return set_point(hdc, &DcState::viewport_org, { x, y }, lppt); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) { return read_point(hdc, &DcState::viewport_org, lppt); }
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* lpsz) { return set_extent(hdc, &DcState::window_ext, x, y, lpsz); }
BOOL GetWindowExtEx(HDC hdc, SIZE* lpsz) { return read_size(hdc, &DcState::window_ext, lpsz); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* lpsz) { return set_extent(hdc, &DcState::viewport_ext, x, y, lpsz); }
BOOL GetViewportExtEx(HDC hdc, SIZE* lpsz) { return read_size(hdc, &DcState::viewport_ext, lpsz); }

// The old origin is reported before the offset is added.
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->state.viewport_org;
    dc->state.viewport_org.x += x;
    dc->state.viewport_org.y += y;
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    auto dc = lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->state.window_org;
    dc->state.window_org.x += x;
    dc->state.window_org.y += y;
    return TRUE;
}

// A count of zero or less converts nothing and succeeds; a null array fails only when points are
// requested.
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    auto dc = lookup_dc(hdc);
    if (!dc || (c > 0 && !lppt))
        return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = dc->to_device(lppt[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    auto dc = lookup_dc(hdc);
    if (!dc || (c > 0 && !lppt))
        return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = dc->to_logical(lppt[i]);
    return TRUE;
}
