#pragma once

// Shaped widths of the pieces of text between two break opportunities, and where lines may break
// in a document's tokens, kept per document: most words of a document recur, and shaping and
// analysing each distinct (face, size, effects, word) once lets a paragraph be measured again
// without the text engine. The layout shapes without kerning and ligatures, so a piece's
// advances do not depend on the text around it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win32/gdi/document_text.h"
#include "platform/win32/richedit/text_formats.h"

namespace platform::richedit {

/// The glyphs of a piece that shapes as one left-to-right item of one font, kept so that a line
/// of such pieces can be drawn without the text engine's layout.
class WordGlyphs {
public:
    /// Takes over `glyphs`; `analysis` is copied with its font and without its attributes.
    WordGlyphs(const PangoAnalysis& analysis, PangoGlyphString* glyphs);
    ~WordGlyphs();
    WordGlyphs(const WordGlyphs&) = delete;
    WordGlyphs& operator=(const WordGlyphs&) = delete;

    const PangoAnalysis& analysis() const { return m_analysis; }
    const PangoGlyphString& glyphs() const { return *m_glyphs; }

private:
    PangoAnalysis m_analysis;
    PangoGlyphString* m_glyphs;
};

/// One piece of text as the layout shapes it, in layout units (PANGO_SCALE per twip).
struct ShapedWord {
    int width = 0;
    int last_width = 0; ///< the advance of the last character, which a break after a space drops
    int top = 0;        ///< the logical extents from the baseline (negative above it)
    int bottom = 0;
    /// Null for a piece of several items or of glyphs the font lacks. Shared: a layout keeps the
    /// glyphs of its pieces when the cache starts afresh.
    std::shared_ptr<const WordGlyphs> glyphs;
};

class WordCache {
public:
    WordCache() = default;
    ~WordCache();
    WordCache(const WordCache&) = delete;
    WordCache& operator=(const WordCache&) = delete;

    /// Shapes a piece of `format`'s text once; later calls with the same face, size, effects and
    /// text answer from the cache. Use under a TextEngineLock.
    const ShapedWord& shape(const CharacterFormat& format, std::string_view utf8);

    /// Where lines may break inside a token, some characters followed by their spaces: one
    /// entry per character, true where a line may start with it (the first entry is false).
    /// Whether a line may break before a token depends on the token's first character and the
    /// last one before its spaces only (breaks_between). Use under a TextEngineLock.
    const std::vector<char>& breaks_in(std::string_view utf8, std::size_t characters);
    /// Whether a line may break after spaces that follow `before` and come before `after`.
    bool breaks_between(char32_t before, char32_t after);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    /// The pieces of one face at one size and with one set of effects: everything that decides
    /// their advances and extents (colours and highlight do not).
    struct Font {
        CharacterFormat format;
        PangoFontDescription* description = nullptr;
        PangoAttrList* attributes = nullptr;
        std::unordered_map<std::string, ShapedWord, Hash, std::equal_to<>> words;
    };

    Font& font_of(const CharacterFormat& format);
    ShapedWord measure(const Font& font, std::string_view utf8) const;
    void clear();

    void make_room();

    std::vector<std::unique_ptr<Font>> m_fonts;
    std::unordered_map<std::string, std::vector<char>, Hash, std::equal_to<>> m_breaks;
    std::unordered_map<std::uint64_t, bool> m_pairs;
    Font* m_last = nullptr;
    std::size_t m_words = 0;
};

} // namespace platform::richedit
