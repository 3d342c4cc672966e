/*
 * Keeps a DC's path brackets. BeginPath discards any earlier path and starts recording, and
 * EndPath marks the path complete. SelectClipPath and PathToRegion turn a complete path into a
 * region and then discard the path. AbortPath clears the path at any stage. A call made at the
 * wrong stage fails with ERROR_INVALID_PARAMETER.
 */
#include "platform/win32/gdi/path.h"

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/raster.h"

namespace gdi = platform::gdi;
using Stage = gdi::PathFigures::Stage;

namespace {

// The area a completed path encloses. Figures overlap by the fill mode: ALTERNATE leaves out
// what an even number of figures cover, WINDING keeps it.
gdi::RegionPtr path_area(const gdi::DeviceContext& dc)
{
    const int mode = dc.state.poly_fill_mode;
    gdi::RegionPtr area(cairo_region_create());
    auto add = [&](const cairo_region_t* figure) {
        if (mode == WINDING)
            cairo_region_union(area.get(), figure);
        else
            cairo_region_xor(area.get(), figure);
    };
    for (const std::vector<POINT>& polygon : dc.path.polygons) {
        // The fill mode also decides how a single polygon's overlaps with itself fill; a
        // degenerate polygon yields an empty mask and is skipped.
        const gdi::Mask mask = gdi::polygon_mask(polygon, mode);
        if (!mask.empty())
            add(mask.to_region().get());
    }
    for (const gdi::RegionPtr& figure : dc.path.areas)
        add(figure.get());
    return area;
}

std::shared_ptr<gdi::DeviceContext> dc_with_path(HDC hdc, Stage stage)
{
    auto dc = gdi::lookup_dc(hdc);
    // A DC that cannot be found passes through as null, without the stage error.
    if (dc && dc->path.stage != stage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dc;
}

} // namespace

BOOL BeginPath(HDC hdc)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    dc->path = {};
    dc->path.stage = Stage::Recording;
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    auto dc = dc_with_path(hdc, Stage::Recording);
    if (!dc)
        return FALSE;
    dc->path.stage = Stage::Complete;
    return TRUE;
}

BOOL AbortPath(HDC hdc)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    dc->path = {};
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    auto dc = dc_with_path(hdc, Stage::Recording);
    if (!dc)
        return FALSE;
    dc->path.figure_open = false;
    return TRUE;
}

BOOL SelectClipPath(HDC hdc, int mode)
{
    auto dc = dc_with_path(hdc, Stage::Complete);
    if (!dc)
        return FALSE;
    if (mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::RegionPtr area = path_area(*dc);
    // The path is discarded before the clip is combined, so it is gone even when select_clip
    // fails.
    dc->path = {};
    return gdi::select_clip(*dc, area.get(), mode) == ERROR ? FALSE : TRUE;
}

HRGN PathToRegion(HDC hdc)
{
    auto dc = dc_with_path(hdc, Stage::Complete);
    if (!dc)
        return nullptr;
    auto region = std::make_shared<gdi::Region>();
    region->region = path_area(*dc);
    dc->path = {};
    // The result is a new region object that the caller owns and must delete.
    return static_cast<HRGN>(gdi::register_object(region));
}
