#pragma once

// Cuts a document into pages: EM_FORMATRANGE places the lines that fit a band and answers where
// the next page starts; EM_DISPLAYBAND draws what the last call placed.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win32/richedit/layout_cache.h"
#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

class PageFormatter {
public:
    /// Places the lines from range.chrg.cpMin (a value an earlier call returned, or any index,
    /// where a new line then starts) into the band range.rc, in twips, up to range.chrg.cpMax
    /// (-1 is the end), and returns the first index not placed. At least one line is placed
    /// whenever cpMin is below the length, so the answer always grows. With `draw` the lines are
    /// drawn into range.hdc as well.
    LONG format_range(const RichTextDocument& document, const FORMATRANGE& range, bool draw);
    /// Draws the lines of the last format_range into its DC; false when there was none.
    bool display_band() const;
    /// Drops the placed lines and the layouts (FORMATRANGE with a null range).
    void reset();

private:
    struct PlacedLine {
        std::shared_ptr<const ParagraphLayout> layout;
        std::size_t line;
        double left;
        double top;
    };
    struct Placement {
        HDC hdc;
        std::vector<PlacedLine> lines;
    };

    /// The layout the page continues with: the paragraph's own when `offset` starts one of its
    /// lines (`first_line` is that line), else one of its text from `offset` on as continuation
    /// lines (`base` is then `offset`, where the layout's text starts in the paragraph).
    std::shared_ptr<const ParagraphLayout> layout_from(const Paragraph& paragraph, std::size_t offset, LONG width,
                                                       std::size_t& base, std::size_t& first_line);
    /// Whether a paragraph and the lines it keeps with it (keep together, keep with the next
    /// paragraph's first line) fit from `y` to the band's bottom; also true when they would not
    /// fit on an empty page either, since such keeps are not honoured.
    bool kept_lines_fit(const std::vector<Paragraph>& paragraphs, std::size_t first, double y, const RECT& band, LONG width);
    /// The part of range.rc the body may fill: a header the document declares that reaches
    /// below range.rc's top (it starts its distance below the paper's top edge, range.rcPage's)
    /// pushes the body down, a footer pushes its end up.
    RECT body_band(const RichTextDocument& document, const FORMATRANGE& range);
    /// The height of the tallest band laid out at the width; nothing when none is declared.
    static std::optional<double> tallest(const std::array<std::vector<Paragraph>, PageBands::Kinds>& bands, LONG width);
    /// Drops the layouts of the paragraphs from the first one kept up to `first`.
    void forget_before(const std::vector<Paragraph>& paragraphs, std::size_t first);
    void draw(const Placement& placement) const;

    /// The room the document's headers and footers take at a width, kept while they stay the same
    /// (their paragraphs' versions).
    struct BandRoom {
        std::vector<std::uint64_t> versions;
        LONG width = 0;
        std::optional<double> header;
        std::optional<double> footer;
    };

    LayoutCache m_cache;
    std::optional<BandRoom> m_band_room;
    /// The paragraph from which on the cache may hold layouts.
    std::size_t m_first_kept = 0;
    std::optional<Placement> m_last;
};

} // namespace platform::richedit
