#include "platform/win32/richedit/paragraph_layout.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "platform/win32/gdi/document_text.h"
#include "platform/win32/richedit/picture_decoder.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/run_font.h"
#include "platform/win32/richedit/word_cache.h"

namespace platform::richedit {

namespace {

// Between the explicit stops and beyond them, tabs stop every half inch.
constexpr LONG k_default_tab_interval = 720;
// U+2028 ends a line inside a paragraph, which is what soft and page breaks do.
constexpr char32_t k_line_separator = 0x2028;

// A tab that ends this close before a stop still goes to it: the layout rounds to its units.
constexpr double k_tab_tolerance = 0.5;
// A leader of ever so small glyphs on a wide line stays a line's worth of drawing.
constexpr int k_max_leader_glyphs = 4096;
// The thick line leader is this many times the font's underline.
constexpr double k_thick_line_factor = 2.5;

// Pango counts in int; sizes from untrusted RTF are kept where its sums cannot overflow.
constexpr double k_max_units = 1 << 28;

int pango_units(double twips)
{
    return int(std::clamp(twips * PANGO_SCALE, -k_max_units, k_max_units));
}

double twips(double units)
{
    return units / PANGO_SCALE;
}

guint16 channel(BYTE value)
{
    return guint16(value * 257);
}

void insert(PangoAttrList* list, PangoAttribute* attribute, int first, int last)
{
    attribute->start_index = guint(first);
    attribute->end_index = guint(last);
    pango_attr_list_insert(list, attribute);
}

void insert_character_format(PangoAttrList* list, const CharacterFormat& format, int first, int last)
{
    PangoFontDescription* font = new_run_font(format);
    insert(list, pango_attr_font_desc_new(font), first, last);
    pango_font_description_free(font);
    if (format.underline)
        insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), first, last);
    if (format.strikeout)
        insert(list, pango_attr_strikethrough_new(TRUE), first, last);
    const COLORREF colour = format.colour.value_or(RGB(0, 0, 0));
    insert(list, pango_attr_foreground_new(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour))),
           first, last);
    if (format.highlight) {
        const COLORREF highlight = *format.highlight;
        insert(list,
               pango_attr_background_new(channel(GetRValue(highlight)), channel(GetGValue(highlight)),
                                         channel(GetBValue(highlight))),
               first, last);
    }
    if (format.y_offset != 0)
        insert(list, pango_attr_rise_new(pango_units(format.y_offset)), first, last);
    if (format.vertical != VerticalPosition::Baseline) {
        const bool up = format.vertical == VerticalPosition::Superscript;
        insert(list, pango_attr_baseline_shift_new(up ? PANGO_BASELINE_SHIFT_SUPERSCRIPT : PANGO_BASELINE_SHIFT_SUBSCRIPT),
               first, last);
        insert(list, pango_attr_font_scale_new(up ? PANGO_FONT_SCALE_SUPERSCRIPT : PANGO_FONT_SCALE_SUBSCRIPT), first,
               last);
    }
}

/// A picture stands on the line's bottom: its box reaches below the baseline by the descent of
/// the font it was inserted in, which is the line's descent unless larger text shares the line.
void insert_object(PangoAttrList* list, const EmbeddedObject& object, const CharacterFormat& format, int first,
                   int last)
{
    const SIZE size = picture_display_size(object.picture);
    PangoFontDescription* font = new_run_font(format);
    PangoFontMetrics* metrics = pango_context_get_metrics(platform::gdi::document_context(), font, nullptr);
    const int descent = pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    pango_font_description_free(font);
    const int height = pango_units(std::max<LONG>(size.cy, 1));
    PangoRectangle box { 0, descent - height, pango_units(std::max<LONG>(size.cx, 1)), height };
    insert(list, pango_attr_shape_new(&box, &box), first, last);
}

/// Soft and page breaks that end text a right, centre or decimal stop aligns. The layout counts a
/// break's glyph in the width of the text it aligns up to the next tab, which stood the text left
/// of its stop by that glyph (a table row's last cell, when a cell of the row has further lines).
/// Such a break takes no width and keeps its font's height, which is the line's height when the
/// break's font is the line's largest.
void insert_unmeasured_breaks(PangoAttrList* list, const Paragraph& paragraph, const std::vector<int>& byte_of)
{
    const std::vector<TabStop>& stops = paragraph.format.tabs;
    if (std::all_of(stops.begin(), stops.end(), [](const TabStop& stop) { return stop.kind == TabKind::Left; }))
        return;
    bool tab_on_line = false;
    std::size_t offset = 0;
    for (const Run& run : paragraph.runs) {
        for (std::size_t i = 0; i < run.length; ++i, ++offset) {
            const char32_t character = paragraph.text[offset];
            if (run.format.hidden || (character != U'\t' && character != k_line_break && character != k_page_break))
                continue;
            if (character == U'\t') {
                tab_on_line = true;
                continue;
            }
            if (tab_on_line) {
                PangoFontDescription* font = new_run_font(run.format);
                PangoFontMetrics* metrics = pango_context_get_metrics(platform::gdi::document_context(), font, nullptr);
                const int ascent = pango_font_metrics_get_ascent(metrics);
                const int descent = pango_font_metrics_get_descent(metrics);
                pango_font_metrics_unref(metrics);
                pango_font_description_free(font);
                PangoRectangle box {0, -ascent, 0, ascent + descent};
                insert(list, pango_attr_shape_new(&box, &box), byte_of[offset], byte_of[offset + 1]);
            }
            tab_on_line = false;
        }
    }
}

PangoTabAlign tab_align(TabKind kind)
{
    switch (kind) {
    case TabKind::Center: return PANGO_TAB_CENTER;
    case TabKind::Right: return PANGO_TAB_RIGHT;
    case TabKind::Decimal: return PANGO_TAB_DECIMAL;
    case TabKind::Left: break;
    }
    return PANGO_TAB_LEFT;
}

/// The paragraph's stops, then the default ones up to the wrap width, all measured from the
/// layout's left edge (`origin` twips into the format rectangle), in layout units.
std::vector<std::pair<int, PangoTabAlign>> tab_stops(const ParagraphFormat& format, double origin, LONG wrap_width)
{
    std::vector<std::pair<int, PangoTabAlign>> stops;
    double last = 0;
    for (const TabStop& stop : format.tabs) {
        if (stop.position > origin && stop.position > last) {
            stops.emplace_back(pango_units(stop.position - origin), tab_align(stop.kind));
            last = stop.position;
        }
    }
    for (double position = (std::floor(last / k_default_tab_interval) + 1) * k_default_tab_interval;
         position <= std::max<double>(wrap_width, last + k_default_tab_interval); position += k_default_tab_interval) {
        if (position > origin)
            stops.emplace_back(pango_units(position - origin), PANGO_TAB_LEFT);
    }
    return stops;
}

