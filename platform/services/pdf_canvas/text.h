#pragma once

// Text on a page of a written document, laid out with Pango on the process's fontconfig, so that a
// Windows face name finds its metric-compatible face; the PDF surface embeds the glyphs it uses.

#include <string>

#include "platform/services/pdf_canvas/page_drawing.h"

namespace pdf_canvas {

struct Font {
    std::string face;
    double size = 10; ///< points
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

/// The advance width of a line of UTF-8 text in points.
double text_width(const Font& font, const std::string& text);

/// One line of UTF-8 text starting at `x` on the baseline `baseline` (points from the bottom).
void draw_text(cairo_t* cr, double page_height, double x, double baseline, const Font& font, const Color& color,
               const std::string& text);

} // namespace pdf_canvas
