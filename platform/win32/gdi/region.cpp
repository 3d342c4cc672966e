/*
 * Implements the Win32 region and clip calls on cairo regions: each HRGN is a registered Region
 * object that owns one cairo region, and rounded and elliptic regions come from raster masks
 * turned into one-pixel-high runs. Region arithmetic works on a copy of the first source and
 * stores it last, so a destination may also be a source. The clip calls keep an optional clip
 * region in the DC state, in device units; when it is absent, the target's visible area serves as
 * the starting clip. Results report NULLREGION, SIMPLEREGION or COMPLEXREGION from the rectangle
 * count of the DC's effective clip.
 */
#include "platform/win32/gdi/region.h"

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/raster.h"

namespace gdi = platform::gdi;

namespace {

// The type follows the number of rectangles cairo holds for the region, so an elliptic region,
// made of many rows, is COMPLEXREGION.
int region_type(const cairo_region_t* region)
{
    const int count = cairo_region_num_rectangles(region);
    return count == 0 ? NULLREGION : (count == 1 ? SIMPLEREGION : COMPLEXREGION);
}

// The new Region object takes ownership of the cairo region, and the handle is whatever
// register_object hands back for it.
HRGN register_region(gdi::RegionPtr region)
{
    auto object = std::make_shared<gdi::Region>();
    object->region = std::move(region);
    return static_cast<HRGN>(gdi::register_object(std::move(object)));
}

// Windows accepts the corners in either order.
gdi::RegionPtr normalised_rect(int x1, int y1, int x2, int y2)
{
    // For example, (10, 20, 0, 5) gives the box from (0, 5) to (10, 20).
    return gdi::rect_region(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

RECT box_of(const cairo_region_t* region)
{
    // An empty region gives the zero rectangle, not cairo's extents.
    if (cairo_region_is_empty(region))
        return {};
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(region, &extents);
    return { extents.x, extents.y, extents.x + extents.width, extents.y + extents.height };
}

// The clip area before any clip region: everything the DC may draw on.
gdi::RegionPtr current_clip(const gdi::DeviceContext& dc)
{
    // Both branches return a copy, so callers can combine into it and leave the DC untouched until
    // they store the result.
    return dc.state.clip ? gdi::copy_region(dc.state.clip.get()) : gdi::copy_region(dc.target.visible.get());
}

int clip_result(const gdi::DeviceContext& dc)
{
    // This is the type of the clip the DC actually applies, not of the stored clip region alone.
    return region_type(dc.effective_clip().get());
}

} // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return register_region(normalised_rect(x1, y1, x2, y2));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    // A null rectangle sets ERROR_INVALID_PARAMETER and creates nothing.
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    // The corners are ordered as in normalised_rect, and the mask is built with the default limit,
    // so the whole figure is rasterised.
    return register_region(gdi::round_rect_mask(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                                std::max(y1, y2), w, h)
                               .to_region());
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return register_region(
        gdi::ellipse_mask(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)).to_region());
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    // An unknown handle fails without setting a last error.
    auto region = gdi::lookup<gdi::Region>(hrgn);
    if (!region)
        return FALSE;
    region->region = normalised_rect(left, top, right, bottom);
    return TRUE;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    auto destination = gdi::lookup<gdi::Region>(hrgnDst);
    auto first = gdi::lookup<gdi::Region>(hrgnSrc1);
    // The second source is looked up only for modes that use it, so RGN_COPY accepts any hrgnSrc2.
    if (!destination || !first)
        return ERROR;
    // The mode constants run from RGN_AND to RGN_COPY, so this check rejects every other value
    // before any work is done.
    if (iMode < RGN_AND || iMode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    gdi::RegionPtr result = gdi::copy_region(first->region.get());
    if (iMode != RGN_COPY) {
        auto second = gdi::lookup<gdi::Region>(hrgnSrc2);
        if (!second)
            return ERROR;
        switch (iMode) {
        case RGN_AND: cairo_region_intersect(result.get(), second->region.get()); break;
        case RGN_OR: cairo_region_union(result.get(), second->region.get()); break;
        case RGN_XOR: cairo_region_xor(result.get(), second->region.get()); break;
        case RGN_DIFF: cairo_region_subtract(result.get(), second->region.get()); break;
        }
    }
    // The destination may be one of the sources, so it changes only now.
    destination->region = std::move(result);
    return region_type(destination->region.get());
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    auto region = gdi::lookup<gdi::Region>(hrgn);
    if (!region)
        return ERROR;
    // Translation keeps the rectangle count, so the type returned is the same as before the move.
    cairo_region_translate(region->region.get(), x, y);
    return region_type(region->region.get());
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    auto first = gdi::lookup<gdi::Region>(hrgn1);
    auto second = gdi::lookup<gdi::Region>(hrgn2);
    if (!first || !second)
        return FALSE;
    // An unknown handle on either side gives FALSE rather than an error.
    return cairo_region_equal(first->region.get(), second->region.get()) ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    auto region = gdi::lookup<gdi::Region>(hrgn);
    return region && cairo_region_contains_point(region->region.get(), x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect)
{
    auto region = gdi::lookup<gdi::Region>(hrgn);
    if (!region || !lprect)
        return FALSE;
    // The rectangle is normalised first, so inverted corners test the same area; any overlap with
    // the region gives TRUE.
    gdi::RegionPtr rect = normalised_rect(lprect->left, lprect->top, lprect->right, lprect->bottom);
    cairo_region_intersect(rect.get(), region->region.get());
    return cairo_region_is_empty(rect.get()) ? FALSE : TRUE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    auto region = gdi::lookup<gdi::Region>(hrgn);
    if (!region || !lprc)
        return ERROR;
    *lprc = box_of(region->region.get());
    return region_type(region->region.get());
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    auto dc = gdi::lookup_dc(hdc);
    auto region = gdi::lookup<gdi::Region>(hrgn);
    // brush_argument_color fills in color and hollow; a hollow brush succeeds without drawing.
    COLORREF color = 0;
    bool hollow = false;
    if (!dc || !region || !gdi::brush_argument_color(hbr, color, hollow))
        return FALSE;
    if (hollow)
        return TRUE;
    // The region is in logical units: map each of its rectangles.
    gdi::RegionPtr device(cairo_region_create());
    // Mapping each rectangle and taking their union keeps the region's shape under the DC's
    // mapping.
    const int count = cairo_region_num_rectangles(region->region.get());
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region->region.get(), i, &r);
        const RECT mapped = dc->to_device_rect({ r.x, r.y, r.x + r.width, r.y + r.height });
        const cairo_rectangle_int_t d { mapped.left, mapped.top, mapped.right - mapped.left, mapped.bottom - mapped.top };
        cairo_region_union_rectangle(device.get(), &d);
    }
    gdi::DrawScope scope(*dc);
    dc->fill_region(device.get(), color);
    return TRUE;
}

