/*
 * Lays out one line of text with Pango, unhinted and with unrounded glyph positions so that widths
 * match what the PDF surface draws. line_layout builds the layout that text_width measures on a
 * throwaway recording surface and draw_text shows on the page's context, so a width measured first
 * agrees with the drawn line.
 */
#include "platform/services/pdf_canvas/text.h"

#include <memory>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace pdf_canvas {
namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};

/// A layout of one line, measured without hinting, as the PDF surface measures.
std::unique_ptr<PangoLayout, GObjectUnref> line_layout(cairo_t* cr, const Font& font, const std::string& text)
{
    std::unique_ptr<PangoLayout, GObjectUnref> layout(pango_cairo_create_layout(cr));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Pango rounds glyph positions to whole units, here points, by default: a line would come out
    // up to a point per glyph off the widths the fonts give.
    pango_context_set_round_glyph_positions(context, FALSE);
    // The layout does not pick up the context's changed font options and rounding until told they
    // changed.
    pango_layout_context_changed(layout.get());
    std::unique_ptr<PangoFontDescription, FontDescriptionFree> description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.face.c_str());
    // Absolute size in Pango units of 1/1024 point: size 10 becomes 10240.
    pango_font_description_set_absolute_size(description.get(), font.size * PANGO_SCALE);
    pango_font_description_set_weight(description.get(), font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout.get(), description.get());
    if (font.underline) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout.get(), attributes);
        // The layout holds its own reference to the list, so dropping this one keeps the
        // underline.
        pango_attr_list_unref(attributes);
    }
    // One paragraph only: line breaks in the text do not start new lines.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), int(text.size()));
    return layout;
}

} // namespace

double text_width(const Font& font, const std::string& text)
{
    // A context over a vector surface, whose fonts are unhinted as on the page.
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    PangoRectangle logical {};
    // The layout is a temporary freed at the end of this statement, before the context it was made
    // on is destroyed.
    pango_layout_get_extents(line_layout(cr, font, text).get(), nullptr, &logical);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Logical width from Pango units back to points: 10240 gives 10.
    return double(logical.width) / PANGO_SCALE;
}

void draw_text(cairo_t* cr, double page_height, double x, double baseline, const Font& font, const Color& color,
               const std::string& text)
{
    cairo_save(cr);
    std::unique_ptr<PangoLayout, GObjectUnref> layout = line_layout(cr, font, text);
    const double ascent = double(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
    // Pango draws from the layout's top edge, so the point moves up by the ascent: on a page 842
    // high with baseline 100 and ascent 8 it goes to 734, which puts the baseline at 742 = 842 -
    // 100.
    cairo_move_to(cr, x, page_height - baseline - ascent);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

} // namespace pdf_canvas
