#pragma once

// The document as the editor shows it: every paragraph laid out at one wrap width and stacked
// from the top, in twips. An edit lays out again only the paragraphs it changed; the others
// keep their layouts and only move.

#include <cstdint>
#include <vector>

#include "platform/win32/richedit/layout_cache.h"
#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

class ViewLayout {
public:
    /// Brings the layout up to date with the document at this wrap width.
    void update(const RichTextDocument& document, LONG wrap_width);

    double height() const { return m_paragraphs.empty() ? 0 : m_paragraphs.back().top + m_paragraphs.back().height; }
    LONG line_count() const { return m_paragraphs.empty() ? 0 : LONG(m_paragraphs.back().first_line + m_paragraphs.back().layout->lines().size()); }
    /// The line holding a position (the line that starts there at a boundary).
    LONG line_from_position(LONG position) const;
    /// The position a line starts at; -1 past the last line.
    LONG line_start(LONG line) const;
    /// The line whose slot holds y; the first or last line above or below the text.
    LONG line_at(double y) const;

    struct Caret {
        double x = 0;
        double top = 0;
        double height = 0;
    };
    /// Where a caret before the character at `position` stands.
    Caret caret_at(LONG position) const;
    /// The position nearest to a point, as a click places the caret.
    LONG position_at(double x, double y) const;

    /// Draws the lines that meet [top, bottom) with the format rectangle's left edge at x = 0
    /// and the document's top at y = 0, in a context whose user unit is one twip; the selection
    /// [selection.cpMin, cpMax) gets a background first.
    void draw(cairo_t* cr, double top, double bottom, CHARRANGE selection, COLORREF selection_colour) const;

private:
    struct Entry {
        std::shared_ptr<const ParagraphLayout> layout;
        std::uint64_t version = 0;  ///< the paragraph version the layout shows
        LONG length = 0;            ///< its characters, the mark included
        LONG start = 0;             ///< the paragraph's first position
        double top = 0;
        double height = 0;          ///< space before, lines, space after
        std::size_t first_line = 0; ///< the number of lines above it
    };
    struct LinePlace {
        const Entry* entry;
        std::size_t line;
        double top;
    };

    const Entry& entry_at_position(LONG position) const;
    LinePlace place_of_line(LONG line) const;

    LayoutCache m_cache;
    std::vector<Entry> m_paragraphs;
    LONG m_wrap_width = 0; ///< the width m_paragraphs are laid out at
};

} // namespace platform::richedit