PangoTabArray* tab_array(const std::vector<std::pair<int, PangoTabAlign>>& stops)
{
    PangoTabArray* tabs = pango_tab_array_new(int(stops.size()), FALSE);
    for (std::size_t i = 0; i < stops.size(); ++i)
        pango_tab_array_set_tab(tabs, int(i), stops[i].second, stops[i].first);
    return tabs;
}

/// Where a right or centred line of `line_width` units starts in a layout `width` units wide, as
/// the layout places it: a right line moves left by its indent; a centred one ignores it and
/// stands on a whole twip where both widths are whole twips.
long long aligned_offset(Alignment alignment, int width, int indented, long long line_width)
{
    if (alignment == Alignment::Right)
        return width - line_width - indented;
    long long offset = (width - line_width) / 2;
    if (((width | line_width) & (PANGO_SCALE - 1)) == 0)
        offset = (offset + (PANGO_SCALE >> 1)) & ~static_cast<long long>(PANGO_SCALE - 1);
    return offset;
}

/// The stop a tab that starts `used` units into a line goes to, as the layout chooses it: the
/// first stop at least a unit past its start, the stops counting from the line's start
/// (`indented` units into the layout); past the last one, the last gap repeats with the last
/// stop's alignment.
std::pair<long long, PangoTabAlign> next_tab_stop(const std::vector<std::pair<int, PangoTabAlign>>& stops,
                                                  long long used, int indented)
{
    for (const auto& stop : stops) {
        if (stop.first - indented >= used + 1)
            return {stop.first - indented, stop.second};
    }
    const long long last = stops.back().first;
    const long long gap = stops.size() > 1 ? last - stops[stops.size() - 2].first : last;
    const long long gaps = (used + 1 + indented - last + gap - 1) / gap;
    return {last + gaps * gap - indented, stops.back().second};
}

double spaced_height(const ParagraphFormat& format, double natural)
{
    switch (format.line_spacing_rule) {
    case LineSpacingRule::AtLeast: return std::max(natural, double(format.line_spacing));
    case LineSpacingRule::Exactly: return double(std::abs(format.line_spacing));
    case LineSpacingRule::Multiple: return natural * std::max<LONG>(format.line_spacing, 0) / 240.0;
    case LineSpacingRule::Single: break;
    }
    return natural;
}

/// Where the first line and the others start, from the format rectangle's left edge (a negative
/// indent lays out as 0).
double first_indent(const ParagraphFormat& format)
{
    return std::max<LONG>(format.start_indent, 0);
}

double other_indent(const ParagraphFormat& format)
{
    return std::max<LONG>(format.start_indent + format.offset, 0);
}

/// The width lines wrap at, from the leftmost line start to the right indent, in layout units.
int layout_width(const ParagraphFormat& format, LONG wrap_width)
{
    const double origin = std::min(first_indent(format), other_indent(format));
    return std::max(1, pango_units(double(wrap_width) - origin - std::max<LONG>(format.right_indent, 0)));
}

/// Characters of scripts that neither join nor reorder and that the document faces hold, outside
/// the soft hyphen (which shows a hyphen where a line breaks at it), tabs and breaks.
bool measured_by_words(char32_t character)
{
    if (character >= 0x20 && character < 0x7f)
        return true;
    if (character >= 0xa0 && character < 0x250)
        return character != 0xad;
    // Greek, and Cyrillic without its combining marks.
    if ((character >= 0x370 && character < 0x483) || (character >= 0x48a && character < 0x500))
        return true;
    switch (character) {
    case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201a: case 0x201c: case 0x201d: case 0x201e:
    case 0x2022: case 0x2026: case 0x20ac:
        return true;
    default:
        return false;
    }
}

cairo_surface_t* picture_surface(const Picture& picture)
{
    std::optional<DecodedPicture> decoded = decode_picture(picture);
    if (!decoded || decoded->width <= 0 || decoded->height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, decoded->width, decoded->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < decoded->height; ++y)
        std::memcpy(data + std::size_t(y) * std::size_t(stride), decoded->pixels.data() + std::size_t(y) * std::size_t(decoded->width),
                    std::size_t(decoded->width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

/// The glyphs of one item of a line drawn from cached glyphs, clusters counted from the line's
/// first byte.
struct LineItem {
    PangoGlyphString* glyphs;
    int first_byte; ///< from the line's first byte
    int end_byte;
    const PangoAnalysis* analysis;
    COLORREF colour;
    bool underline;
};

/// Draws in the colour as the text engine's renderer sets a run's.
void set_source(cairo_t* cr, COLORREF colour)
{
    cairo_set_source_rgba(cr, channel(GetRValue(colour)) / 65535., channel(GetGValue(colour)) / 65535.,
                          channel(GetBValue(colour)) / 65535., 1.);
}

/// Widens the line's spaces (U+0020 and U+00A0) by `room` in all, as the layout justifies a
/// wrapped line: each space's share in proportion to its width, rounded down on the running sum,
/// to whole pixels when the room is. False when the line has no space to widen.
bool spread_over_spaces(std::vector<LineItem>& items, const char* text, int room)
{
    if (room <= 0)
        return true;
    const auto expandable = [text](const PangoGlyphString& glyphs, int i) {
        const gunichar character = g_utf8_get_char(text + glyphs.log_clusters[i]);
        return (character == 0x20 || character == 0xa0) && glyphs.glyphs[i].geometry.width != 0;
    };
    long long total = 0;
    for (const LineItem& item : items) {
        for (int i = 0; i < item.glyphs->num_glyphs; ++i) {
            if (expandable(*item.glyphs, i))
                total += item.glyphs->glyphs[i].geometry.width;
        }
    }
    if (total == 0)
        return false;
    const bool whole_pixels = (room & (PANGO_SCALE - 1)) == 0;
    long long so_far = 0;
    int added = 0;
    for (LineItem& item : items) {
        for (int i = 0; i < item.glyphs->num_glyphs; ++i) {
            if (!expandable(*item.glyphs, i))
                continue;
            so_far += item.glyphs->glyphs[i].geometry.width;
            int adjustment = int((std::uint64_t(so_far) * std::uint64_t(room)) / std::uint64_t(total)) - added;
            if (whole_pixels)
                adjustment = PANGO_UNITS_ROUND(adjustment);
            item.glyphs->glyphs[i].geometry.width += adjustment;
            added += adjustment;
        }
    }
    return true;
}

/// Shows one item's glyphs as the text engine's cairo renderer shows a run of a line `x_off`
/// layout units after the line's origin (x0, y0): the same positions, sums and calls, and the
/// text behind the glyphs where the surface keeps it. `text` is the line's.
void show_item(cairo_t* cr, const LineItem& item, const char* text, double x0, double y0, int x_off)
{
    const PangoGlyphString& glyphs = *item.glyphs;
    const double base_x = x0 + double(x_off) / PANGO_SCALE;
    const double base_y = y0 + double(0) / PANGO_SCALE;
    cairo_save(cr);
    set_source(cr, item.colour);
    cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item.analysis->font)));
    std::vector<cairo_glyph_t> shown;
    shown.reserve(std::size_t(glyphs.num_glyphs));
    int x_position = 0;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
        const PangoGlyphInfo& info = glyphs.glyphs[i];
        if (info.glyph != PANGO_GLYPH_EMPTY) {
            const double cx = base_x + double(x_position + info.geometry.x_offset) / PANGO_SCALE;
            const double cy = info.geometry.y_offset == 0 ? base_y : base_y + double(info.geometry.y_offset) / PANGO_SCALE;
            shown.push_back({info.glyph, cx, cy});
        }
        x_position += info.geometry.width;
    }
    if (cairo_surface_has_show_text_glyphs(cairo_get_target(cr))) {
        // One cluster per run of glyphs with one cluster value, empty glyphs not counted.
        std::vector<cairo_text_cluster_t> clusters;
        for (int i = 0; i < glyphs.num_glyphs;) {
            int end = i + 1;
            while (end < glyphs.num_glyphs && glyphs.log_clusters[end] == glyphs.log_clusters[i])
                ++end;
            const int next_byte = end < glyphs.num_glyphs ? glyphs.log_clusters[end] : item.end_byte;
            int count = 0;
            for (int g = i; g < end; ++g)
                count += glyphs.glyphs[g].glyph != PANGO_GLYPH_EMPTY ? 1 : 0;
            clusters.push_back({next_byte - glyphs.log_clusters[i], count});
            i = end;
        }
        cairo_show_text_glyphs(cr, text + item.first_byte, item.end_byte - item.first_byte, shown.data(), int(shown.size()),
                               clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
    } else {
        cairo_show_glyphs(cr, shown.data(), int(shown.size()));
    }
    cairo_restore(cr);
}

