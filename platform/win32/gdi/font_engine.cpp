/*
 * Realises GDI LOGFONTs as Pango fonts over one process-wide fontconfig setup, and lists that
 * setup's families for enumeration. The engine is a font map plus a hinted and an unhinted
 * context. It is built on first use from whichever configuration file is chosen by then, and it
 * lives until the process exits. realize_font caches one realised font per distinct LOGFONT, scale
 * and hinting. Each one reads the face's hhea, OS/2 and post tables from a probe load to derive
 * GDI-style cell metrics, then keeps recent text layouts for measuring and drawing. The entry
 * points that touch Pango state take engine_mutex, which is recursive so that locked paths can
 * call locked helpers.
 */
#include "platform/win32/gdi/font_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include "platform/win32/base/codepage.h"
#include "platform/win32/gdi/document_text.h"

namespace platform::gdi {
namespace {

// Pango's objects are not thread-safe; every use below holds this lock. Document layouts take
// it too and may release their objects while already holding it.
std::recursive_mutex engine_mutex;

// Reached from static initialisers in other files (tests load their configuration so), hence
// built on first use rather than at this file's static initialisation.
std::string& config_file()
{
    // Allocated and never freed, so the text stays valid even for code that runs during static
    // destruction.
    static auto* file = new std::string;
    return *file;
}

template <class T>
struct GObjectUnref {
    void operator()(T* object) const { g_object_unref(object); }
};
// Owns one GObject reference and drops it with g_object_unref when reset or destroyed.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct DescriptionFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionFree>;

// The process-wide Pango state: one font map shared by two contexts that differ only in hinting.
// Realised fonts borrow these contexts as raw pointers.
struct Engine {
    GObjectPtr<PangoFontMap> font_map;
    GObjectPtr<PangoContext> hinted;
    GObjectPtr<PangoContext> unhinted;
};

std::string default_config_file()
{
    // A configuration named in the environment wins over the program's own, as it does for every
    // fontconfig program: tests start the program so, with the fonts the project installs only.
    if (const char* named = std::getenv("FONTCONFIG_FILE"); named && *named)
        return named;
    // read_symlink reports failure through the error code instead of throwing; an empty result
    // makes engine() leave the font map with its default configuration.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    auto beside = exe.parent_path() / "fonts.conf";
    // The error-code overload of exists keeps a filesystem failure from throwing; such a failure
    // counts as a missing file.
    return std::filesystem::exists(beside, error) ? beside.string() : std::string();
}

// Builds a context on the shared font map. WholePixels turns on metric hinting, slight outline
// hinting and rounded glyph positions, so advances come out in whole pixels; Exact turns all three
// off. Both use grayscale antialiasing, and the caller owns the returned context.
PangoContext* new_context(PangoFontMap* font_map, Hinting hinting)
{
    const bool hinted = hinting == Hinting::WholePixels;
    PangoContext* context = pango_font_map_create_context(font_map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, hinted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, hinted);
    return context;
}

Engine& engine()
{
    // Built once on first call (local static initialisation runs once even with concurrent
    // callers) and never destroyed, so the contexts that realised fonts point at stay valid until
    // exit. The configuration file is read only here.
    static Engine& made = *[] {
        auto* result = new Engine;
        PangoFontMap* font_map = pango_cairo_font_map_new();
        const std::string file = config_file().empty() ? default_config_file() : config_file();
        // A custom configuration is applied only when a file was named or found and the font map
        // is fontconfig-based. Otherwise, or when parsing or building fails, the font map keeps
        // its default configuration.
        if (!file.empty() && PANGO_IS_FC_FONT_MAP(font_map)) {
            FcConfig* config = FcConfigCreate();
            if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)
                && FcConfigBuildFonts(config)) {
                pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map), config);
                // Made current too, so that toolkit text drawn outside GDI resolves faces alike.
                FcConfigSetCurrent(config);
            }
            // Releases the reference this function got from FcConfigCreate.
            FcConfigDestroy(config);
        }
        result->font_map.reset(font_map);
        result->hinted.reset(new_context(font_map, Hinting::WholePixels));
        result->unhinted.reset(new_context(font_map, Hinting::Exact));
        return result;
    }();
    return made;
}

