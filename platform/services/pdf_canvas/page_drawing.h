#pragma once

// Lines, boxes and pictures on a page of a written document. Positions are points from
// the page's bottom-left corner; a box is given by its left and upper edge, its width and height.
// `cr` and `page_height` come from WrittenDocument::drawing_page.

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace pdf_canvas {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct LineStyle {
    double width = 1;
    Color color;
    /// Dashes of this length with gaps of `gap`; 0 draws a solid line.
    double dash = 0;
    double gap = 0;
    bool round_caps = false;
};

void draw_line(cairo_t* cr, double page_height, double x1, double y1, double x2, double y2, const LineStyle& line);

enum class BoxPaint { Outline, Fill, FillAndOutline };

/// A rectangle, with rounded corners of `radius` points when it is above 0.
void draw_box(cairo_t* cr, double page_height, double left, double top, double width, double height, double radius,
              BoxPaint paint, const LineStyle& line, const Color& fill);

/// A picture of WrittenDocument::image stretched over the box; false for a box without area.
bool draw_image(cairo_t* cr, double page_height, cairo_surface_t* image, double left, double top, double width,
                double height);

} // namespace pdf_canvas
