#pragma once

// QR codes of error correction level M on a page of a written document.

#include <string>

typedef struct _cairo cairo_t;

namespace pdf_canvas {

/// The symbol of `text` (bytes as they are) in black as a square of `size` points whose upper-left
/// corner is `left`, `top` (points from the page's bottom-left corner), without a quiet zone.
/// False when the text does not fit a symbol.
bool draw_qr_code(cairo_t* cr, double page_height, double left, double top, double size, const std::string& text);

} // namespace pdf_canvas