/// The generic family an unknown face falls back to, as the font mapper picks it.
const char* generic_family(const LOGFONTA& log)
{
    // The high nibble of lfPitchAndFamily is the family and the low two bits the pitch. For
    // example, FF_DONTCARE with FIXED_PITCH gives monospace, and FF_DECORATIVE with VARIABLE_PITCH
    // gives sans-serif.
    switch (log.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: return "serif";
    case FF_MODERN: return "monospace";
    case FF_SWISS: return "sans-serif";
    default: return (log.lfPitchAndFamily & 0x03) == FIXED_PITCH ? "monospace" : "sans-serif";
    }
}

// Turns a LOGFONT into a Pango description at an absolute size of em pixels. The face name is read
// only up to LF_FACESIZE bytes and converted from the ANSI code page. Its commas are stripped
// because Pango reads the family as a comma-separated list, and the generic family is appended as
// a fallback: 'Arial' with FF_SWISS gives 'Arial,sans-serif', and an empty face gives just
// 'sans-serif'.
DescriptionPtr describe(const LOGFONTA& log, double em)
{
    DescriptionPtr description { pango_font_description_new() };
    const std::string face(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE));
    std::string families = platform::base::ansi_to_utf8(face);
    families.erase(std::remove(families.begin(), families.end(), ','), families.end());
    if (!families.empty())
        families += ',';
    families += generic_family(log);
    pango_font_description_set_family(description.get(), families.c_str());
    // Weight 0 means FW_NORMAL (400). Other values are clamped to 100..1000, which is the same
    // numeric scale PangoWeight uses, so 700 stays bold.
    const int weight = log.lfWeight == 0 ? FW_NORMAL : std::clamp(int(log.lfWeight), 100, 1000);
    pango_font_description_set_weight(description.get(), PangoWeight(weight));
    pango_font_description_set_style(description.get(), log.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Absolute size is in Pango units, so 13 pixels becomes 13 * PANGO_SCALE.
    pango_font_description_set_absolute_size(description.get(), double(em) * PANGO_SCALE);
    return description;
}

/// The font tables the metrics come from, in font units.
struct FaceFigures {
    // Units per em; read_figures overwrites it from the face.
    int upem = 2048;
    int ascent = 0;  ///< OS/2 usWinAscent, else hhea ascender
    int descent = 0; ///< OS/2 usWinDescent, else -hhea descender
    int line_gap = 0;
    int max_advance = 0;
    int avg_char_width = 0; ///< 0 when the font has no OS/2 figure
    bool fixed_pitch = false;
    // An FF_ family value, chosen from the OS/2 panose byte and then overridden by the post
    // table's fixed-pitch flag.
    BYTE family = FF_DONTCARE;
};

// Reads a big-endian unsigned 16-bit value, as font tables store them. An offset past the table's
// end reads as 0, and so does any offset into a missing table, whose length is 0.
int read_u16(const char* data, unsigned length, unsigned offset)
{
    if (offset + 2 > length)
        return 0;
    return (int(static_cast<unsigned char>(data[offset])) << 8) | static_cast<unsigned char>(data[offset + 1]);
}

int read_s16(const char* data, unsigned length, unsigned offset)
{
    const int value = read_u16(data, length, offset);
    // Two's complement: 0xFF38 (65336) becomes -200.
    return value >= 0x8000 ? value - 0x10000 : value;
}

