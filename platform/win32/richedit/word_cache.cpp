/*
 * Caches, per document, pango shaping results for text pieces and line-break analyses, so that
 * repeated words are measured by the text engine only once. Shaped pieces are grouped under a Font
 * record for each set of shaping-relevant character formats, and each record owns a pango font
 * description and an attribute list. shape finds or builds the Font and looks the text up in its
 * map, calling measure on a miss. breaks_in and breaks_between cache pango log attributes for a
 * token and for a character pair. All three count new entries, and make_room throws everything
 * away once 65536 have been added.
 */
#include "platform/win32/richedit/word_cache.h"

#include <algorithm>
#include <climits>

#include "platform/win32/richedit/run_font.h"

namespace platform::richedit {

namespace {

// A document's distinct words are some ten thousand; past this many the cache starts afresh, so
// that a pathological text cannot make it grow without end.
constexpr std::size_t k_max_words = 65536;

// Compares every field that shaping depends on; colours are left out, so runs differing only in
// colour share one Font.
bool same_shaping(const CharacterFormat& a, const CharacterFormat& b)
{
    return a.height == b.height && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
           && a.strikeout == b.strikeout && a.pitch_and_family == b.pitch_and_family && a.charset == b.charset
           && a.face == b.face;
}

/// Whether the glyphs can stand for the piece inside a line: every character has a glyph of the
/// font, left to right.
bool drawable(const PangoItem& item, const PangoGlyphString& glyphs)
{
    // An odd bidi embedding level means right-to-left, and an empty glyph string has nothing to
    // draw.
    if (item.analysis.level % 2 != 0 || glyphs.num_glyphs == 0)
        return false;
    return std::none_of(glyphs.glyphs, glyphs.glyphs + glyphs.num_glyphs, [](const PangoGlyphInfo& info) {
        // PANGO_GLYPH_EMPTY or the unknown-glyph flag marks a character the font has no glyph for.
        return info.glyph == PANGO_GLYPH_EMPTY || (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
    });
}

} // namespace

WordGlyphs::WordGlyphs(const PangoAnalysis& analysis, PangoGlyphString* glyphs)
    : m_analysis(analysis), m_glyphs(glyphs)
{
    // measure frees the item, which takes its extra attributes with it, so the copy must not point
    // at them. The font gets its own reference so it outlives the item.
    m_analysis.extra_attrs = nullptr;
    if (m_analysis.font)
        g_object_ref(m_analysis.font);
}

WordGlyphs::~WordGlyphs()
{
    // The glyph string and font are released under the text engine lock, because a layout holding
    // the shared glyphs may destroy them outside any cache call.
    platform::gdi::TextEngineLock lock;
    pango_glyph_string_free(m_glyphs);
    if (m_analysis.font)
        g_object_unref(m_analysis.font);
}

WordCache::~WordCache()
{
    clear();
}

void WordCache::clear()
{
    // Each Font's description and attribute list are freed by hand; the words maps go with the
    // unique_ptrs, while WordGlyphs held by layouts survive through their shared pointers.
    platform::gdi::TextEngineLock lock;
    for (const std::unique_ptr<Font>& font : m_fonts) {
        pango_font_description_free(font->description);
        pango_attr_list_unref(font->attributes);
    }
    m_fonts.clear();
    m_breaks.clear();
    m_pairs.clear();
    // m_last points into m_fonts and must not outlive the records.
    m_last = nullptr;
    m_words = 0;
}

WordCache::Font& WordCache::font_of(const CharacterFormat& format)
{
    // Consecutive runs usually share a format, so the last Font found is checked before the linear
    // search.
    if (m_last && same_shaping(m_last->format, format))
        return *m_last;
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                    [&format](const std::unique_ptr<Font>& font) { return same_shaping(font->format, format); });
    if (found != m_fonts.end()) {
        m_last = found->get();
        return *m_last;
    }
    auto font = std::make_unique<Font>();
    font->format = format;
    font->description = new_run_font(format);
    font->attributes = pango_attr_list_new();
    // Both attributes cover the whole text, [0, G_MAXUINT), so every piece is itemized with the
    // document's font features and this Font's description.
    PangoAttribute* features = platform::gdi::new_document_font_features();
    features->start_index = 0;
    features->end_index = G_MAXUINT;
    pango_attr_list_insert(font->attributes, features);
    PangoAttribute* face = pango_attr_font_desc_new(font->description);
    face->start_index = 0;
    face->end_index = G_MAXUINT;
    pango_attr_list_insert(font->attributes, face);
    m_last = m_fonts.emplace_back(std::move(font)).get();
    return *m_last;
}

void WordCache::make_room()
{
    // Every lookup can clear the cache, so a reference returned by shape or breaks_in stays valid
    // only until the next call to shape, breaks_in or breaks_between.
    if (m_words >= k_max_words)
        clear();
}

const ShapedWord& WordCache::shape(const CharacterFormat& format, std::string_view utf8)
{
    make_room();
    Font& font = font_of(format);
    // The transparent hash looks up a string_view directly, so a hit builds no std::string.
    const auto found = font.words.find(utf8);
    if (found != font.words.end())
        return found->second;
    // Only new entries count toward the limit.
    ++m_words;
    return font.words.emplace(std::string(utf8), measure(font, utf8)).first->second;
}

const std::vector<char>& WordCache::breaks_in(std::string_view utf8, std::size_t characters)
{
    make_room();
    const auto found = m_breaks.find(utf8);
    if (found != m_breaks.end())
        return found->second;
    // pango fills one attribute per character plus one for the end, so `characters` must equal the
    // code point count of utf8.
    std::vector<PangoLogAttr> attributes(characters + 1);
    pango_get_log_attrs(utf8.data(), int(utf8.size()), -1, pango_context_get_language(platform::gdi::document_context()),
                        attributes.data(), int(attributes.size()));
    std::vector<char> breaks(characters, 0);
    // Entry 0 stays false: whether a line may break before the token is decided by breaks_between.
    for (std::size_t i = 1; i < characters; ++i)
        breaks[i] = attributes[i].is_line_break ? 1 : 0;
    ++m_words;
    return m_breaks.emplace(std::string(utf8), std::move(breaks)).first->second;
}

bool WordCache::breaks_between(char32_t before, char32_t after)
{
    make_room();
    // The key holds `before` in the high 32 bits and `after` in the low 32.
    const std::uint64_t key = (std::uint64_t(before) << 32) | after;
    const auto found = m_pairs.find(key);
    if (found != m_pairs.end())
        return found->second;
    // The text is "before", a space, "after". Two UTF-8 sequences of at most 6 bytes plus the
    // space fit in 16 bytes, and the length is passed, so no NUL is needed.
    char text[16];
    int length = g_unichar_to_utf8(gunichar(before), text);
    text[length++] = ' ';
    length += g_unichar_to_utf8(gunichar(after), text + length);
    PangoLogAttr attributes[4];
    // Three characters give four attributes. For "a b", index 2 is the 'b' after the space, so
    // attributes[2] tells whether a line may start there.
    pango_get_log_attrs(text, length, -1, pango_context_get_language(platform::gdi::document_context()), attributes, 4);
    ++m_words;
    return m_pairs.emplace(key, attributes[2].is_line_break != 0).first->second;
}

/// Itemizes and shapes the piece as the layout does a paragraph, with the piece's own text as the
/// context.
ShapedWord WordCache::measure(const Font& font, std::string_view utf8) const
{
    ShapedWord shaped;
    // The extremes let the first item's extents set top and bottom through min and max; with no
    // items they are reset to 0 below.
    shaped.top = INT_MAX;
    shaped.bottom = INT_MIN;
    const int length = int(utf8.size());
    GList* items = pango_itemize(platform::gdi::document_context(), utf8.data(), 0, length, font.attributes, nullptr);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    for (GList* link = items; link; link = link->next) {
        auto* item = static_cast<PangoItem*>(link->data);
        // Each item is shaped with the whole piece as its paragraph context, and the one glyph
        // string is reused, overwritten by every item.
        pango_shape_full(utf8.data() + item->offset, item->length, utf8.data(), length, &item->analysis, glyphs);
        PangoRectangle logical;
        pango_glyph_string_extents(glyphs, item->analysis.font, nullptr, &logical);
        shaped.width += pango_glyph_string_get_width(glyphs);
        shaped.top = std::min(shaped.top, logical.y);
        shaped.bottom = std::max(shaped.bottom, logical.y + logical.height);
        if (!link->next) {
            // Only the last item's characters are measured, and the last logical width is the
            // final character's advance. max(...,1) keeps back() valid on an item with no
            // characters.
            std::vector<int> widths(std::size_t(std::max(item->num_chars, 1)));
            pango_glyph_string_get_logical_widths(glyphs, utf8.data() + item->offset, item->length, item->analysis.level,
                                                  widths.data());
            shaped.last_width = widths.back();
            // Glyphs are kept only when the last item is also the first, meaning a single item,
            // and it is drawable. They are copied because `glyphs` is reused and freed below.
            if (link == items && drawable(*item, *glyphs))
                shaped.glyphs = std::make_shared<const WordGlyphs>(item->analysis, pango_glyph_string_copy(glyphs));
        }
        // Items are freed as they are walked, and the list nodes are freed afterwards.
        pango_item_free(item);
    }
    pango_glyph_string_free(glyphs);
    g_list_free(items);
    if (shaped.top > shaped.bottom)
        shaped.top = shaped.bottom = 0;
    return shaped;
}

} // namespace platform::richedit