namespace platform::gdi {

int select_clip(DeviceContext& dc, const cairo_region_t* region, int mode)
{
    // A null region is accepted only with RGN_COPY, where it removes the clip so that the DC falls
    // back to its visible area.
    if (!region) {
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        dc.state.clip.reset();
        return clip_result(dc);
    }
    RegionPtr clip = current_clip(dc);
    switch (mode) {
    // RGN_COPY discards the copy of the current clip and takes the given region as it is.
    case RGN_COPY: clip = copy_region(region); break;
    case RGN_AND: cairo_region_intersect(clip.get(), region); break;
    case RGN_OR: cairo_region_union(clip.get(), region); break;
    case RGN_XOR: cairo_region_xor(clip.get(), region); break;
    case RGN_DIFF: cairo_region_subtract(clip.get(), region); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
    }
    // The clip is stored only after a valid mode, so a bad mode leaves it as it was.
    dc.state.clip = std::move(clip);
    return clip_result(dc);
}

} // namespace platform::gdi

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return ERROR;
    std::shared_ptr<gdi::Region> region;
    // A null hrgn passes on as null, which select_clip accepts only with RGN_COPY, while a
    // non-null handle that is not a region fails.
    if (hrgn && !(region = gdi::lookup<gdi::Region>(hrgn)))
        return ERROR;
    return gdi::select_clip(*dc, region ? region->region.get() : nullptr, mode);
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

namespace {

/// Combines the clip with a rectangle given in logical units.
int combine_clip_rect(HDC hdc, const RECT& logical,
                      cairo_status_t (*combine)(cairo_region_t*, const cairo_region_t*))
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return ERROR;
    // The clip lives in device units, so the rectangle is mapped before it is combined.
    const RECT r = dc->to_device_rect(logical);
    gdi::RegionPtr clip = current_clip(*dc);
    gdi::RegionPtr rect = gdi::rect_region(r.left, r.top, r.right, r.bottom);
    // For example, with no clip on a 100 by 100 visible area and an identity mapping,
    // IntersectClipRect(10, 10, 50, 50) leaves a clip of the square from (10, 10) to (50, 50).
    combine(clip.get(), rect.get());
    dc->state.clip = std::move(clip);
    return clip_result(*dc);
}

} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return combine_clip_rect(hdc, { left, top, right, bottom }, cairo_region_intersect);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return combine_clip_rect(hdc, { left, top, right, bottom }, cairo_region_subtract);
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc || !lprect)
        return ERROR;
    gdi::RegionPtr area = dc->effective_clip();
    const RECT box = box_of(area.get());
    // Each corner of the device box is mapped back separately; min and max reorder them when the
    // mapping flips an axis.
    const POINT a = dc->to_logical({ box.left, box.top });
    const POINT b = dc->to_logical({ box.right, box.bottom });
    *lprect = { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) };
    return region_type(area.get());
}

int GetClipRgn(HDC hdc, HRGN hrgn)
{
    auto dc = gdi::lookup_dc(hdc);
    auto region = gdi::lookup<gdi::Region>(hrgn);
    if (!dc || !region)
        return -1;
    // With no clip region, hrgn keeps its old contents.
    if (!dc->state.clip)
        return 0;
    region->region = gdi::copy_region(dc->state.clip.get());
    return 1;
}