/// Underlines the items of a line drawn from glyphs as the text engine's renderer underlines the
/// runs of a layout's line, step by step in the same order: an underlined item's line runs under
/// the wider of its ink and logical extents at its font's underline position and thickness and
/// goes on under the next underlined item where that one's position and thickness are the same;
/// it is drawn where it ends, after the glyphs of the item that ends it. A change of colour ends
/// it at the logical end of the item before, in that item's colour, and starts the next item's
/// line there.
class LineUnderline {
public:
    LineUnderline(cairo_t* cr, double x0, double y0) : m_cr(cr), m_x0(x0), m_y0(y0) {}
    LineUnderline(const LineUnderline&) = delete;
    LineUnderline& operator=(const LineUnderline&) = delete;

    /// Before the item's glyphs are shown: the item's colour takes over.
    void begin(const LineItem& item)
    {
        if (m_colour && *m_colour != item.colour && m_pending) {
            m_rect.width = m_logical_end - m_rect.x;
            draw();
            m_pending = item.underline;
            m_rect.x = m_logical_end;
            m_rect.width = 0;
        }
        m_colour = item.colour;
    }

    /// The item's logical extent ends `end` layout units after the line's origin.
    void set_logical_end(int end) { m_logical_end = end; }

    /// After the item's glyphs are shown `x_off` layout units after the line's origin.
    void add(const LineItem& item, int x_off, const PangoRectangle& ink, const PangoRectangle& logical)
    {
        if (!item.underline) {
            if (m_pending)
                draw();
            return;
        }
        PangoFontMetrics* metrics = pango_font_get_metrics(item.analysis->font, item.analysis->language);
        PangoRectangle next;
        next.x = x_off + std::min(ink.x, logical.x);
        next.width = std::max(ink.width, logical.width);
        next.height = pango_font_metrics_get_underline_thickness(metrics);
        next.y = -pango_font_metrics_get_underline_position(metrics);
        pango_font_metrics_unref(metrics);
        if (m_pending && next.y == m_rect.y && next.height == m_rect.height) {
            m_rect.width = next.x + next.width - m_rect.x;
        } else {
            if (m_pending)
                draw();
            m_rect = next;
            m_pending = true;
        }
    }

    /// At the line's end.
    void finish()
    {
        if (m_pending)
            draw();
    }

private:
    void draw()
    {
        m_pending = false;
        cairo_save(m_cr);
        set_source(m_cr, *m_colour);
        cairo_rectangle(m_cr, m_x0 + double(m_rect.x) / PANGO_SCALE, m_y0 + double(m_rect.y) / PANGO_SCALE,
                        double(m_rect.width) / PANGO_SCALE, double(m_rect.height) / PANGO_SCALE);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }

    cairo_t* m_cr;
    double m_x0;
    double m_y0;
    bool m_pending = false;
    PangoRectangle m_rect {};
    std::optional<COLORREF> m_colour;
    int m_logical_end = 0;
};

/// A piece of a paragraph measured from words: the text between two break opportunities in one
/// run, or a tab alone.
struct WordPiece {
    std::size_t end;
    std::string_view text; ///< in the layout's text; a space for a tab
    ShapedWord shaped;     ///< a copy: the cache may start afresh while the paragraph is measured
    bool breaks;           ///< a line may end after it
    bool tab;              ///< a tab alone, whose width depends on where it starts
    const Run* run;
};

/// Spaces and tabs choose no font: the layout gives them the font of the text before them in
/// their run, else of the text after them, else a space's.
bool chooses_no_font(const WordPiece& piece)
{
    if (piece.tab)
        return true;
    for (const char* character = piece.text.data(); character < piece.text.data() + piece.text.size();
         character = g_utf8_next_char(character)) {
        const gunichar value = g_utf8_get_char(character);
        if (value != 0x20 && value != 0xa0)
            return false;
    }
    return true;
}

/// Whether the layout draws the tab in the font of a space of its run, as a line drawn from
/// glyphs does: the text either side of it in its run, where there is some, has that font.
bool tab_in_space_font(const std::vector<WordPiece>& pieces, std::size_t tab)
{
    const PangoFont* space = pieces[tab].shaped.glyphs ? pieces[tab].shaped.glyphs->analysis().font : nullptr;
    const auto same = [space](const WordPiece& piece) {
        return piece.shaped.glyphs && piece.shaped.glyphs->analysis().font == space;
    };
    if (!space)
        return false;
    for (std::size_t i = tab; i > 0 && pieces[i - 1].run == pieces[tab].run; --i) {
        if (!chooses_no_font(pieces[i - 1])) {
            if (!same(pieces[i - 1]))
                return false;
            break;
        }
    }
    for (std::size_t i = tab + 1; i < pieces.size() && pieces[i].run == pieces[tab].run; ++i) {
        if (!chooses_no_font(pieces[i]))
            return same(pieces[i]);
    }
    return true;
}