// Reads the raw vertical and width figures of the font's face in font units. Missing or short
// tables leave zeros, which realize_locked replaces with a 90/10 split when the cell comes out
// empty.
FaceFigures read_figures(PangoFont* font)
{
    FaceFigures figures;
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    figures.upem = int(hb_face_get_upem(face));

    hb_blob_t* hhea = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(hhea, &length);
    // The hhea ascender, descender, lineGap and advanceWidthMax sit at offsets 4, 6, 8 and 10. The
    // descender is stored negative and is flipped here to a positive depth.
    const int hhea_ascent = read_s16(data, length, 4);
    const int hhea_descent = -read_s16(data, length, 6);
    const int hhea_gap = read_s16(data, length, 8);
    figures.max_advance = read_u16(data, length, 10);
    hb_blob_destroy(hhea);

    hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
    data = hb_blob_get_data(os2, &length);
    // 78 bytes reach through usWinDescent at offset 76, so every OS/2 field read below lies within
    // the table.
    if (length >= 78) {
        figures.avg_char_width = read_s16(data, length, 2);
        // Byte 33 is the second panose byte; values 11 to 13 are taken as sans-serif, and anything
        // else as roman.
        const int serif_style = static_cast<unsigned char>(data[33]);
        figures.family = serif_style >= 11 && serif_style <= 13 ? FF_SWISS : FF_ROMAN;
        figures.ascent = read_u16(data, length, 74);
        figures.descent = read_u16(data, length, 76);
        // The line gap GDI reports is what hhea asks for beyond the Windows cell.
        figures.line_gap = std::max(0, hhea_gap - ((figures.ascent + figures.descent) - (hhea_ascent + hhea_descent)));
    } else {
        figures.ascent = hhea_ascent;
        figures.descent = hhea_descent;
        figures.line_gap = std::max(0, hhea_gap);
    }
    hb_blob_destroy(os2);

    hb_blob_t* post = hb_face_reference_table(face, HB_TAG('p', 'o', 's', 't'));
    data = hb_blob_get_data(post, &length);
    // post's isFixedPitch is a 32-bit field at offset 12; both 16-bit halves are checked, so any
    // nonzero value counts.
    figures.fixed_pitch = read_u16(data, length, 12) != 0 || read_u16(data, length, 14) != 0;
    hb_blob_destroy(post);
    // Fixed pitch overrides the panose guess, so monospace faces report FF_MODERN.
    if (figures.fixed_pitch)
        figures.family = FF_MODERN;
    return figures;
}

