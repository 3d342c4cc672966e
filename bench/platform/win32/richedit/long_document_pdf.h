#pragma once

// The long document's way to a PDF, shared by its benchmarks: the page it is cut on (the one its
// file asks for, read as the tests read it), a PDF of that page, and the cutting (and drawing) of
// every page.

#include <cairo-pdf.h>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/page_formatter.h"
#include "tests/platform/win32/richedit/page_setup.h"

namespace bench::long_document {

using platform::richedit::PageFormatter;
using platform::richedit::RichTextDocument;

using richedit_test::PageSetup;

constexpr double k_twips_per_point = 20.0;

inline FORMATRANGE page_band(HDC hdc, const PageSetup& setup)
{
    FORMATRANGE range {};
    range.hdc = range.hdcTarget = hdc;
    range.rc = { setup.left, setup.top, setup.paper_width - setup.right, setup.paper_height - setup.bottom };
    range.rcPage = { 0, 0, setup.paper_width, setup.paper_height };
    range.chrg = { 0, -1 };
    return range;
}

/// A PDF of the paper's size. Without a path its bytes are counted and dropped, so that writing
/// the file is measured but no disk is; with one it is written to that file.
class PdfSink {
public:
    explicit PdfSink(const PageSetup& setup, const char* path = nullptr)
        : m_surface(path ? cairo_pdf_surface_create(path, setup.paper_width / k_twips_per_point, setup.paper_height / k_twips_per_point)
                         : cairo_pdf_surface_create_for_stream(&PdfSink::write, &m_bytes, setup.paper_width / k_twips_per_point,
                                                               setup.paper_height / k_twips_per_point)),
          m_cr(cairo_create(m_surface))
    {
        platform::gdi::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.logpixels_x = caps.logpixels_y = 72;
        caps.horz_res = int(setup.paper_width / k_twips_per_point);
        caps.vert_res = int(setup.paper_height / k_twips_per_point);
        m_hdc = platform::gdi::create_cairo_dc(m_cr, { caps.horz_res, caps.vert_res }, caps, true);
    }
    ~PdfSink()
    {
        DeleteDC(m_hdc);
        cairo_destroy(m_cr);
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
    }
    PdfSink(const PdfSink&) = delete;
    PdfSink& operator=(const PdfSink&) = delete;

    HDC hdc() const { return m_hdc; }
    /// Ends the file; false when it could not be written whole. Nothing is drawn after it.
    bool finish()
    {
        cairo_surface_finish(m_surface);
        return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    }
    void next_page() { cairo_show_page(m_cr); }

private:
    static cairo_status_t write(void* closure, const unsigned char*, unsigned int length)
    {
        *static_cast<std::size_t*>(closure) += length;
        return CAIRO_STATUS_SUCCESS;
    }

    std::size_t m_bytes = 0;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    HDC m_hdc = nullptr;
};

/// Cuts the whole document; with a sink, draws each page into it.
inline int cut_pages(const RichTextDocument& document, const PageSetup& setup, PageFormatter& formatter, HDC hdc,
                     PdfSink* sink)
{
    FORMATRANGE range = page_band(hdc, setup);
    int pages = 0;
    do {
        range.chrg.cpMin = formatter.format_range(document, range, false);
        if (sink) {
            formatter.display_band();
            sink->next_page();
        }
        ++pages;
    } while (range.chrg.cpMin < document.length());
    return pages;
}

} // namespace bench::long_document