/// The width of an item's text up to the middle of its first decimal point, or all of it when
/// it has none (`found` says which), by the widths the layout gives its characters.
long long width_to_decimal(const std::vector<WordPiece>& pieces, std::size_t first, std::size_t end, gunichar decimal,
                           bool& found)
{
    long long width = 0;
    std::vector<int> widths;
    for (std::size_t i = first; i < end; ++i) {
        const WordPiece& piece = pieces[i];
        widths.assign(std::size_t(g_utf8_strlen(piece.text.data(), gssize(piece.text.size()))), 0);
        // The text engine takes the glyphs as changeable but only reads them.
        pango_glyph_string_get_logical_widths(const_cast<PangoGlyphString*>(&piece.shaped.glyphs->glyphs()), piece.text.data(),
                                              int(piece.text.size()), 0, widths.data());
        const char* character = piece.text.data();
        for (const int character_width : widths) {
            if (g_utf8_get_char(character) == decimal) {
                found = true;
                return width + character_width / 2;
            }
            width += character_width;
            character = g_utf8_next_char(character);
        }
    }
    return width;
}

/// Gives the tabs of a line of pieces [first, last] the widths the layout gives them. A tab goes
/// to the first stop past the line's width so far, as the layout counts it: the widths before it,
/// never more than the room the line has. The text after a tab to a right, centred or decimal
/// stop, up to the next tab, then takes back from the tab's width, never more than all of it:
/// its whole width for a right stop, half of each item's for a centred one, and its width up to
/// the middle of its first decimal point for a decimal one. False where that text is wider than
/// the room left, which the layout breaks, changing the tab's width as it tries the breaks.
bool place_tabs(std::vector<WordPiece>& pieces, std::size_t first, std::size_t last,
                const std::vector<std::pair<int, PangoTabAlign>>& stops, int indented, long long room)
{
    const gunichar decimal = g_utf8_get_char(std::localeconv()->decimal_point);
    long long remaining = room;
    struct {
        WordPiece* piece = nullptr; ///< while the text after it moves it
        long long stop = 0;
        long long start = 0; ///< where it starts, plus what the text after it took back
        PangoTabAlign align = PANGO_TAB_LEFT;
    } tab;
    for (std::size_t i = first; i <= last;) {
        WordPiece& piece = pieces[i];
        if (piece.tab) {
            const long long start = room - remaining;
            const auto [stop, align] = next_tab_stop(stops, start, indented);
            piece.shaped.width = int(stop - start);
            remaining = std::max(remaining - piece.shaped.width, 0LL);
            tab = {align == PANGO_TAB_LEFT ? nullptr : &piece, stop, start, align};
            ++i;
            continue;
        }
        // An item: the pieces of one run up to the next tab.
        std::size_t end = i + 1;
        while (end <= last && !pieces[end].tab && pieces[end].run == piece.run)
            ++end;
        long long width = 0;
        for (std::size_t p = i; p < end; ++p)
            width += pieces[p].shaped.width;
        long long used = width;
        if (tab.piece) {
            bool found = false;
            tab.start += tab.align == PANGO_TAB_RIGHT    ? width
                         : tab.align == PANGO_TAB_CENTER ? width / 2
                                                         : width_to_decimal(pieces, i, end, decimal, found);
            const int before = tab.piece->shaped.width;
            tab.piece->shaped.width = int(std::max(tab.stop - tab.start, 0LL));
            used += tab.piece->shaped.width - before;
            if (used > remaining)
                return false;
            if (found || tab.piece->shaped.width == 0)
                tab.piece = nullptr;
        }
        remaining = std::max(remaining - used, 0LL);
        i = end;
    }
    return true;
}

} // namespace

ParagraphLayout::ParagraphLayout(const Paragraph& paragraph, LONG wrap_width, WordCache* words)
    : m_wrap_width(wrap_width)
{
    platform::gdi::TextEngineLock lock;
    build_text(paragraph);
    m_origin = std::min(first_indent(paragraph.format), other_indent(paragraph.format));
    m_space_before = std::max<LONG>(paragraph.format.space_before, 0);
    m_space_after = std::max<LONG>(paragraph.format.space_after, 0);
    if (words && lines_from_words(paragraph, *words)) {
        // The text engine's own layout is made when a line is drawn or a position asked for.
        m_source = std::make_unique<Paragraph>(paragraph);
        return;
    }
    make_layout(paragraph);
    collect_lines(paragraph);
    collect_leaders(paragraph);
}

ParagraphLayout::~ParagraphLayout()
{
    platform::gdi::TextEngineLock lock;
    for (const PlacedObject& placed : m_objects) {
        if (placed.surface)
            cairo_surface_destroy(placed.surface);
    }
    if (m_layout)
        g_object_unref(m_layout);
}

void ParagraphLayout::make_layout(const Paragraph& paragraph) const
{
    m_layout = pango_layout_new(platform::gdi::document_context());
    pango_layout_set_text(m_layout, m_utf8.data(), int(m_utf8.size()));
    apply_format(paragraph.format);

    PangoAttrList* attributes = pango_attr_list_new();
    insert(attributes, platform::gdi::new_document_font_features(), 0, int(m_utf8.size()));
    std::size_t offset = 0;
    for (const Run& run : paragraph.runs) {
        const int first = m_byte_of[offset];
        const int last = m_byte_of[offset + run.length];
        offset += run.length;
        if (first == last)
            continue;
        insert_character_format(attributes, run.format, first, last);
        if (run.object)
            insert_object(attributes, *run.object, run.format, first, last);
    }
    insert_unmeasured_breaks(attributes, paragraph, m_byte_of);
    PangoFontDescription* mark_font = new_run_font(paragraph.mark_format);
    pango_layout_set_font_description(m_layout, mark_font);
    pango_font_description_free(mark_font);
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);
}

PangoLayout* ParagraphLayout::layout() const
{
    if (!m_layout) {
        make_layout(*m_source);
        collect_leaders(*m_source);
        m_source.reset();
    }
    return m_layout;
}