// A realised font: fixed GDI metrics plus a description at the final em size, shaped with the
// engine context that matches its hinting. width and draw take engine_mutex themselves;
// width_locked and the layout cache expect it to be held already.
class PangoRealizedFont final : public RealizedFont {
public:
    PangoRealizedFont(PangoContext* context, DescriptionPtr description, FontMetrics metrics, const LOGFONTA& log)
        : m_context(context), m_description(std::move(description)), m_metrics(metrics)
    {
        // One attribute list carries the feature switches and the LOGFONT's underline and
        // strike-out flags, and every layout this font makes shares it.
        m_attributes = pango_attr_list_new();
        // GDI neither kerns nor forms ligatures.
        pango_attr_list_insert(m_attributes, new_document_font_features());
        if (log.lfUnderline)
            pango_attr_list_insert(m_attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (log.lfStrikeOut)
            pango_attr_list_insert(m_attributes, pango_attr_strikethrough_new(TRUE));
    }
    ~PangoRealizedFont() override { pango_attr_list_unref(m_attributes); }
    PangoRealizedFont(const PangoRealizedFont&) = delete;
    PangoRealizedFont& operator=(const PangoRealizedFont&) = delete;

    const FontMetrics& metrics() const override { return m_metrics; }
    // Set after construction because the fallback measures text with the font itself.
    void set_ave_char_width(int width) { m_metrics.ave_char_width = width; }

    int width(std::string_view utf8) const override
    {
        std::scoped_lock lock(engine_mutex);
        return width_locked(utf8);
    }

    // The caller must hold engine_mutex. The logical rectangle measures advances, not ink. Pango
    // units are rounded to pixels: 10752 / 1024 = 10.5 rounds to 11.
    int width_locked(std::string_view utf8) const
    {
        ShapedText shaped = shape(utf8);
        PangoRectangle logical;
        pango_layout_get_extents(shaped.layout, nullptr, &logical);
        return int(std::lround(double(logical.width) / PANGO_SCALE));
    }

    void draw(cairo_t* cr, std::string_view utf8, double x, double baseline, COLORREF color) const override
    {
        std::scoped_lock lock(engine_mutex);
        ShapedText shaped = shape(utf8);
        cairo_save(cr);
        set_source_color(cr, color);
        // Pango places a layout by its top-left corner, so the layout's baseline offset is
        // subtracted to put the baseline at the requested y.
        cairo_move_to(cr, x, baseline - double(pango_layout_get_baseline(shaped.layout)) / PANGO_SCALE);
        pango_cairo_show_layout(cr, shaped.layout);
        // Restores the source and path state that set_source_color and move_to changed on the
        // caller's context.
        cairo_restore(cr);
    }

private:
    /// A layout of the text: one of the recent ones, or one made for this use alone.
    struct ShapedText {
        PangoLayout* layout = nullptr;
        GObjectPtr<PangoLayout> own;
    };

    /// Short texts come back again and again (each page of a job draws the same letterhead, a list
    /// its labels): the layouts of the last few are kept, so that each is shaped once. A layout
    /// depends on nothing but this font and its text, and Pango lays it out again by itself when
    /// the context changes.
    ShapedText shape(std::string_view utf8) const
    {
        // Texts over k_kept_text_bytes get a layout owned by the result and freed when the result
        // goes out of scope, so they never evict kept entries.
        if (utf8.size() > k_kept_text_bytes) {
            ShapedText once;
            once.own = make_layout(utf8);
            once.layout = once.own.get();
            return once;
        }
        if (const auto found = m_kept_index.find(utf8); found != m_kept_index.end()) {
            // splice moves the node without invalidating iterators or the string the index key
            // views, so the index entry stays correct.
            m_kept.splice(m_kept.begin(), m_kept, found->second);
            return { m_kept.front().layout.get(), nullptr };
        }
        if (m_kept.size() >= k_kept_texts_per_font) {
            // The index entry is erased first because its key views the string inside the node
            // being popped.
            m_kept_index.erase(m_kept.back().text);
            m_kept.pop_back();
        }
        m_kept.push_front({ std::string(utf8), make_layout(utf8) });
        // The key views the string in the list node, whose address stays fixed for as long as the
        // node exists.
        m_kept_index.emplace(m_kept.front().text, m_kept.begin());
        return { m_kept.front().layout.get(), nullptr };
    }

    GObjectPtr<PangoLayout> make_layout(std::string_view utf8) const
    {
        GObjectPtr<PangoLayout> layout { pango_layout_new(m_context) };
        // Single-paragraph mode keeps line separators from starting new lines, so the text stays
        // on one line.
        pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
        pango_layout_set_font_description(layout.get(), m_description.get());
        pango_layout_set_attributes(layout.get(), m_attributes);
        pango_layout_set_text(layout.get(), utf8.data(), int(utf8.size()));
        return layout;
    }

    struct KeptText {
        std::string text;
        GObjectPtr<PangoLayout> layout;
    };

    // Borrowed from the engine, which is never destroyed.
    PangoContext* m_context;
    DescriptionPtr m_description;
    FontMetrics m_metrics;
    PangoAttrList* m_attributes;
    /// Most recently used first; the index's keys view the texts of the list's entries.
    mutable std::list<KeptText> m_kept;
    // Both containers are mutable because the const width and draw update the cache; engine_mutex
    // serialises those updates.
    mutable std::unordered_map<std::string_view, std::list<KeptText>::iterator> m_kept_index;
};

// Scales font units to pixels rounding up, less a tiny epsilon so floating-point noise on an exact
// product does not add a pixel. Example: 1854 units at em 14 and upem 2048 is 12.67, which rounds
// up to 13.
int scaled_up(int units, int em, int upem)
{
    return int(std::ceil(double(units) * em / upem - 1e-9));
}

// Rounds to nearest: a 300-unit gap at em 14 and upem 2048 is 2.05, which gives 2.
int scaled(int units, int em, int upem)
{
    return int(std::lround(double(units) * em / upem));
}

// The caller holds engine_mutex. Picks the context by hinting, reads the face's figures from a
// probe load, derives the pixel em from lfHeight, and builds the font at that em.
std::shared_ptr<const RealizedFont> realize_locked(const LOGFONTA& log, double em_scale, Hinting hinting)
{
    Engine& fonts = engine();
    PangoContext* context = hinting == Hinting::WholePixels ? fonts.hinted.get() : fonts.unhinted.get();
    // The face is the same at any size; a first load at a nominal size gives its figures.
    DescriptionPtr probe = describe(log, 100);
    GObjectPtr<PangoFont> loaded { pango_font_map_load_font(fonts.font_map.get(), context, probe.get()) };
    FaceFigures figures;
    if (loaded)
        figures = read_figures(loaded.get());
    // When there are no usable vertical figures, falls back to 90% ascent and 10% descent of the
    // em, e.g. 1843 and 205 for upem 2048.
    if (figures.ascent + figures.descent <= 0) {
        figures.ascent = figures.upem * 9 / 10;
        figures.descent = figures.upem - figures.ascent;
    }

    // An lfHeight of 0 gets a default em of 13 pixels. A negative height is the em itself, scaled
    // to device pixels.
    int em = 13;
    if (log.lfHeight < 0)
        em = int(std::lround(-double(log.lfHeight) * em_scale));
    else if (log.lfHeight > 0) {
        // The largest em whose rounded-up cell still fits the requested cell height.
        const double cell = double(log.lfHeight) * em_scale;
        // Example: lfHeight 16 at scale 1, with upem 2048, ascent 1854 and descent 434, starts at
        // floor(16 * 2048 / 2288) = 14. The cell is then 13 + 3 = 16, which fits, so em stays 14.
        // The loop steps down only when rounding up pushes the cell past the request.
        em = int(std::floor(cell * figures.upem / (figures.ascent + figures.descent)));
        while (em > 1 && scaled_up(figures.ascent, em, figures.upem) + scaled_up(figures.descent, em, figures.upem) > cell)
            --em;
    }
    // At least 1 pixel, also for heights that scale to 0.
    em = std::max(em, 1);

    FontMetrics metrics;
    metrics.em = em;
    metrics.ascent = scaled_up(figures.ascent, em, figures.upem);
    metrics.descent = scaled_up(figures.descent, em, figures.upem);
    // The part of the cell beyond the em; in the example above, 16 - 14 = 2.
    metrics.internal_leading = std::max(0, metrics.ascent + metrics.descent - em);
    metrics.external_leading = scaled(figures.line_gap, em, figures.upem);
    metrics.max_char_width = scaled(figures.max_advance, em, figures.upem);
    metrics.fixed_pitch = figures.fixed_pitch;
    metrics.family = figures.family;
    auto font = std::make_shared<PangoRealizedFont>(context, describe(log, em), metrics, log);
    // Without an OS/2 average, the measured width of 'x' stands in. width_locked is used because
    // the lock is already held here.
    font->set_ave_char_width(figures.avg_char_width > 0 ? scaled(figures.avg_char_width, em, figures.upem)
                                                        : font->width_locked("x"));
    return font;
}

/// Realised fonts by everything that makes them differ.
struct FontKey {
    std::string face;
    LONG height;
    LONG weight;
    BYTE italic, underline, strike, pitch_and_family;
    // Compared exactly, so scales that differ only in their last bits realise separate fonts.
    double em_scale;
    Hinting hinting;
    // The defaulted three-way comparison gives the member-by-member order that std::map needs.
    auto operator<=>(const FontKey&) const = default;
};

// The document faces of the font configuration; the dialog aliases are left out on purpose.
constexpr const char* document_aliases[] = { "Arial", "Times New Roman", "Courier New" };

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

// The configuration the engine's font map uses, or fontconfig's current one when the map is not
// fontconfig-based or has none set. Builds the engine if needed.
FcConfig* engine_config()
{
    PangoFontMap* font_map = engine().font_map.get();
    FcConfig* config = PANGO_IS_FC_FONT_MAP(font_map) ? pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(font_map)) : nullptr;
    return config ? config : FcConfigGetCurrent();
}

