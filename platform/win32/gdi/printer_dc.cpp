#include "platform/win32/gdi/printer_dc.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include <cairo.h>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"

namespace platform::gdi {

/// The document of a printer DC: the host to start jobs with, the sheet, and the job while a
/// document is open.
struct PrinterDocument {
    platform::host::Host* host = nullptr;
    PrinterDcSetup setup;
    SIZE sheet {}; ///< device pixels
    int dpi = 600;
    std::unique_ptr<platform::host::PrintJob> job;
    int page = 0; ///< pages started in this document since it began or was restarted
    bool in_page = false;
    bool dropping = false; ///< the open page lies outside the chosen pages and is discarded

    bool prints(int number) const
    {
        if (setup.pages.empty())
            return true;
        return std::any_of(setup.pages.begin(), setup.pages.end(),
            [number](const platform::host::PageRange& range) { return number >= range.from && number <= range.to; });
    }
};

namespace {

std::atomic<int> g_next_job { 1 };

/// Drawing outside a document goes nowhere: a recording surface of the sheet's size.
ContextPtr idle_context(SIZE sheet)
{
    const cairo_rectangle_t extents { 0, 0, double(sheet.cx), double(sheet.cy) };
    SurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    return ContextPtr(cairo_create(recording.get()));
}

void retarget(DeviceContext& dc, ContextPtr cr)
{
    dc.target.cr = std::move(cr);
    dc.target.image = nullptr;
    dc.target.origin = {};
    dc.target.visible = rect_region(0, 0, dc.printer->sheet.cx, dc.printer->sheet.cy);
}

/// The printer document of a DC; null with the last error for anything that is not a printer DC.
std::shared_ptr<DeviceContext> printer_dc(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = lookup_dc(hdc);
    if (dc && !dc->printer) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return dc;
}

/// Ends the open page: shown on the job's surface, or discarded when it is not to print.
void close_page(DeviceContext& dc)
{
    PrinterDocument& document = *dc.printer;
    cairo_t* cr = dc.target.cr.get();
    if (document.dropping)
        cairo_pattern_destroy(cairo_pop_group(cr));
    else
        cairo_show_page(cr);
    document.in_page = false;
    document.dropping = false;
}

/// Drops the job (cancelling it unless it was finished) and points the DC nowhere again.
void close_document(DeviceContext& dc)
{
    PrinterDocument& document = *dc.printer;
    if (document.in_page && document.dropping)
        cairo_pattern_destroy(cairo_pop_group(dc.target.cr.get()));
    document.in_page = false;
    document.dropping = false;
    retarget(dc, idle_context(document.sheet));
    document.job.reset();
}

} // namespace

HDC create_printer_dc(platform::host::Host& host, const PrinterDcSetup& setup)
{
    std::optional<platform::host::PrinterSetup> printer = host.printer();
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool landscape = setup.orientation == platform::host::PageOrientation::Landscape;
    const double width_pt = landscape ? printer->paper_height : printer->paper_width;
    const double height_pt = landscape ? printer->paper_width : printer->paper_height;
    const int dpi = printer->dpi > 0 ? printer->dpi : 600;
    auto document = std::make_shared<PrinterDocument>();
    document->host = &host;
    document->setup = setup;
    document->dpi = dpi;
    document->sheet = { LONG(std::lround(width_pt * dpi / 72.0)), LONG(std::lround(height_pt * dpi / 72.0)) };

    // The job's surface is the whole sheet, so there is no unprintable margin to report.
    DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.horz_res = caps.physical_width = document->sheet.cx;
    caps.vert_res = caps.physical_height = document->sheet.cy;
    caps.horz_size = int(std::lround(width_pt * 25.4 / 72.0));
    caps.vert_size = int(std::lround(height_pt * 25.4 / 72.0));
    caps.logpixels_x = caps.logpixels_y = dpi;
    caps.physical_offset_x = caps.physical_offset_y = 0;
    ContextPtr cr = idle_context(document->sheet);
    HDC hdc = create_cairo_dc(cr.get(), document->sheet, caps, true);
    if (std::shared_ptr<DeviceContext> dc = lookup_dc(hdc))
        dc->printer = std::move(document);
    return hdc;
}

} // namespace platform::gdi

using platform::gdi::DeviceContext;

int StartDocA(HDC hdc, const DOCINFOA* lpdi)
{
    std::shared_ptr<DeviceContext> dc = platform::gdi::printer_dc(hdc);
    if (!dc)
        return SP_ERROR;
    platform::gdi::PrinterDocument& document = *dc->printer;
    if (document.job) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    platform::host::PrintJobRequest request;
    if (lpdi != nullptr && lpdi->lpszDocName != nullptr)
        request.title = platform::base::ansi_to_utf8(lpdi->lpszDocName);
    request.orientation = document.setup.orientation;
    std::string error;
    document.job = document.host->start_print_job(request, error);
    if (!document.job) {
        std::fprintf(stderr, "scrivlo: a print job cannot start: %s\n", error.c_str());
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The job's surface counts in points; the DC draws in the printer's pixels.
    platform::gdi::ContextPtr cr(cairo_create(document.job->surface()));
    cairo_scale(cr.get(), 72.0 / document.dpi, 72.0 / document.dpi);
    platform::gdi::retarget(*dc, std::move(cr));
    document.page = 0;
    return platform::gdi::g_next_job++;
}

int StartPage(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = platform::gdi::printer_dc(hdc);
    if (!dc)
        return SP_ERROR;
    platform::gdi::PrinterDocument& document = *dc->printer;
    if (!document.job || document.in_page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    document.in_page = true;
    document.dropping = !document.prints(++document.page);
    // A page outside the chosen ones is drawn into a group that EndPage throws away.
    if (document.dropping)
        cairo_push_group(dc->target.cr.get());
    return 1;
}

int EndPage(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = platform::gdi::printer_dc(hdc);
    if (!dc)
        return SP_ERROR;
    if (!dc->printer->in_page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    platform::gdi::close_page(*dc);
    return 1;
}

int EndDoc(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = platform::gdi::printer_dc(hdc);
    if (!dc)
        return SP_ERROR;
    platform::gdi::PrinterDocument& document = *dc->printer;
    if (!document.job) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (document.in_page)
        platform::gdi::close_page(*dc);
    // The job's context goes before the job sends its surface.
    std::unique_ptr<platform::host::PrintJob> job = std::move(document.job);
    platform::gdi::close_document(*dc);
    const bool sent = job->finish();
    return sent ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = platform::gdi::printer_dc(hdc);
    if (!dc)
        return SP_ERROR;
    if (!dc->printer->job) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    platform::gdi::close_document(*dc);
    return 1;
}

int RestartPageCount(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = platform::gdi::printer_dc(hdc);
    if (!dc)
        return SP_ERROR;
    platform::gdi::PrinterDocument& document = *dc->printer;
    if (!document.job || document.in_page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    document.page = 0;
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC)
{
    return platform::gdi::printer_dc(hdc) ? 1 : SP_ERROR;
}
