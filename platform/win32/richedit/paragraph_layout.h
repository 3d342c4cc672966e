#pragma once

// One paragraph laid out at one wrap width, in twips. Line breaks depend on the paragraph's text,
// formats and the width only, never on the device the lines are drawn on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/gdi/document_text.h"
#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

class WordCache;
class WordGlyphs;

/// One line of a laid-out paragraph. Offsets count in the paragraph's text; positions are twips.
struct LineBox {
    std::size_t first = 0; ///< the line's first character
    std::size_t end = 0;   ///< after its last character (a break that ends the line included)
    double x = 0;          ///< the line's origin, from the format rectangle's left edge
    double height = 0;     ///< the line's slot, line spacing applied
    double baseline = 0;   ///< from the slot's top
    bool page_break = false;
};

class ParagraphLayout {
public:
    /// Lays the paragraph out for a format rectangle `wrap_width` twips wide; indents and tab
    /// stops count from its left edge. With a word cache, a paragraph whose lines can be found
    /// from the widths of its words is measured from the cache, with the same lines.
    ParagraphLayout(const Paragraph& paragraph, LONG wrap_width, WordCache* words = nullptr);
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    /// Never empty: an empty paragraph has one line.
    const std::vector<LineBox>& lines() const { return m_lines; }
    double space_before() const { return m_space_before; }
    double space_after() const { return m_space_after; }
    /// The line holding the offset; at a line boundary the line that starts there.
    std::size_t line_of(std::size_t offset) const;
    /// Where a caret before the character at `offset` stands, from the format rectangle's left.
    double x_at(std::size_t offset) const;
    /// The offset nearest to `x` (from the format rectangle's left) on a line; never after a
    /// break that ends the line.
    std::size_t offset_at(std::size_t line, double x) const;

    /// Draws one line with its slot's top at `top` and the format rectangle's left edge at `left`,
    /// in a context whose user unit is one twip. Holds the text engine's lock while it draws.
    void draw_line(cairo_t* cr, std::size_t line, double left, double top) const;
    /// Fills the part of a line that shows the characters [first, last) with a colour, as the
    /// selection's background, placed as draw_line places the line.
    void fill_range(cairo_t* cr, std::size_t line, double left, double top, std::size_t first, std::size_t last,
                    COLORREF colour) const;

private:
    struct PlacedObject {
        std::size_t offset;
        ObjectPtr object;
        /// Decoded on first draw; null when the picture cannot be decoded.
        mutable cairo_surface_t* surface = nullptr;
        mutable bool decoded = false;
    };

    void build_text(const Paragraph& paragraph);
    std::vector<char> break_opportunities(const std::u32string& text, WordCache& words) const;
    bool lines_from_words(const Paragraph& paragraph, WordCache& words);
    void make_layout(const Paragraph& paragraph) const;
    /// The text engine's layout, made on first use for a paragraph measured from words.
    PangoLayout* layout() const;
    void apply_format(const ParagraphFormat& format) const;
    void collect_lines(const Paragraph& paragraph);
    bool draw_glyphs(cairo_t* cr, std::size_t line, double left, double top) const;
    void draw_objects(cairo_t* cr, const LineBox& line, double left, double top) const;
    void collect_leaders(const Paragraph& paragraph) const;
    void draw_leaders(cairo_t* cr, const LineBox& line, double left, double top) const;

    mutable PangoLayout* m_layout = nullptr;
    /// What the layout is made from until it is made.
    mutable std::unique_ptr<Paragraph> m_source;
    LONG m_wrap_width = 0;
    std::string m_utf8;
    /// The byte of each character in the layout's text (hidden characters share the next one's),
    /// plus one entry for the end.
    std::vector<int> m_byte_of;
    std::vector<PlacedObject> m_objects;
    /// The empty space a tab leaves before a stop that carries a leader, filled when drawn.
    struct LeaderSpan {
        std::size_t offset; ///< the tab character
        TabLeader kind;
        double from;        ///< twips from the format rectangle's left edge
        double to;
        CharacterFormat format; ///< the tab character's, which the leader is drawn in
    };
    /// Collected with the layout, which a paragraph measured from words makes on first use.
    mutable std::vector<LeaderSpan> m_leaders;
    std::vector<LineBox> m_lines;
    /// A piece of a paragraph measured from words, kept with its glyphs for drawing.
    struct GlyphPiece {
        std::size_t end;
        /// A tab's are those of a space of its run, whose font the layout gives the tab.
        std::shared_ptr<const WordGlyphs> glyphs;
        std::size_t run;  ///< the paragraph's run it belongs to
        COLORREF colour;  ///< its run's
        bool underline;   ///< its run's
        std::optional<int> tab; ///< a tab's width on its line, in layout units
    };
    /// The pieces of a line drawn from their glyphs: runs neither struck out nor highlighted,
    /// each of one font between its tabs.
    struct GlyphLine {
        std::size_t first_piece = 0;
        std::size_t end_piece = 0; ///< first_piece for a line the text engine's layout draws
        /// For a justified line that wraps, the room it leaves, spread over its spaces; else 0.
        int spread = 0;
        /// The line wraps after a space, which the layout empties.
        bool ends_in_space = false;
    };
    std::vector<GlyphPiece> m_pieces;
    std::vector<GlyphLine> m_glyph_lines;
    double m_origin = 0; ///< the layout's left edge, from the format rectangle's
    double m_space_before = 0;
    double m_space_after = 0;
};

} // namespace platform::richedit
