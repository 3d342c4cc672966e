/*
 * Draws each fixture page on one Cairo PDF surface, filled with its colour and optionally carrying
 * destination "target", then adds outline items; destroying the surface finishes the file.
 */
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"

#include <cairo-pdf.h>

namespace quick_pdf_test {

void write_fixture(const std::string& path, const std::vector<FixturePage>& pages,
                   const std::vector<FixtureOutline>& outline, int named_page)
{
    // pages must not be empty; each page sets its own size below.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pages.front().width, pages.front().height);
    cairo_t* cr = cairo_create(surface);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const FixturePage& page = pages[i];
        cairo_pdf_surface_set_size(surface, page.width, page.height);
        // 0x3366CC gives 0x33/255 = 0.2, 0.4 and 0.8.
        cairo_set_source_rgb(cr, ((page.rgb >> 16) & 0xFF) / 255.0, ((page.rgb >> 8) & 0xFF) / 255.0,
                             (page.rgb & 0xFF) / 255.0);
        cairo_paint(cr);
        if (int(i) + 1 == named_page) {
            cairo_tag_begin(cr, CAIRO_TAG_DEST, "name='target'");
            cairo_tag_end(cr, CAIRO_TAG_DEST);
        }
        cairo_show_page(cr);
    }
    std::vector<int> ids;
    for (const FixtureOutline& item : outline) {
        // parent is 1-based into ids, so parent 2 hangs under the second item, which must already
        // exist.
        const int parent = item.parent ? ids[std::size_t(item.parent) - 1] : CAIRO_PDF_OUTLINE_ROOT;
        ids.push_back(cairo_pdf_surface_add_outline(surface, parent, item.title.c_str(), item.link.c_str(),
                                                    CAIRO_PDF_OUTLINE_FLAG_OPEN));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace quick_pdf_test