/// Where lines may break in the paragraph's text: one entry per character and one for the end,
/// true where a line may start. The text is cut into tokens of characters and the spaces after
/// them, the first token with the spaces that start the paragraph; the breaks inside each token
/// come from the cache, as do those between two tokens, which depend on the characters either
/// side of the spaces only.
std::vector<char> ParagraphLayout::break_opportunities(const std::u32string& text, WordCache& words) const
{
    const std::size_t count = text.size();
    std::vector<char> breaks(count + 1, 0);
    breaks[count] = 1;
    std::size_t first = 0;
    while (first < count) {
        std::size_t spaces = first;
        while (first == 0 && spaces < count && text[spaces] == U' ')
            ++spaces;
        while (spaces < count && text[spaces] != U' ')
            ++spaces;
        std::size_t end = spaces;
        while (end < count && text[end] == U' ')
            ++end;
        const std::string_view token(m_utf8.data() + m_byte_of[first], std::size_t(m_byte_of[end] - m_byte_of[first]));
        const std::vector<char>& inside = words.breaks_in(token, end - first);
        std::copy(inside.begin() + 1, inside.end(), breaks.begin() + std::ptrdiff_t(first) + 1);
        if (end < count)
            breaks[end] = words.breaks_between(text[spaces - 1], text[end]) ? 1 : 0;
        first = end;
    }
    return breaks;
}

/// Lays out, from the shaped widths of the pieces between break opportunities, a paragraph whose
/// lines the text engine would break at those opportunities alone: text of scripts that neither
/// join nor reorder, with tabs only on left-aligned or justified lines, and without breaks,
/// objects, hidden text or raised text. Tabs to stops that align otherwise only where the whole
/// paragraph fits one line. A piece too wide for a line of its own would be broken between
/// characters, which is left to the text engine, as is every other paragraph. False when it is
/// left.
bool ParagraphLayout::lines_from_words(const Paragraph& paragraph, WordCache& words)
{
    const ParagraphFormat& format = paragraph.format;
    if (paragraph.text.empty())
        return false;
    if (!std::all_of(paragraph.text.begin(), paragraph.text.end(),
                     [](char32_t character) { return character == U'\t' || measured_by_words(character); }))
        return false;
    if (!std::all_of(paragraph.runs.begin(), paragraph.runs.end(), [](const Run& run) {
            return !run.object && !run.format.hidden && run.format.y_offset == 0
                   && run.format.vertical == VerticalPosition::Baseline;
        }))
        return false;
    const std::vector<std::pair<int, PangoTabAlign>> stops = tab_stops(format, m_origin, m_wrap_width);
    const bool tabs = paragraph.text.find(U'\t') != std::u32string::npos;
    const bool left = format.alignment == Alignment::Left || format.alignment == Alignment::Justify;
    if (tabs && (!left || stops.empty() || (stops.size() > 1 && stops.back().first <= stops[stops.size() - 2].first)))
        return false;
    // A tab to a right stop ends where the text up to the next tab, all its runs together, ends
    // on the stop, or where it starts when that text is wider than the room before the stop. A
    // tab to a centred or decimal stop ends where a tab to a left one would at the most: the text
    // after it moves left by part of its width, never past where the tab starts. Lines that fit
    // so fit as the stops align them, which decides the breaks of a paragraph that fits one line;
    // others are the text engine's.
    const bool aligned_tabs = tabs && std::any_of(format.tabs.begin(), format.tabs.end(),
                                                  [](const TabStop& stop) { return stop.kind != TabKind::Left; });
    const bool leaders = std::any_of(format.tabs.begin(), format.tabs.end(),
                                     [](const TabStop& stop) { return stop.leader != TabLeader::None; });

    const std::size_t count = paragraph.text.size();
    const std::vector<char> breaks = break_opportunities(paragraph.text, words);

    std::vector<WordPiece> pieces;
    std::size_t offset = 0;
    for (const Run& run : paragraph.runs) {
        const std::size_t run_end = offset + run.length;
        while (offset < run_end) {
            const bool tab = paragraph.text[offset] == U'\t';
            std::size_t end = offset + 1;
            while (!tab && end < run_end && !breaks[end] && paragraph.text[end] != U'\t')
                ++end;
            // A tab stands as tall as a space of its font.
            const std::string_view text = tab ? std::string_view(" ")
                                              : std::string_view(m_utf8.data() + m_byte_of[offset],
                                                                 std::size_t(m_byte_of[end] - m_byte_of[offset]));
            pieces.push_back({end, text, words.shape(run.format, text), breaks[end] != 0, tab, &run});
            offset = end;
        }
    }

    // Characters common to all scripts (digits, punctuation, spaces) take the script of the text
    // around them, so only in a paragraph of one script are a line's items its runs and fonts.
    PangoScript script = PANGO_SCRIPT_COMMON;
    const bool one_script = std::all_of(pieces.begin(), pieces.end(), [&script](const WordPiece& piece) {
        if (piece.tab)
            return true;
        if (!piece.shaped.glyphs)
            return false;
        const auto piece_script = PangoScript(piece.shaped.glyphs->analysis().script);
        if (piece_script == PANGO_SCRIPT_COMMON || piece_script == PANGO_SCRIPT_INHERITED)
            return true;
        if (script == PANGO_SCRIPT_COMMON)
            script = piece_script;
        return piece_script == script;
    });

    const int width = layout_width(format, m_wrap_width);
    const int indent = pango_units(first_indent(format) - other_indent(format));
    std::size_t first_piece = 0;
    while (first_piece < pieces.size()) {
        // An indent takes its room from the first line when positive, from the others when not.
        const bool first_line = first_piece == 0;
        const int indented = first_line ? std::max(indent, 0) : std::max(-indent, 0);
        const long long room = (long long)width - indented;
        long long used = 0;
        // Tabs go on the line whatever their width, and the line may end after them when the
        // text before them fits, without the space it ends with where a line may break there.
        long long before_tabs = 0;
        std::size_t last_fit = pieces.size();
        for (std::size_t i = first_piece; i < pieces.size(); ++i) {
            WordPiece& piece = pieces[i];
            if (piece.tab) {
                const auto [stop, align] = next_tab_stop(stops, used, indented);
                long long room_before = stop - used;
                if (align == PANGO_TAB_RIGHT) {
                    for (std::size_t next = i + 1; next < pieces.size() && !pieces[next].tab; ++next)
                        room_before -= pieces[next].shaped.width;
                }
                piece.shaped.width = int(std::max(room_before, 0LL));
            }
            used += piece.shaped.width;
            // A line ending after a space does not count that space in its width.
            const bool white = g_unichar_isspace(gunichar(paragraph.text[piece.end - 1]));
            if (!piece.tab)
                before_tabs = used - (piece.breaks && white ? piece.shaped.last_width : 0);
            if (!piece.breaks)
                continue;
            const long long content = piece.tab ? before_tabs : used - (white ? piece.shaped.last_width : 0);
            if (content > room)
                break;
            last_fit = i;
        }
        if (last_fit == pieces.size() || (aligned_tabs && last_fit + 1 < pieces.size())) {
            m_lines.clear();
            m_glyph_lines.clear();
            return false;
        }
        // A right or centred line is placed by its width, without the space that ends it when
        // the line wraps there.
        const auto line_width = [&](std::size_t first, std::size_t last) {
            long long sum = 0;
            for (std::size_t i = first; i <= last; ++i)
                sum += pieces[i].shaped.width;
            if (last + 1 < pieces.size() && g_unichar_isspace(gunichar(paragraph.text[pieces[last].end - 1])))
                sum -= pieces[last].shaped.last_width;
            return sum;
        };
        int top = 0;
        int bottom = 0;
        for (std::size_t i = first_piece; i <= last_fit; ++i) {
            top = std::min(top, pieces[i].shaped.top);
            bottom = std::max(bottom, pieces[i].shaped.bottom);
        }
        LineBox box;
        box.first = first_line ? 0 : pieces[first_piece - 1].end;
        box.x = m_origin + twips(left ? indented : aligned_offset(format.alignment, width, indented, line_width(first_piece, last_fit)));
        const double descent = twips(bottom);
        box.height = spaced_height(format, twips(-double(top)) + descent);
        box.baseline = box.height - descent;
        if (!m_lines.empty())
            m_lines.back().end = box.first;
        m_lines.push_back(box);

        // Runs neither struck out nor highlighted, each of pieces in one font between its
        // tabs: the layout shapes each such part of a run of the line as one item, and each tab
        // as an empty glyph of its own, when the paragraph is of one script. A line with tabs in
        // a paragraph whose stops carry leaders is the layout's, which places the leaders.
        GlyphLine glyph_line {first_piece, first_piece};
        const bool line_tabs = std::any_of(pieces.begin() + std::ptrdiff_t(first_piece),
                                           pieces.begin() + std::ptrdiff_t(last_fit) + 1,
                                           [](const WordPiece& piece) { return piece.tab; });
        if (one_script && !(line_tabs && leaders)) {
            const auto plain_run = [](const WordPiece& piece) {
                const CharacterFormat& run_format = piece.run->format;
                return piece.shaped.glyphs && !run_format.strikeout && !run_format.highlight;
            };
            // Whether a piece goes on in the item of the one before it.
            const auto joins = [](const WordPiece& before, const WordPiece& piece) {
                return piece.run == before.run && piece.shaped.glyphs->analysis().font == before.shaped.glyphs->analysis().font;
            };
            bool drawable = true;
            for (std::size_t i = first_piece; drawable && i <= last_fit; ++i) {
                const WordPiece& piece = pieces[i];
                drawable = plain_run(piece)
                           && (piece.tab ? tab_in_space_font(pieces, i)
                                         : i == first_piece || pieces[i - 1].tab || piece.run != pieces[i - 1].run
                                               || joins(pieces[i - 1], piece));
            }
            // How the layout spreads a justified line's room where it holds tabs is its own.
            if (drawable && line_tabs && format.alignment == Alignment::Justify && last_fit + 1 < pieces.size())
                drawable = false;
            if (drawable && line_tabs)
                drawable = place_tabs(pieces, first_piece, last_fit, stops, indented, room);
            if (drawable && format.alignment == Alignment::Justify && last_fit + 1 < pieces.size()) {
                // The room a justified line spreads: the layout gives back the width of the space
                // the line ends with when its last item goes on to the next line, not when the
                // item ends with the line. Where the next piece starts another item of the same
                // run (another font) is the layout's to say.
                const WordPiece& last = pieces[last_fit];
                const WordPiece& next = pieces[last_fit + 1];
                if (next.run != last.run) {
                    const long long full = std::accumulate(pieces.begin() + std::ptrdiff_t(first_piece),
                                                           pieces.begin() + std::ptrdiff_t(last_fit) + 1, 0LL,
                                                           [](long long sum, const WordPiece& piece) { return sum + piece.shaped.width; });
                    glyph_line.spread = int(room - full);
                } else if (!next.tab && next.shaped.glyphs && joins(last, next)) {
                    glyph_line.spread = int(room - line_width(first_piece, last_fit));
                } else {
                    drawable = false;
                }
            }
            if (drawable) {
                glyph_line.end_piece = last_fit + 1;
                glyph_line.ends_in_space =
                    last_fit + 1 < pieces.size() && g_unichar_isspace(gunichar(paragraph.text[pieces[last_fit].end - 1]));
            }
        }
        m_glyph_lines.push_back(glyph_line);
        first_piece = last_fit + 1;
    }
    m_lines.back().end = count;
    if (std::any_of(m_glyph_lines.begin(), m_glyph_lines.end(),
                    [](const GlyphLine& line) { return line.end_piece > line.first_piece; })) {
        m_pieces.reserve(pieces.size());
        for (WordPiece& piece : pieces) {
            m_pieces.push_back({piece.end, std::move(piece.shaped.glyphs), std::size_t(piece.run - paragraph.runs.data()),
                                piece.run->format.colour.value_or(RGB(0, 0, 0)), piece.run->format.underline,
                                piece.tab ? std::optional<int>(piece.shaped.width) : std::nullopt});
        }
    } else {
        m_glyph_lines.clear();
    }
    return true;
}

