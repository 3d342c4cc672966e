/*
 * Draws lines, boxes and pictures on a Cairo context whose user space runs down from the page's
 * top, while callers give positions measured up from the bottom, so each call flips y as
 * page_height - y. Each public call brackets its work in save/restore so its colour, dash and
 * transform do not reach the next call.
 */
#include "platform/services/pdf_canvas/page_drawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace pdf_canvas {
namespace {

void set_color(cairo_t* cr, const Color& color)
{
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
}

void set_line(cairo_t* cr, const LineStyle& line)
{
    set_color(cr, line.color);
    cairo_set_line_width(cr, line.width);
    const double dashes[] = { line.dash, line.gap };
    // A dash count of 0 turns dashing off, so both lengths must be above 0 for a pattern; a dash
    // of 3 with a gap of 0 strokes solid.
    cairo_set_dash(cr, dashes, line.dash > 0 && line.gap > 0 ? 2 : 0, 0);
    cairo_set_line_cap(cr, line.round_caps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
}

void box_path(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // Clamped to half the shorter side: a 20 by 10 box asked for radius 8 gets 5 and becomes a
    // pill; 0 or less, as with a negative side, gives plain corners.
    radius = std::min({ radius, width / 2, height / 2 });
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, width, height);
        return;
    }
    const double quarter = M_PI / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, quarter);
    cairo_arc(cr, x + radius, y + height - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

} // namespace

void draw_line(cairo_t* cr, double page_height, double x1, double y1, double x2, double y2, const LineStyle& line)
{
    cairo_save(cr);
    set_line(cr, line);
    cairo_move_to(cr, x1, page_height - y1);
    cairo_line_to(cr, x2, page_height - y2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_box(cairo_t* cr, double page_height, double left, double top, double width, double height, double radius,
              BoxPaint paint, const LineStyle& line, const Color& fill)
{
    cairo_save(cr);
    box_path(cr, left, page_height - top, width, height, radius);
    if (paint != BoxPaint::Outline) {
        set_color(cr, fill);
        cairo_fill_preserve(cr);
    }
    if (paint != BoxPaint::Fill) {
        set_line(cr, line);
        cairo_stroke(cr);
    }
    // Save and restore do not cover the path, so the path kept by fill_preserve, or left by a
    // fill-only box, is dropped here before the next call.
    cairo_new_path(cr);
    cairo_restore(cr);
}

bool draw_image(cairo_t* cr, double page_height, cairo_surface_t* image, double left, double top, double width,
                double height)
{
    const int pixels_wide = cairo_image_surface_get_width(image);
    const int pixels_high = cairo_image_surface_get_height(image);
    if (!(width > 0) || !(height > 0) || pixels_wide <= 0 || pixels_high <= 0)
        return false;
    cairo_save(cr);
    cairo_translate(cr, left, page_height - top);
    // Maps pixels onto the box: 200 by 100 pixels over 50 by 25 points scales by 0.25 both ways,
    // and the rectangle below is given in pixels.
    cairo_scale(cr, width / pixels_wide, height / pixels_high);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, pixels_wide, pixels_high);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

} // namespace pdf_canvas