// Collects every value of a multi-valued pattern object, stopping at the first index that does not
// match, e.g. both names of a face that carries two families.
std::vector<std::string> pattern_strings(FcPattern* pattern, const char* object)
{
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

// The first value only, or an empty text when the object is absent.
std::string first_string(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                           : std::string();
}

// Merges one listed pattern into its family. The outline, monospace and Latin flags are ORed
// across the family's patterns, and every pixel size is appended. The pattern's style is added
// unless one with the same name is already there, in which case the earlier one stays.
void add_pattern(FamilyListing& family, FcPattern* pattern)
{
    FcBool outline = FcFalse;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && outline)
        family.outline = true;
    int spacing = FC_PROPORTIONAL;
    // FC_MONO and FC_CHARCELL count as monospace; FC_DUAL, which sorts below FC_MONO, does not.
    if (FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO)
        family.monospace = true;
    FcCharSet* charset = nullptr;
    // Covering both 'A' and 'z' is taken as covering the Latin letters.
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, 'A')
        && FcCharSetHasChar(charset, 'z'))
        family.latin = true;
    double pixel_size = 0;
    for (int i = 0; FcPatternGetDouble(pattern, FC_PIXEL_SIZE, i, &pixel_size) == FcResultMatch; ++i)
        family.pixel_sizes.push_back(int(std::lround(pixel_size)));

    FamilyListing::Style style;
    style.name = first_string(pattern, FC_STYLE);
    style.full_name = first_string(pattern, FC_FULLNAME);
    double weight = FC_WEIGHT_REGULAR;
    // Without a weight the regular default stays. FcWeightToOpenTypeDouble maps that default to
    // 400, and FC_WEIGHT_BOLD to 700.
    FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight);
    style.weight = int(std::lround(FcWeightToOpenTypeDouble(weight)));
    int slant = FC_SLANT_ROMAN;
    style.italic = FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN;
    const bool known = std::any_of(family.styles.begin(), family.styles.end(),
                                   [&](const FamilyListing::Style& other) { return other.name == style.name; });
    if (!known)
        family.styles.push_back(std::move(style));
}