/// The layout's text: hidden characters left out, breaks as line separators, objects as U+FFFC.
void ParagraphLayout::build_text(const Paragraph& paragraph)
{
    m_byte_of.reserve(paragraph.text.size() + 1);
    std::size_t offset = 0;
    for (const Run& run : paragraph.runs) {
        for (std::size_t i = 0; i < run.length; ++i, ++offset) {
            m_byte_of.push_back(int(m_utf8.size()));
            if (run.format.hidden)
                continue;
            char32_t character = paragraph.text[offset];
            if (character == k_line_break || character == k_page_break)
                character = k_line_separator;
            if (run.object)
                m_objects.push_back({offset, run.object});
            char bytes[6];
            const gint length = g_unichar_to_utf8(gunichar(character), bytes);
            m_utf8.append(bytes, std::size_t(length));
        }
    }
    m_byte_of.push_back(int(m_utf8.size()));
}

/// Indents (a negative one lays out as 0), width, alignment and tab stops.
void ParagraphLayout::apply_format(const ParagraphFormat& format) const
{
    // A positive indent moves the first line in; a negative one moves the others in.
    pango_layout_set_indent(m_layout, pango_units(first_indent(format) - other_indent(format)));
    pango_layout_set_width(m_layout, layout_width(format, m_wrap_width));
    // Words wider than the line break between characters, so that every line holds something.
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    switch (format.alignment) {
    case Alignment::Center: pango_layout_set_alignment(m_layout, PANGO_ALIGN_CENTER); break;
    case Alignment::Right: pango_layout_set_alignment(m_layout, PANGO_ALIGN_RIGHT); break;
    case Alignment::Justify: pango_layout_set_justify(m_layout, TRUE); break;
    case Alignment::Left: break;
    }
    PangoTabArray* tabs = tab_array(tab_stops(format, m_origin, m_wrap_width));
    pango_layout_set_tabs(m_layout, tabs);
    pango_tab_array_free(tabs);
}

