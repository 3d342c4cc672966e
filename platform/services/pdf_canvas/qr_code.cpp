#include "platform/services/pdf_canvas/qr_code.h"

#include <memory>

#include <cairo.h>
#include <qrencode.h>

namespace pdf_canvas {
namespace {

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

bool draw_qr_code(cairo_t* cr, double page_height, double left, double top, double size, const std::string& text)
{
    if (!(size > 0))
        return false;
    // Eight-bit data of the given length, so that a text holding a NUL byte is cut nowhere.
    std::unique_ptr<QRcode, QrCodeFree> code(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M));
    if (!code)
        return false;
    const int modules = code->width;
    const double module = size / modules;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            // The lowest bit of each module tells a dark one.
            if (code->data[row * modules + column] & 1)
                cairo_rectangle(cr, left + column * module, page_height - top + row * module, module, module);
        }
    }
    // One fill for the whole symbol, so that neighbouring modules leave no hairline between them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

} // namespace pdf_canvas
