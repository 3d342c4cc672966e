/*
 * Keeps one entry per document paragraph with its shared layout, the paragraph version it shows,
 * and its place in three running sums: character start, twip top and first line number. update
 * compares versions against the document from both ends, asks the cache again only for the changed
 * middle, then restacks those sums from the first changed entry. Every query binary-searches one
 * of the three sums and then walks the lines of the paragraph it lands in. draw combines line_at
 * and place_of_line to visit only the lines that meet the band it is given.
 */
#include "platform/win32/richedit/view_layout.h"

#include <algorithm>

namespace platform::richedit {

void ViewLayout::update(const RichTextDocument& document, LONG wrap_width)
{
    const std::vector<Paragraph>& paragraphs = document.paragraphs();
    // The cache is handed this document's words and pruned against its paragraphs before any
    // layout is requested below.
    m_cache.use_words(document.words());
    m_cache.prune(paragraphs);
    // A new width empties the entries, so head and tail both come out 0 and every paragraph is
    // laid out again.
    if (wrap_width != m_wrap_width) {
        m_paragraphs.clear();
        m_wrap_width = wrap_width;
    }

    // An edit changes the versions of the paragraphs it touched only: the entries before and
    // after them keep their layouts, so a keystroke lays out one paragraph however long the text.
    const std::size_t old_count = m_paragraphs.size();
    const std::size_t new_count = paragraphs.size();
    std::size_t head = 0;
    while (head < old_count && head < new_count && m_paragraphs[head].version == paragraphs[head].version)
        ++head;
    std::size_t tail = 0;
    // Bounding tail by the counts left after head keeps the two runs from overlapping. For
    // example, with 5 entries before and after and only paragraph 2 edited, head is 2 and tail is
    // 2.
    while (tail < old_count - head && tail < new_count - head
           && m_paragraphs[old_count - 1 - tail].version == paragraphs[new_count - 1 - tail].version)
        ++tail;

    const auto changed = m_paragraphs.begin() + std::ptrdiff_t(head);
    // The old middle is removed and blank entries are inserted for the new one. Inserting a
    // paragraph into 4 gives head 2 and tail 2, so nothing is erased and 1 entry is inserted.
    m_paragraphs.erase(changed, changed + std::ptrdiff_t(old_count - head - tail));
    m_paragraphs.insert(m_paragraphs.begin() + std::ptrdiff_t(head), new_count - head - tail, Entry{});
    for (std::size_t i = head; i < new_count - tail; ++i) {
        Entry& entry = m_paragraphs[i];
        entry.layout = m_cache.layout(paragraphs[i], wrap_width);
        entry.version = paragraphs[i].version;
        // The +1 counts the paragraph mark after the text.
        entry.length = LONG(paragraphs[i].text.size()) + 1;
        // The height is summed as space before plus space after, then each line in order, so
        // unchanged paragraphs keep identical doubles.
        entry.height = entry.layout->space_before() + entry.layout->space_after();
        for (const LineBox& line : entry.layout->lines())
            entry.height += line.height;
    }

    // Stack the entries again from the first changed one, adding in the same order as a fresh
    // layout does so the sums come out bit for bit the same; once an unchanged entry already
    // stands where it belongs, so do all after it.
    LONG start = 0;
    double top = 0;
    std::size_t first_line = 0;
    if (head > 0) {
        const Entry& above = m_paragraphs[head - 1];
        start = above.start + above.length;
        top = above.top + above.height;
        first_line = above.first_line + above.layout->lines().size();
    }
    for (std::size_t i = head; i < new_count; ++i) {
        Entry& entry = m_paragraphs[i];
        // Only tail entries may stop the loop, and only when all three sums already match exactly.
        // Typing one character changes start for everything after it, so the loop then runs to the
        // end; an edit keeping the length, height and line count stops at the first tail entry.
        if (i >= new_count - tail && entry.start == start && entry.top == top && entry.first_line == first_line)
            break;
        entry.start = start;
        entry.top = top;
        entry.first_line = first_line;
        start += entry.length;
        top += entry.height;
        first_line += entry.layout->lines().size();
    }
}

const ViewLayout::Entry& ViewLayout::entry_at_position(LONG position) const
{
    // upper_bound finds the first entry starting after position, and the entry before it holds the
    // position. This needs at least one entry.
    const auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), position,
                                        [](LONG value, const Entry& entry) { return value < entry.start; });
    // A position equal to an entry's start passes that entry, so the paragraph starting there is
    // chosen. A position before 0 maps to the first paragraph and one past the end to the last.
    return after == m_paragraphs.begin() ? m_paragraphs.front() : *(after - 1);
}