void ParagraphLayout::collect_lines(const Paragraph& paragraph)
{
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle in_layout;
        PangoRectangle own;
        pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
        pango_layout_line_get_extents(line, nullptr, &own);
        const int baseline = pango_layout_iter_get_baseline(iter);
        const double ascent = twips(double(baseline) - in_layout.y);
        const double descent = twips(double(in_layout.y) + in_layout.height - baseline);

        LineBox box;
        box.first = std::size_t(std::lower_bound(m_byte_of.begin(), m_byte_of.end(), line->start_index) - m_byte_of.begin());
        box.x = m_origin + twips(double(in_layout.x) - own.x);
        box.height = spaced_height(paragraph.format, ascent + descent);
        box.baseline = box.height - descent;
        if (!m_lines.empty())
            m_lines.back().end = box.first;
        m_lines.push_back(box);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    m_lines.back().end = m_byte_of.size() - 1;
    for (LineBox& box : m_lines) {
        const std::size_t last = box.end - 1;
        box.page_break = box.end > box.first && paragraph.text[last] == k_page_break
                         && m_byte_of[last] != m_byte_of[last + 1];
    }
}

/// Each tab that goes to an explicit stop with a leader. The stop is the first one past where the
/// tab starts, as the layout chose it; a tab that goes to a default stop has no leader.
void ParagraphLayout::collect_leaders(const Paragraph& paragraph) const
{
    const std::vector<TabStop>& stops = paragraph.format.tabs;
    if (std::none_of(stops.begin(), stops.end(), [](const TabStop& stop) { return stop.leader != TabLeader::None; }))
        return;
    std::size_t offset = 0;
    for (const Run& run : paragraph.runs) {
        for (std::size_t i = 0; i < run.length; ++i, ++offset) {
            if (paragraph.text[offset] != U'\t' || run.format.hidden)
                continue;
            PangoRectangle gap;
            pango_layout_index_to_pos(m_layout, m_byte_of[offset], &gap);
            const double from = m_origin + twips(gap.x);
            const double to = from + twips(gap.width);
            const auto stop = std::find_if(stops.begin(), stops.end(),
                                           [from](const TabStop& s) { return s.position > from + k_tab_tolerance; });
            if (stop != stops.end() && stop->leader != TabLeader::None && to > from)
                m_leaders.push_back({offset, stop->leader, from, to, run.format});
        }
    }
}

std::size_t ParagraphLayout::line_of(std::size_t offset) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), offset,
                                        [](std::size_t value, const LineBox& line) { return value < line.first; });
    return after == m_lines.begin() ? 0 : std::size_t(after - m_lines.begin()) - 1;
}

double ParagraphLayout::x_at(std::size_t offset) const
{
    platform::gdi::TextEngineLock lock;
    PangoRectangle position;
    pango_layout_index_to_pos(layout(), m_byte_of[std::min(offset, m_byte_of.size() - 1)], &position);
    return m_origin + twips(position.x);
}

std::size_t ParagraphLayout::offset_at(std::size_t line, double x) const
{
    platform::gdi::TextEngineLock lock;
    int index = 0;
    int trailing = 0;
    const LineBox& box = m_lines[line];
    pango_layout_line_x_to_index(pango_layout_get_line_readonly(layout(), int(line)), pango_units(x - box.x), &index,
                                 &trailing);
    // A click on the trailing half of a character puts the caret after it.
    const char* text = m_utf8.c_str();
    const int byte = int(g_utf8_offset_to_pointer(text + index, trailing) - text);
    const std::size_t offset = std::size_t(std::lower_bound(m_byte_of.begin(), m_byte_of.end(), byte) - m_byte_of.begin());
    const bool ends_with_break = line + 1 < m_lines.size();
    return std::clamp(offset, box.first, ends_with_break && box.end > box.first ? box.end - 1 : box.end);
}

void ParagraphLayout::fill_range(cairo_t* cr, std::size_t line, double left, double top, std::size_t first,
                                 std::size_t last, COLORREF colour) const
{
    platform::gdi::TextEngineLock lock;
    const LineBox& box = m_lines[line];
    first = std::clamp(first, box.first, box.end);
    last = std::clamp(last, box.first, box.end);
    if (first >= last)
        return;
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(layout(), int(line)), m_byte_of[first], m_byte_of[last],
                                   &ranges, &count);
    cairo_save(cr);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    for (int i = 0; i < count; ++i)
        cairo_rectangle(cr, left + m_origin + twips(ranges[2 * i]), top, twips(double(ranges[2 * i + 1]) - ranges[2 * i]), box.height);
    cairo_fill(cr);
    cairo_restore(cr);
    g_free(ranges);
}