// Leaves pixel sizes ascending without duplicates, and styles ordered by weight, then upright
// before italic, then by name.
void finish(FamilyListing& family)
{
    std::sort(family.pixel_sizes.begin(), family.pixel_sizes.end());
    family.pixel_sizes.erase(std::unique(family.pixel_sizes.begin(), family.pixel_sizes.end()), family.pixel_sizes.end());
    std::sort(family.styles.begin(), family.styles.end(), [](const auto& a, const auto& b) {
        return std::tie(a.weight, a.italic, a.name) < std::tie(b.weight, b.italic, b.name);
    });
}

/// The family an alias is substituted by first, or an empty text when the name is no alias.
std::string alias_target(FcConfig* config, const char* alias)
{
    // Runs only the configuration's pattern-phase substitutions on a pattern naming the alias. If
    // the first family afterwards is still the alias, no rule rewrote it.
    PatternPtr pattern { FcPatternCreate() };
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(alias));
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    const std::string target = first_string(pattern.get(), FC_FAMILY);
    return target == alias ? std::string() : target;
}

} // namespace

// Lists every font of the configuration, groups the patterns under each of their family names,
// adds the document aliases, then sorts each family. The map compares names with ASCII case
// folding, so names differing only in case share one entry, which keeps the spelling written last.
std::vector<FamilyListing> list_font_families()
{
    std::scoped_lock lock(engine_mutex);
    FcConfig* config = engine_config();
    PatternPtr all { FcPatternCreate() };
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_OUTLINE,
                                            FC_SPACING, FC_CHARSET, FC_PIXEL_SIZE, nullptr);
    // An empty pattern matches every font; only the listed objects are copied into the result.
    FcFontSet* fonts = FcFontList(config, all.get(), objects);
    FcObjectSetDestroy(objects);

    auto by_name = [](const std::string& a, const std::string& b) {
        return g_ascii_strcasecmp(a.c_str(), b.c_str()) < 0;
    };
    std::map<std::string, FamilyListing, decltype(by_name)> families(by_name);
    // FcFontList can return null, which leaves the listing empty.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        for (const std::string& name : pattern_strings(fonts->fonts[i], FC_FAMILY)) {
            FamilyListing& family = families[name];
            family.name = name;
            add_pattern(family, fonts->fonts[i]);
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    for (const char* alias : document_aliases) {
        const std::string target = alias_target(config, alias);
        const auto found = families.find(target);
        // Skipped when the name is no alias, when its target is not installed, or when a real
        // family already has the alias's name.
        if (target.empty() || found == families.end() || families.contains(alias))
            continue;
        // The alias is listed with the target's styles and flags under its own name.
        FamilyListing copy = found->second;
        copy.name = alias;
        families.emplace(alias, std::move(copy));
    }
    std::vector<FamilyListing> result;
    result.reserve(families.size());
    // Map order gives the result its case-insensitive name order.
    for (auto& [name, family] : families) {
        finish(family);
        result.push_back(std::move(family));
    }
    return result;
}