ViewLayout::LinePlace ViewLayout::place_of_line(LONG line) const
{
    // A negative line is searched as 0. The first entry's first_line is 0, so after is past the
    // beginning whenever entries exist.
    const auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), std::size_t(std::max<LONG>(line, 0)),
                                        [](std::size_t value, const Entry& entry) { return value < entry.first_line; });
    const Entry& entry = *(after - 1);
    // The index is clamped to the paragraph's last line, so a line past the end lands on the last
    // line of the last paragraph.
    const std::size_t index = std::min(std::size_t(line) - entry.first_line, entry.layout->lines().size() - 1);
    // The line's top skips the paragraph's space before and then adds the height of each line
    // above it in that paragraph.
    double top = entry.top + entry.layout->space_before();
    for (std::size_t i = 0; i < index; ++i)
        top += entry.layout->lines()[i].height;
    return { &entry, index, top };
}

LONG ViewLayout::line_from_position(LONG position) const
{
    const Entry& entry = entry_at_position(position);
    // A position before the paragraph's start is clamped to offset 0, and line_of turns the offset
    // into a line inside that paragraph.
    return LONG(entry.first_line + entry.layout->line_of(std::size_t(std::max<LONG>(position - entry.start, 0))));
}

LONG ViewLayout::line_start(LONG line) const
{
    if (line < 0 || line >= line_count())
        return -1;
    const LinePlace place = place_of_line(line);
    return place.entry->start + LONG(place.entry->layout->lines()[place.line].first);
}

LONG ViewLayout::line_at(double y) const
{
    // A y above the first top falls to the first entry.
    const auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), y,
                                        [](double value, const Entry& entry) { return value < entry.top; });
    const Entry& entry = after == m_paragraphs.begin() ? m_paragraphs.front() : *(after - 1);
    const std::vector<LineBox>& lines = entry.layout->lines();
    double bottom = entry.top + entry.layout->space_before();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bottom += lines[i].height;
        // A y inside the space before still returns the first line, because that line's bottom is
        // already past y.
        if (y < bottom)
            return LONG(entry.first_line + i);
    }
    // A y in the paragraph's space after, or below the whole document, gets the paragraph's last
    // line.
    return LONG(entry.first_line + lines.size() - 1);
}

ViewLayout::Caret ViewLayout::caret_at(LONG position) const
{
    const Entry& entry = entry_at_position(position);
    const std::size_t offset = std::size_t(std::max<LONG>(position - entry.start, 0));
    // The caret's top and height come from its line, and its x comes from the paragraph layout at
    // that offset.
    const LinePlace place = place_of_line(LONG(entry.first_line + entry.layout->line_of(offset)));
    return { entry.layout->x_at(offset), place.top, entry.layout->lines()[place.line].height };
}

LONG ViewLayout::position_at(double x, double y) const
{
    // The line is chosen from y first, then the offset within that line is chosen from x.
    const LinePlace place = place_of_line(line_at(y));
    return place.entry->start + LONG(place.entry->layout->offset_at(place.line, x));
}

void ViewLayout::draw(cairo_t* cr, double top, double bottom, CHARRANGE selection, COLORREF selection_colour) const
{
    // line_at reads the first entry, so an empty layout draws nothing.
    if (m_paragraphs.empty())
        return;
    // Each line is placed separately, which costs a binary search plus a walk over the lines above
    // it in its paragraph. The loop stops at the first line whose top reaches bottom.
    for (LONG line = line_at(top); line < line_count(); ++line) {
        const LinePlace place = place_of_line(line);
        if (place.top >= bottom)
            break;
        const Entry& entry = *place.entry;
        if (selection.cpMin < selection.cpMax) {
            // Selection bounds become offsets inside this paragraph and are clamped at 0 when they
            // fall before its start.
            entry.layout->fill_range(cr, place.line, 0, place.top, std::size_t(std::max<LONG>(selection.cpMin - entry.start, 0)),
                                     std::size_t(std::max<LONG>(selection.cpMax - entry.start, 0)), selection_colour);
        }
        entry.layout->draw_line(cr, place.line, 0, place.top);
    }
}

} // namespace platform::richedit