/// Draws a line of a paragraph measured from words from its pieces' glyphs, as the layout's
/// line would draw: an item per run in the run's colour and underlined with it, the space a
/// wrapped line ends with emptied, a justified line's room spread over its spaces. False when
/// the line needs the layout.
bool ParagraphLayout::draw_glyphs(cairo_t* cr, std::size_t line, double left, double top) const
{
    if (line >= m_glyph_lines.size())
        return false;
    const GlyphLine& glyph_line = m_glyph_lines[line];
    if (glyph_line.end_piece == glyph_line.first_piece)
        return false;
    const LineBox& box = m_lines[line];
    const int line_byte = m_byte_of[box.first];
    std::vector<LineItem> items;
    std::size_t piece_first = box.first;
    for (std::size_t i = glyph_line.first_piece; i < glyph_line.end_piece; ++i) {
        const GlyphPiece& piece = m_pieces[i];
        if (i == glyph_line.first_piece || piece.run != m_pieces[i - 1].run || piece.tab || m_pieces[i - 1].tab) {
            items.push_back({pango_glyph_string_new(), m_byte_of[piece_first] - line_byte, 0, &piece.glyphs->analysis(),
                             piece.colour, piece.underline});
        }
        LineItem& item = items.back();
        const int at = item.glyphs->num_glyphs;
        const int shift = m_byte_of[piece_first] - line_byte;
        if (piece.tab) {
            pango_glyph_string_set_size(item.glyphs, at + 1);
            PangoGlyphInfo& info = item.glyphs->glyphs[at];
            info = PangoGlyphInfo {};
            info.glyph = PANGO_GLYPH_EMPTY;
            info.geometry.width = *piece.tab;
            info.attr.is_cluster_start = 1;
            item.glyphs->log_clusters[at] = shift;
        } else {
            const PangoGlyphString& shaped = piece.glyphs->glyphs();
            pango_glyph_string_set_size(item.glyphs, at + shaped.num_glyphs);
            for (int g = 0; g < shaped.num_glyphs; ++g) {
                item.glyphs->glyphs[at + g] = shaped.glyphs[g];
                item.glyphs->log_clusters[at + g] = shaped.log_clusters[g] + shift;
            }
        }
        piece_first = piece.end;
        item.end_byte = m_byte_of[piece_first] - line_byte;
    }
    // A line wrapped after a space does not show that space, when it forms a cluster of its own.
    PangoGlyphString& tail = *items.back().glyphs;
    const int last = tail.num_glyphs - 1;
    if (glyph_line.ends_in_space && (last == 0 || tail.log_clusters[last] != tail.log_clusters[last - 1])) {
        tail.glyphs[last].geometry.width = 0;
        tail.glyphs[last].glyph = PANGO_GLYPH_EMPTY;
    }
    const char* text = m_utf8.data() + line_byte;
    const bool spread = spread_over_spaces(items, text, glyph_line.spread);
    if (spread) {
        cairo_save(cr);
        cairo_move_to(cr, left + box.x, top + box.baseline);
        double x0 = 0;
        double y0 = 0;
        cairo_get_current_point(cr, &x0, &y0);
        LineUnderline underline(cr, x0, y0);
        int x_off = 0;
        for (const LineItem& item : items) {
            underline.begin(item);
            PangoRectangle ink {};
            PangoRectangle logical {};
            int width = 0;
            if (item.underline) {
                pango_glyph_string_extents(item.glyphs, item.analysis->font, &ink, &logical);
                width = logical.width;
            } else {
                width = pango_glyph_string_get_width(item.glyphs);
            }
            underline.set_logical_end(x_off + width);
            show_item(cr, item, text, x0, y0, x_off);
            underline.add(item, x_off, ink, logical);
            x_off += width;
        }
        underline.finish();
        cairo_restore(cr);
    }
    for (const LineItem& item : items)
        pango_glyph_string_free(item.glyphs);
    return spread;
}

void ParagraphLayout::draw_line(cairo_t* cr, std::size_t line, double left, double top) const
{
    platform::gdi::TextEngineLock lock;
    const LineBox& box = m_lines[line];
    if (!draw_glyphs(cr, line, left, top)) {
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, left + box.x, top + box.baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout(), int(line)));
        cairo_restore(cr);
    }
    draw_objects(cr, box, left, top);
    draw_leaders(cr, box, left, top);
}

/// Pictures stand with their bottom on the line's bottom; one that cannot be decoded shows as a
/// box of its size.
void ParagraphLayout::draw_objects(cairo_t* cr, const LineBox& line, double left, double top) const
{
    for (const PlacedObject& placed : m_objects) {
        if (placed.offset < line.first || placed.offset >= line.end)
            continue;
        PangoRectangle position;
        pango_layout_index_to_pos(layout(), m_byte_of[placed.offset], &position);
        const SIZE size = picture_display_size(placed.object->picture);
        const double x = left + m_origin + twips(position.x);
        const double y = top + line.height - size.cy;
        if (!placed.decoded) {
            placed.surface = picture_surface(placed.object->picture);
            placed.decoded = true;
        }
        cairo_save(cr);
        if (placed.surface) {
            cairo_translate(cr, x, y);
            cairo_scale(cr, double(size.cx) / cairo_image_surface_get_width(placed.surface),
                        double(size.cy) / cairo_image_surface_get_height(placed.surface));
            cairo_set_source_surface(cr, placed.surface, 0, 0);
            cairo_paint(cr);
        } else {
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            cairo_set_line_width(cr, 15);
            cairo_rectangle(cr, x, y, size.cx, size.cy);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

/// Leaders stand on the line's baseline in the tab's font and colour. Dots, hyphens and equal
/// signs are glyphs on a grid of their own width from the format rectangle's edge, so that the
/// leaders of lines one under the other line up, and keep one glyph clear of the text on either
/// side; the two lines run the whole space at the font's underline position.
void ParagraphLayout::draw_leaders(cairo_t* cr, const LineBox& line, double left, double top) const
{
    for (const LeaderSpan& leader : m_leaders) {
        if (leader.offset < line.first || leader.offset >= line.end)
            continue;
        PangoFontDescription* font = new_run_font(leader.format);
        const COLORREF colour = leader.format.colour.value_or(RGB(0, 0, 0));
        cairo_save(cr);
        cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
        if (leader.kind == TabLeader::Underline || leader.kind == TabLeader::ThickLine) {
            PangoFontMetrics* metrics = pango_context_get_metrics(platform::gdi::document_context(), font, nullptr);
            const double above_baseline = twips(pango_font_metrics_get_underline_position(metrics));
            const double thickness = twips(pango_font_metrics_get_underline_thickness(metrics))
                                     * (leader.kind == TabLeader::ThickLine ? k_thick_line_factor : 1.0);
            pango_font_metrics_unref(metrics);
            cairo_rectangle(cr, left + leader.from, top + line.baseline - above_baseline, leader.to - leader.from, thickness);
            cairo_fill(cr);
        } else {
            const char glyph = leader.kind == TabLeader::Dots ? '.' : leader.kind == TabLeader::Hyphens ? '-' : '=';
            PangoLayout* glyphs = pango_layout_new(platform::gdi::document_context());
            pango_layout_set_font_description(glyphs, font);
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, platform::gdi::new_document_font_features());
            pango_layout_set_attributes(glyphs, attributes);
            pango_attr_list_unref(attributes);
            pango_layout_set_text(glyphs, &glyph, 1);
            PangoRectangle logical;
            pango_layout_get_extents(glyphs, nullptr, &logical);
            const double width = twips(logical.width);
            if (width > 0) {
                const double first = (std::floor(leader.from / width) + 2) * width;
                const double room = std::floor((leader.to - width - first) / width);
                const int count = int(std::clamp<double>(room, 0, k_max_leader_glyphs));
                if (count > 0) {
                    const std::string text(std::size_t(count), glyph);
                    pango_layout_set_text(glyphs, text.data(), count);
                    cairo_move_to(cr, left + first, top + line.baseline - twips(pango_layout_get_baseline(glyphs)));
                    pango_cairo_show_layout(cr, glyphs);
                }
            }
            g_object_unref(glyphs);
        }
        pango_font_description_free(font);
        cairo_restore(cr);
    }
}

} // namespace platform::richedit