// Loads the face the LOGFONT resolves to, at a nominal 100 pixels with the hinted context, and
// returns every family name its pattern carries. A failed load, or a font not backed by
// fontconfig, yields an empty list.
std::vector<std::string> realized_family_names(const LOGFONTA& log)
{
    std::scoped_lock lock(engine_mutex);
    Engine& fonts = engine();
    DescriptionPtr description = describe(log, 100);
    GObjectPtr<PangoFont> loaded { pango_font_map_load_font(fonts.font_map.get(), fonts.hinted.get(), description.get()) };
    if (!loaded || !PANGO_IS_FC_FONT(loaded.get()))
        return {};
    return pattern_strings(pango_fc_font_get_pattern(PANGO_FC_FONT(loaded.get())), FC_FAMILY);
}

// Copies the LOGFONT and forces the face name's last byte to 0, so later reads find a terminator
// within LF_FACESIZE.
std::shared_ptr<Font> new_font(const LOGFONTA& log)
{
    auto font = std::make_shared<Font>();
    font->log = log;
    font->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return font;
}

// Only the stored path changes. engine() reads it once, so a call made after the engine is built
// has no effect.
void use_font_config_file(const std::string& path)
{
    std::scoped_lock lock(engine_mutex);
    config_file() = path;
}

// Returns one shared realised font per distinct key. Fonts are built on first request and stay in
// the cache for the rest of the run, so repeated selections reuse their metrics and kept layouts.
std::shared_ptr<const RealizedFont> realize_font(const LOGFONTA& log, double em_scale, Hinting hinting)
{
    static std::map<FontKey, std::shared_ptr<const RealizedFont>> cache;
    // The key is built from copied values before locking; the face name is bounded by LF_FACESIZE.
    const FontKey key { std::string(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE)),
                        log.lfHeight,
                        log.lfWeight,
                        log.lfItalic,
                        log.lfUnderline,
                        log.lfStrikeOut,
                        log.lfPitchAndFamily,
                        em_scale,
                        hinting };
    std::scoped_lock lock(engine_mutex);
    // operator[] inserts an empty slot for a new key, and the realisation below fills it under the
    // same lock.
    auto& slot = cache[key];
    if (!slot)
        slot = realize_locked(log, em_scale, hinting);
    return slot;
}

// Holds engine_mutex for the object's lifetime, so callers can use this engine's Pango objects
// across several calls.
TextEngineLock::TextEngineLock() : m_lock(engine_mutex) {}

// The unhinted context, for layouts with exact advances; builds the engine on first call.
PangoContext* document_context()
{
    return engine().unhinted.get();
}

// size is in Pango units and is divided back to pixels for describe, which multiplies it again.
// The caller owns the returned description and frees it with pango_font_description_free.
PangoFontDescription* new_document_font(const LOGFONTA& log, double size)
{
    return describe(log, size / PANGO_SCALE).release();
}

PangoAttribute* new_document_font_features()
{
    // Turns off kerning, standard ligatures and contextual ligatures.
    return pango_attr_font_features_new("kern 0, liga 0, clig 0");
}

std::string decode_text(const LOGFONTA& log, std::string_view bytes)
{
    // Eastern European text is decoded as code page 1250; every other character set goes through
    // the ANSI code page conversion.
    return log.lfCharSet == EASTEUROPE_CHARSET ? platform::base::cp1250_to_utf8(bytes)
                                               : platform::base::ansi_to_utf8(bytes);
}

} // namespace platform::gdi

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRIVLO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SCRIVLO_ADDRESS_SANITIZER)
// Fontconfig keeps pattern data behind offsets instead of pointers (so that its caches can be
// mapped from disk); the leak checker cannot follow them and reports the patterns Pango holds.
extern "C" const char* __lsan_default_suppressions()
{
    // LSan matches this rule against the modules in each leak's stack, so any report that passes
    // through the fontconfig library is dropped.
    return "leak:libfontconfig.so\n";
}
#endif
