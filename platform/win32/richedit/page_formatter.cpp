#include "platform/win32/richedit/page_formatter.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/document_text.h"

namespace platform::richedit {

LONG PageFormatter::format_range(const RichTextDocument& document, const FORMATRANGE& range, bool draw)
{
    m_cache.use_words(document.words());
    m_cache.prune(document.paragraphs());
    const std::vector<Paragraph>& paragraphs = document.paragraphs();
    const LONG length = document.length();
    const LONG end = range.chrg.cpMax < 0 || range.chrg.cpMax > length ? length : range.chrg.cpMax;
    const LONG width = range.rc.right - range.rc.left;
    const RECT band = body_band(document, range);
    LONG next = std::clamp<LONG>(range.chrg.cpMin, 0, length);
    forget_before(paragraphs, document.paragraph_index_at(next));

    Placement placement { range.hdc, {} };
    double y = band.top;
    bool page_done = false;
    for (std::size_t p = document.paragraph_index_at(next); p < paragraphs.size() && !page_done && next < end; ++p) {
        const LONG start = document.paragraph_start(p);
        // A paragraph's own page break and its keeps start a new page unless it is the first
        // on this one.
        if (next == start && !placement.lines.empty()) {
            if (paragraphs[p].format.page_break_before)
                break;
            // A chain of kept paragraphs is judged once, at its head.
            const bool heads_chain = p == 0 || !paragraphs[p - 1].format.keep_with_next;
            if (heads_chain && !kept_lines_fit(paragraphs, p, y, band, width))
                break;
        }
        std::size_t base = 0;
        std::size_t first_line = 0;
        auto layout = layout_from(paragraphs[p], std::size_t(next - start), width, base, first_line);
        const std::vector<LineBox>& lines = layout->lines();
        for (std::size_t i = first_line; i < lines.size(); ++i) {
            const LineBox& line = lines[i];
            if (start + LONG(base + line.first) >= end) {
                page_done = true;
                break;
            }
            const double before = base + line.first == 0 ? layout->space_before() : 0;
            // The first line goes on the page whatever its height, so that every call progresses.
            if (!placement.lines.empty() && y + before + line.height > band.bottom) {
                page_done = true;
                break;
            }
            placement.lines.push_back({layout, i, double(range.rc.left), y + before});
            y += before + line.height;
            const bool last_line = i + 1 == lines.size();
            next = start + LONG(base + line.end) + (last_line && p + 1 < paragraphs.size() ? 1 : 0);
            if (last_line)
                y += layout->space_after();
            if (line.page_break) {
                page_done = true;
                break;
            }
        }
    }
    if (draw)
        this->draw(placement);
    m_last = std::move(placement);
    return next;
}

RECT PageFormatter::body_band(const RichTextDocument& document, const FORMATRANGE& range)
{
    const PageBands& bands = document.content().bands;
    const LONG width = range.rc.right - range.rc.left;
    std::vector<std::uint64_t> versions;
    for (const auto* side : {&bands.headers, &bands.footers}) {
        for (const std::vector<Paragraph>& kind : *side)
            versions.push_back(kind.empty() ? 0 : kind.front().version);
    }
    if (!m_band_room || m_band_room->versions != versions || m_band_room->width != width)
        m_band_room = BandRoom{std::move(versions), width, tallest(bands.headers, width), tallest(bands.footers, width)};
    // Where the header fits between the paper's edge and the band, the band holds; where it
    // reaches past, the body starts below it. Bands taller than the paper still leave the first
    // line its place, as any line too tall for the band.
    // A band from untrusted input may be taller than any page: its edge is kept within LONG.
    const auto edge = [](double twips) { return LONG(std::clamp(twips, -1e9, 1e9)); };
    RECT band = range.rc;
    if (m_band_room->header)
        band.top = std::max(band.top, edge(std::ceil(range.rcPage.top + bands.header_distance + *m_band_room->header)));
    if (m_band_room->footer)
        band.bottom = std::min(band.bottom, edge(std::floor(range.rcPage.bottom - bands.footer_distance - *m_band_room->footer)));
    return band;
}

std::optional<double> PageFormatter::tallest(const std::array<std::vector<Paragraph>, PageBands::Kinds>& bands, LONG width)
{
    std::optional<double> tallest;
    for (const std::vector<Paragraph>& band : bands) {
        if (band.empty())
            continue;
        double height = 0;
        for (const Paragraph& paragraph : band) {
            const ParagraphLayout layout(paragraph, width);
            height += layout.space_before() + layout.space_after();
            for (const LineBox& line : layout.lines())
                height += line.height;
        }
        tallest = std::max(tallest.value_or(0), height);
    }
    return tallest;
}

bool PageFormatter::kept_lines_fit(const std::vector<Paragraph>& paragraphs, std::size_t first, double y, const RECT& band,
                                   LONG width)
{
    if (!paragraphs[first].format.keep_together && !paragraphs[first].format.keep_with_next)
        return true;
    // The height from the chain's first line to the bottom of the last line it keeps: whole
    // paragraphs while they keep with the next, then the next one whole when it keeps together,
    // else its first line. A page break ends the chain.
    double height = 0;
    for (std::size_t p = first; p < paragraphs.size(); ++p) {
        const ParagraphFormat& format = paragraphs[p].format;
        if (p > first && format.page_break_before)
            break;
        const bool whole = format.keep_with_next || format.keep_together;
        auto layout = m_cache.layout(paragraphs[p], width);
        const std::vector<LineBox>& lines = layout->lines();
        bool broken = false;
        for (std::size_t i = 0; i < lines.size() && !broken; ++i) {
            height += (i == 0 ? layout->space_before() : 0) + lines[i].height;
            broken = lines[i].page_break || !whole;
        }
        if (broken || !format.keep_with_next)
            break;
        height += layout->space_after();
    }
    // What is longer than a page cannot be kept: it is cut as if it were not.
    return y + height <= band.bottom || band.top + height > band.bottom;
}

void PageFormatter::forget_before(const std::vector<Paragraph>& paragraphs, std::size_t first)
{
    // Pages are cut front to back: the layouts of the paragraphs before this page are done with
    // (the last page's lines keep their own), and keeping them all would hold a long document's
    // every layout at once.
    for (std::size_t p = std::min(m_first_kept, first); p < first && p < paragraphs.size(); ++p)
        m_cache.forget(paragraphs[p]);
    m_first_kept = first;
}

bool PageFormatter::display_band() const
{
    if (!m_last)
        return false;
    draw(*m_last);
    return true;
}

void PageFormatter::reset()
{
    m_last.reset();
    m_cache = LayoutCache();
    m_band_room.reset();
    m_first_kept = 0;
}

std::shared_ptr<const ParagraphLayout> PageFormatter::layout_from(const Paragraph& paragraph, std::size_t offset,
                                                                  LONG width, std::size_t& base, std::size_t& first_line)
{
    std::shared_ptr<const ParagraphLayout> whole = m_cache.layout(paragraph, width);
    const std::vector<LineBox>& lines = whole->lines();
    const auto line = std::find_if(lines.begin(), lines.end(), [offset](const LineBox& box) { return box.first == offset; });
    if (line != lines.end()) {
        base = 0;
        first_line = std::size_t(line - lines.begin());
        return whole;
    }
    Paragraph tail;
    tail.format = paragraph.format;
    tail.format.start_indent = paragraph.format.start_indent + paragraph.format.offset;
    tail.format.offset = 0;
    tail.format.space_before = 0;
    tail.mark_format = paragraph.mark_format;
    tail.append_slice(paragraph, offset, paragraph.text.size());
    base = offset;
    first_line = 0;
    return std::make_shared<const ParagraphLayout>(tail, width, m_cache.words());
}

void PageFormatter::draw(const Placement& placement) const
{
    platform::gdi::LogicalCanvas canvas(placement.hdc);
    cairo_t* cr = canvas.get();
    if (!cr)
        return;
    cairo_save(cr);
    cairo_scale(cr, GetDeviceCaps(placement.hdc, LOGPIXELSX) / 1440.0, GetDeviceCaps(placement.hdc, LOGPIXELSY) / 1440.0);
    for (const PlacedLine& line : placement.lines)
        line.layout->draw_line(cr, line.line, line.left, line.top);
    cairo_restore(cr);
}

} // namespace platform::richedit
