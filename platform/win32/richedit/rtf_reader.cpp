#include "platform/win32/richedit/rtf_reader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/richedit/code_pages.h"
#include "platform/win32/richedit/rtf_control_words.h"
#include "platform/win32/richedit/rtf_tokenizer.h"

namespace platform::richedit {

namespace {

enum class Destination : std::uint8_t {
    Text,
    Skip,
    FontTable,
    ColourTable,
    Picture,
    Object,
    ObjectResult,
    StyleSheet,
    StyleEntry,
};

/// Paragraph properties as RTF states them; li and fi become the model's indents at the mark.
struct ParagraphState {
    LONG li = 0;
    LONG ri = 0;
    LONG fi = 0;
    Alignment alignment = Alignment::Left;
    std::vector<TabStop> tabs;
    TabKind pending_tab_kind = TabKind::Left;
    TabLeader pending_tab_leader = TabLeader::None;
    LONG sb = 0;
    LONG sa = 0;
    LONG sl = 0;
    bool sl_multiple = false;
    bool in_table = false;
    bool keep = false;
    bool keep_next = false;
    bool page_break_before = false;
    int style = 0; ///< \sN, the paragraph style whose character format \plain restores
    std::uint64_t serial = 0;
};

enum class Side : std::uint8_t { Left, Right, Top, Bottom };

/// The space between a cell's edges and its text as the file states it, side by side. A side
/// counts only when its unit is twips: any other unit, or none, means that the row's gap holds.
struct Padding {
    static constexpr std::int32_t k_twips = 3;
    std::array<LONG, 4> value{};
    std::array<std::int32_t, 4> unit{};

    std::optional<LONG> side(Side side) const
    {
        const auto at = static_cast<std::size_t>(side);
        return unit[at] == k_twips ? std::optional<LONG>(value[at]) : std::nullopt;
    }
};

/// One cell of a row definition: its right edge in twips and its own padding.
struct CellDefinition {
    LONG right = 0;
    Padding padding;
};

/// The row of a table being read (\trowd and what follows it): where the row starts, the gap
/// between a cell's edge and its text, the padding of cells that state none, and each cell, all in
/// twips. The padding words of a cell come before its \cellx.
struct RowDefinition {
    LONG left = 0;
    LONG gap = 0;
    Padding padding;
    Padding next_cell;
    std::vector<CellDefinition> cells;

    /// The space between the cell's edge and its text on one side: the cell's padding, else the
    /// row's, else the gap at the left and right and nothing at the top and bottom.
    LONG inset(std::size_t cell, Side side) const
    {
        if (cell < cells.size() && cells[cell].padding.side(side))
            return *cells[cell].padding.side(side);
        if (padding.side(side))
            return *padding.side(side);
        return side == Side::Left || side == Side::Right ? gap : 0;
    }
};

struct GroupState {
    Destination destination = Destination::Text;
    CharacterFormat format;
    bool font_explicit = false;
    /// No character word since the last \plain: a style number that follows still decides the
    /// format \plain meant (RTF writers put \plain before \sN).
    bool plain_format = false;
    UINT code_page = 1252;
    int uc = 1;
    ParagraphState paragraph;
    /// Where the group's picture or object word starts: text and words before it in the group were
    /// read as ordinary content, so a kept group begins at that word.
    std::size_t destination_start = 0;
    bool starts_picture = false;
    bool starts_object = false;
    /// Where the header or footer this group starts goes once it is read.
    std::vector<Paragraph>* starts_band = nullptr;
};

/// A paragraph style as the stylesheet states it: its parent and its character words in order,
/// read again over the parent's format once the whole stylesheet is known.
struct StyleDefinition {
    std::optional<int> based_on;
    std::vector<std::pair<RtfWord, RtfToken>> words;
};

/// The character format a style gives, with what comes with its font.
struct StyleFormat {
    CharacterFormat format;
    UINT code_page = 1252;
    bool font_explicit = false;
};

/// A line of a table cell after a break inside it: it waits until its row ends, then goes onto
/// the row's later lines below the cell's first line.
struct CellLine {
    std::size_t cell;
    std::size_t line; ///< 1 for the cell's second line
    CharacterFormat break_format;
    Paragraph text;
};

struct FontEntry {
    std::string name;
    BYTE family = 0;
    BYTE pitch = 0;
    int charset = 0;
};

ParagraphFormat paragraph_format_of(const ParagraphState& state)
{
    ParagraphFormat format;
    format.start_indent = state.li + state.fi;
    format.offset = -state.fi;
    format.right_indent = state.ri;
    format.alignment = state.alignment;
    format.tabs = state.tabs;
    format.space_before = state.sb;
    format.space_after = state.sa;
    format.keep_together = state.keep;
    format.keep_with_next = state.keep_next;
    format.page_break_before = state.page_break_before;
    if (state.sl < 0) {
        format.line_spacing_rule = LineSpacingRule::Exactly;
        format.line_spacing = state.sl == std::numeric_limits<LONG>::min() ? 0x7FFFFFFF : -state.sl;
    } else if (state.sl > 0) {
        format.line_spacing_rule = state.sl_multiple ? LineSpacingRule::Multiple : LineSpacingRule::AtLeast;
        format.line_spacing = state.sl;
    }
    return format;
}

LONG clamp_twips(std::int32_t value)
{
    return std::clamp<LONG>(value, -31680 * 4, 31680 * 4);
}

/// The stop a later cell's text stands on, by the cell's own alignment: its text starts at the
/// cell's left edge, ends at its right edge or centres between them. A justified cell with a decimal
/// tab of its own lines its amounts up on that tab, which counts from the cell's left edge.
TabStop cell_stop(const ParagraphState& cell, LONG left, LONG right)
{
    switch (cell.alignment) {
    case Alignment::Right:
        return {right, TabKind::Right, TabLeader::None};
    case Alignment::Center:
        return {left + (right - left) / 2, TabKind::Center, TabLeader::None};
    case Alignment::Justify:
        for (const TabStop& stop : cell.tabs) {
            if (stop.kind == TabKind::Decimal)
                return {left + stop.position, TabKind::Decimal, TabLeader::None};
        }
        break;
    case Alignment::Left:
        break;
    }
    return {left, TabKind::Left, TabLeader::None};
}

/// A table row arrives as one paragraph, its cells separated by tabs. It takes the indent and
/// spacing of its first cell, but starts where the first cell's text starts and stays left-aligned
/// (placing the first cell otherwise would need a leading tab), and has a stop for each later cell
/// that matches the cell's alignment: every row of a table then keeps its cells on the same
/// columns, and a cell's alignment moves only its own text.
ParagraphFormat row_format(const std::vector<ParagraphState>& cells, const ParagraphState& current, const RowDefinition& row)
{
    ParagraphFormat format = paragraph_format_of(cells.empty() ? current : cells.front());
    format.start_indent = clamp_twips(row.left + row.inset(0, Side::Left));
    format.offset = 0;
    format.right_indent = 0;
    format.alignment = Alignment::Left;
    format.tabs.clear();
    LONG top = 0;
    LONG bottom = 0;
    for (std::size_t cell = 0; cell < std::max<std::size_t>(row.cells.size(), 1); ++cell) {
        top = std::max(top, row.inset(cell, Side::Top));
        bottom = std::max(bottom, row.inset(cell, Side::Bottom));
    }
    // The row is one line: the tallest padding of its cells keeps it apart from its neighbours.
    format.space_before = clamp_twips(format.space_before + top);
    format.space_after = clamp_twips(format.space_after + bottom);
    for (std::size_t cell = 1; cell < row.cells.size() && format.tabs.size() < k_max_tab_stops; ++cell) {
        const LONG left = row.cells[cell - 1].right + row.inset(cell, Side::Left);
        const LONG right = std::max(left, row.cells[cell].right - row.inset(cell, Side::Right));
        TabStop stop = cell_stop(cell < cells.size() ? cells[cell] : ParagraphState{}, left, right);
        stop.position = std::clamp<LONG>(stop.position, 0, 0xFFFFFF);
        format.tabs.push_back(stop);
    }
    std::stable_sort(format.tabs.begin(), format.tabs.end(),
                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    return format;
}

class RtfReader {
public:
    RtfReader(std::string_view input, const CharacterFormat& default_format)
        : m_input(input), m_tokenizer(input), m_default_format(default_format)
    {
        m_content.paragraphs[0].mark_format = default_format;
    }

    DocumentContent read();

private:
    GroupState& state() { return m_stack.back(); }
    void open_group();
    void close_group(std::size_t end_offset);
    void control_word(const RtfToken& token);
    void font_table_word(RtfWord word, const RtfToken& token);
    void colour_table_word(RtfWord word, std::int32_t parameter);
    void style_word(RtfWord word, const RtfToken& token);
    bool document_word(RtfWord word, const RtfToken& token);
    bool character_word(RtfWord word, const RtfToken& token);
    bool paragraph_word(RtfWord word, const RtfToken& token);
    bool row_word(RtfWord word, const RtfToken& token);
    bool structure_word(RtfWord word);
    void destination_word(RtfWord word, const RtfToken& token);
    void control_symbol(char symbol);
    void text_bytes(std::string_view bytes);
    void byte(unsigned char value);
    void unicode(std::int32_t value);

    void emit(char32_t character);
    void emit_object(ObjectPtr object);
    /// Where text goes: the open line of a cell past a break, or the last paragraph.
    Paragraph& target();
    void flush();
    void break_in_cell();
    void place_cell_lines();
    /// Text or an object arrives: the paragraph has content after its last \par, takes the
    /// current paragraph properties, and table cells opened before it get their tabs.
    void note_content();
    void end_paragraph(const ParagraphFormat& format);
    /// The end of the text being read: a last \par adds no paragraph, and the last paragraph
    /// takes the properties in force.
    void close_last_paragraph();
    /// A header or footer group: its paragraphs are read apart from the body's.
    void start_band(RtfWord word);
    void finish_band(std::vector<Paragraph>& band);
    void set_font(int number);
    /// \plain: the character format of the paragraph's style (style 0's for a style the
    /// stylesheet lacks), or without a stylesheet the default format at 12 pt.
    void plain();
    void default_plain();
    /// Gives every style of the stylesheet its character format.
    void resolve_styles();
    void paragraph_changed() { state().paragraph.serial = ++m_serial; }
    void picture_word(RtfWord word, const RtfToken& token);
    void picture_data(std::string_view bytes);
    void finish_picture(std::size_t start, std::size_t end);
    void finish_object(std::size_t start, std::size_t end);
    /// The group written back as it stood, from its picture or object word to its closing brace.
    std::string kept_group(std::size_t start, std::size_t end) const;
    void commit_font();
    void commit_colour();
    bool skip_fallback()
    {
        if (m_skip == 0)
            return false;
        --m_skip;
        return true;
    }

    std::string_view m_input;
    RtfTokenizer m_tokenizer;
    CharacterFormat m_default_format;
    DocumentContent m_content;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow_depth = 0;
    bool m_finished = false;
    bool m_truncated = false;
    bool m_star = false;

    UINT m_document_code_page = 1252;
    std::optional<int> m_default_font;
    std::map<int, FontEntry> m_fonts;
    std::optional<int> m_font_number;
    FontEntry m_font_entry;
    std::vector<std::optional<COLORREF>> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colour_set = false;
    std::map<int, StyleDefinition> m_styles;
    StyleDefinition m_style_entry;
    std::map<int, StyleFormat> m_style_formats;

    int m_skip = 0;
    char32_t m_high_surrogate = 0;
    std::optional<unsigned char> m_lead_byte;

    std::u32string m_pending;
    CharacterFormat m_pending_format;
    bool m_content_after_par = false;
    std::uint64_t m_serial = 0;
    std::uint64_t m_emitted_serial = ~std::uint64_t{0};
    ParagraphFormat m_emitted_paragraph;
    int m_pending_cells = 0;
    RowDefinition m_row;
    /// The paragraph properties of the current row's cells, each as its \cell is read; how many
    /// there are numbers the cell being read.
    std::vector<ParagraphState> m_cells;
    /// The breaks inside the cell being read.
    std::size_t m_breaks_in_cell = 0;
    std::vector<CellLine> m_cell_lines;
    /// The line of m_cell_lines that the current cell's text goes to, once past a break.
    std::optional<std::size_t> m_open_cell_line;

    /// The body's reading state, set aside while a header or footer is read.
    struct SetAside {
        std::vector<Paragraph> paragraphs;
        bool content_after_par = false;
        std::uint64_t emitted_serial = 0;
        ParagraphFormat emitted_paragraph;
        int pending_cells = 0;
        std::vector<ParagraphState> cells;
        std::size_t breaks_in_cell = 0;
        std::vector<CellLine> cell_lines;
        std::optional<std::size_t> open_cell_line;
    };
    std::optional<SetAside> m_body;

    std::unique_ptr<Picture> m_picture;
    int m_picture_nibble = -1;
    bool m_picture_has_form = false;
    std::unique_ptr<EmbeddedObject> m_object;
};

DocumentContent RtfReader::read()
{
    GroupState root;
    root.format = m_default_format;
    root.format.height = 240;
    m_stack.push_back(root);
    m_pending_format = root.format;
    bool opened = false;
    while (!m_finished) {
        const RtfToken token = m_tokenizer.next();
        if (token.kind == RtfTokenKind::End)
            break;
        if (m_overflow_depth > 0) {
            if (token.kind == RtfTokenKind::OpenGroup)
                ++m_overflow_depth;
            else if (token.kind == RtfTokenKind::CloseGroup)
                --m_overflow_depth;
            continue;
        }
        switch (token.kind) {
        case RtfTokenKind::OpenGroup:
            if (!opened) {
                opened = true;
                break;
            }
            open_group();
            break;
        case RtfTokenKind::CloseGroup:
            close_group(token.offset + 1);
            break;
        case RtfTokenKind::ControlWord:
            control_word(token);
            break;
        case RtfTokenKind::ControlSymbol:
            control_symbol(token.symbol);
            break;
        case RtfTokenKind::HexByte:
            m_star = false;
            byte(token.byte);
            break;
        case RtfTokenKind::Text:
            m_star = false;
            text_bytes(token.bytes);
            break;
        case RtfTokenKind::Binary:
            m_star = false;
            if (state().destination == Destination::Picture && m_picture)
                m_picture->data.append(token.bytes);
            break;
        case RtfTokenKind::End:
            break;
        }
    }
    // A missing closing brace is tolerated: close whatever is open.
    m_truncated = m_stack.size() > 1;
    while (m_stack.size() > 1)
        close_group(m_input.size());
    flush();
    close_last_paragraph();
    return std::move(m_content);
}

void RtfReader::close_last_paragraph()
{
    // A row the file leaves open still gets its cells' further lines.
    m_open_cell_line.reset();
    place_cell_lines();
    Paragraph& last = m_content.paragraphs.back();
    if (m_content.paragraphs.size() > 1 && last.text.empty() && !m_content_after_par) {
        // The document's last \par is the implicit final mark.
        m_content.paragraphs.pop_back();
    } else if (m_content_after_par) {
        last.format = m_emitted_paragraph;
        if (!last.runs.empty())
            last.mark_format = last.runs.back().format;
    }
}

void RtfReader::start_band(RtfWord word)
{
    GroupState& current = state();
    // Only the body declares bands: one inside a band or an object is skipped.
    if (current.destination != Destination::Text || m_body) {
        current.destination = Destination::Skip;
        return;
    }
    flush();
    m_body = SetAside{std::move(m_content.paragraphs), m_content_after_par, m_emitted_serial, m_emitted_paragraph,
                      m_pending_cells, std::move(m_cells), m_breaks_in_cell, std::move(m_cell_lines), m_open_cell_line};
    m_content.paragraphs.assign(1, Paragraph{});
    m_content.paragraphs[0].mark_format = current.format;
    m_content_after_par = false;
    m_emitted_serial = ~std::uint64_t{0};
    m_pending_cells = 0;
    m_cells.clear();
    m_breaks_in_cell = 0;
    m_cell_lines.clear();
    m_open_cell_line.reset();
    const bool footer = word == RtfWord::Footer || word == RtfWord::Footerl || word == RtfWord::Footerr ||
                        word == RtfWord::Footerf;
    const PageBands::Pages pages = word == RtfWord::Headerl || word == RtfWord::Footerl   ? PageBands::Left
                                   : word == RtfWord::Headerr || word == RtfWord::Footerr ? PageBands::Right
                                   : word == RtfWord::Headerf || word == RtfWord::Footerf ? PageBands::First
                                                                                          : PageBands::All;
    current.starts_band = &(footer ? m_content.bands.footers : m_content.bands.headers)[pages];
}

void RtfReader::finish_band(std::vector<Paragraph>& band)
{
    close_last_paragraph();
    band = std::move(m_content.paragraphs);
    SetAside& body = *m_body;
    m_content.paragraphs = std::move(body.paragraphs);
    m_content_after_par = body.content_after_par;
    m_emitted_serial = body.emitted_serial;
    m_emitted_paragraph = std::move(body.emitted_paragraph);
    m_pending_cells = body.pending_cells;
    m_cells = std::move(body.cells);
    m_breaks_in_cell = body.breaks_in_cell;
    m_cell_lines = std::move(body.cell_lines);
    m_open_cell_line = body.open_cell_line;
    m_body.reset();
}

void RtfReader::open_group()
{
    flush();
    m_star = false;
    if (m_stack.size() >= k_max_group_depth) {
        m_overflow_depth = 1;
        return;
    }
    GroupState child = state();
    child.starts_picture = false;
    child.starts_object = false;
    child.starts_band = nullptr;
    if (child.destination == Destination::StyleSheet) {
        // Each group of the stylesheet defines one style.
        child.destination = Destination::StyleEntry;
        child.paragraph = ParagraphState{};
        m_style_entry = StyleDefinition{};
    }
    m_stack.push_back(std::move(child));
}

void RtfReader::close_group(std::size_t end_offset)
{
    flush();
    m_star = false;
    m_skip = 0;
    if (m_stack.size() == 1) {
        m_finished = true;
        return;
    }
    const GroupState closing = std::move(m_stack.back());
    m_stack.pop_back();
    if (closing.destination == Destination::FontTable && m_font_number)
        commit_font();
    if (closing.destination == Destination::FontTable && state().destination != Destination::FontTable) {
        if (m_default_font && m_fonts.count(*m_default_font)) {
            for (GroupState& group : m_stack) {
                if (!group.font_explicit) {
                    const FontEntry& entry = m_fonts[*m_default_font];
                    group.format.face = entry.name;
                    group.format.pitch_and_family = static_cast<BYTE>(entry.family | entry.pitch);
                    group.format.charset = static_cast<BYTE>(entry.charset);
                    group.code_page = supported_code_page(code_page_for_charset(entry.charset, m_document_code_page));
                }
            }
        }
    }
    if (closing.destination == Destination::StyleEntry && state().destination == Destination::StyleSheet)
        m_styles[closing.paragraph.style] = std::move(m_style_entry);
    if (closing.destination == Destination::StyleSheet && state().destination != Destination::StyleSheet)
        resolve_styles();
    if (closing.starts_band && m_body)
        finish_band(*closing.starts_band);
    const std::size_t end = std::min(end_offset, m_input.size());
    if (closing.starts_picture)
        finish_picture(closing.destination_start, end);
    if (closing.starts_object)
        finish_object(closing.destination_start, end);
}

Paragraph& RtfReader::target()
{
    return m_open_cell_line ? m_cell_lines[*m_open_cell_line].text : m_content.paragraphs.back();
}

void RtfReader::flush()
{
    if (m_pending.empty())
        return;
    target().append(m_pending, m_pending_format);
    m_pending.clear();
}

/// A break inside a table cell opens the cell's next line. A cell past the last one with a column
/// of its own (the first, then one per tab stop) keeps a blank: its lines would stand in no column.
void RtfReader::break_in_cell()
{
    if (state().destination != Destination::Text)
        return;
    if (m_cells.size() > k_max_tab_stops) {
        emit(U' ');
        return;
    }
    flush();
    m_cell_lines.push_back({m_cells.size(), ++m_breaks_in_cell, state().format, {}});
    m_open_cell_line = m_cell_lines.size() - 1;
    note_content();
}

/// The row's further lines, one soft break each: the n-th holds every cell's n-th further line,
/// after as many tabs as the cell's number, so that it stands in its cell's column.
void RtfReader::place_cell_lines()
{
    std::stable_sort(m_cell_lines.begin(), m_cell_lines.end(),
                     [](const CellLine& a, const CellLine& b) { return a.line < b.line; });
    Paragraph& row = m_content.paragraphs.back();
    for (auto first = m_cell_lines.begin(); first != m_cell_lines.end();) {
        const auto last = std::find_if(first, m_cell_lines.end(), [&](const CellLine& line) { return line.line != first->line; });
        row.append(std::u32string(1, k_line_break), first->break_format);
        std::size_t column = 0;
        for (auto line = first; line != last; ++line) {
            row.append(std::u32string(line->cell - column, k_tab), first->break_format);
            column = line->cell;
            row.append_slice(line->text, 0, line->text.text.size());
        }
        first = last;
    }
    m_cell_lines.clear();
}

void RtfReader::note_content()
{
    m_content_after_par = true;
    const GroupState& current = m_stack.back();
    if (current.paragraph.serial != m_emitted_serial) {
        m_emitted_serial = current.paragraph.serial;
        m_emitted_paragraph = paragraph_format_of(current.paragraph);
    }
    // A cell's later line gets its tabs when its row ends; the cells after it get theirs on the
    // row's first line.
    if (m_pending_cells > 0 && !m_open_cell_line) {
        const int cells = m_pending_cells;
        m_pending_cells = 0;
        for (int i = 0; i < cells; ++i)
            emit(k_tab);
    }
}

void RtfReader::emit(char32_t character)
{
    // Line ends and NUL inside text are not characters of the index space.
    if (state().destination != Destination::Text || character == 0 || character == U'\r' ||
        character == U'\n')
        return;
    note_content();
    if (!m_pending.empty() && !(m_pending_format == state().format))
        flush();
    if (m_pending.empty())
        m_pending_format = state().format;
    m_pending.push_back(character);
}

void RtfReader::emit_object(ObjectPtr object)
{
    if (state().destination != Destination::Text)
        return;
    m_high_surrogate = 0;
    note_content();
    flush();
    target().append_object(std::move(object), state().format);
}

void RtfReader::end_paragraph(const ParagraphFormat& format)
{
    if (state().destination != Destination::Text)
        return;
    flush();
    m_open_cell_line.reset();
    place_cell_lines();
    m_breaks_in_cell = 0;
    m_high_surrogate = 0;
    m_lead_byte.reset();
    m_cells.clear();
    Paragraph& paragraph = m_content.paragraphs.back();
    paragraph.format = format;
    paragraph.mark_format = state().format;
    Paragraph next;
    next.mark_format = state().format;
    m_content.paragraphs.push_back(std::move(next));
    m_content_after_par = false;
    m_pending_cells = 0;
}

void RtfReader::set_font(int number)
{
    GroupState& current = state();
    current.font_explicit = true;
    const auto found = m_fonts.find(number);
    if (found == m_fonts.end()) {
        current.code_page = m_document_code_page;
        return;
    }
    current.format.face = found->second.name;
    current.format.pitch_and_family = static_cast<BYTE>(found->second.family | found->second.pitch);
    current.format.charset = static_cast<BYTE>(found->second.charset);
    current.code_page = supported_code_page(code_page_for_charset(found->second.charset, m_document_code_page));
}

void RtfReader::plain()
{
    GroupState& current = state();
    auto style = m_style_formats.find(current.paragraph.style);
    if (style == m_style_formats.end())
        style = m_style_formats.find(0);
    if (style != m_style_formats.end()) {
        current.format = style->second.format;
        current.code_page = style->second.code_page;
        current.font_explicit = style->second.font_explicit;
    } else {
        default_plain();
    }
    current.plain_format = true;
}

void RtfReader::default_plain()
{
    GroupState& current = state();
    current.format = m_default_format;
    current.format.height = 240;
    current.code_page = m_document_code_page;
    current.font_explicit = false;
    if (m_default_font && m_fonts.count(*m_default_font)) {
        set_font(*m_default_font);
        current.font_explicit = false;
    }
}

void RtfReader::resolve_styles()
{
    m_style_formats.clear();
    for (const auto& [number, definition] : m_styles) {
        if (m_style_formats.contains(number))
            continue;
        // The chain up the parents, each style once: a missing or unknown parent ends it, and so
        // does one already in it. A parent with its format known starts the chain's format.
        std::vector<int> chain{number};
        std::set<int> seen{number};
        std::optional<int> parent = definition.based_on;
        while (parent && !m_style_formats.contains(*parent) && m_styles.contains(*parent) && seen.insert(*parent).second) {
            chain.push_back(*parent);
            parent = m_styles.at(*parent).based_on;
        }
        GroupState replay = state();
        m_stack.push_back(std::move(replay));
        const auto known = parent ? m_style_formats.find(*parent) : m_style_formats.end();
        if (known != m_style_formats.end()) {
            state().format = known->second.format;
            state().code_page = known->second.code_page;
            state().font_explicit = known->second.font_explicit;
        } else {
            default_plain();
        }
        for (auto style = chain.rbegin(); style != chain.rend(); ++style) {
            for (const auto& [word, token] : m_styles.at(*style).words)
                character_word(word, token);
            m_style_formats[*style] = {state().format, state().code_page, state().font_explicit};
        }
        m_stack.pop_back();
    }
}

void RtfReader::commit_font()
{
    std::string name = m_font_entry.name.substr(0, 31);
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    m_font_entry.name = name;
    if (m_fonts.size() < 4096)
        m_fonts[*m_font_number] = m_font_entry;
    m_font_number.reset();
    m_font_entry = FontEntry{};
}

void RtfReader::commit_colour()
{
    if (m_colours.size() < 4096)
        m_colours.push_back(m_colour_set ? std::optional<COLORREF>(RGB(static_cast<BYTE>(m_red),
                                                                         static_cast<BYTE>(m_green),
                                                                         static_cast<BYTE>(m_blue)))
                                         : std::nullopt);
    m_red = m_green = m_blue = 0;
    m_colour_set = false;
}

void RtfReader::text_bytes(std::string_view bytes)
{
    switch (state().destination) {
    case Destination::FontTable:
        for (const char c : bytes) {
            if (c == ';') {
                if (m_font_number)
                    commit_font();
            } else if (m_font_number && m_font_entry.name.size() < 256) {
                m_font_entry.name.push_back(c);
            }
        }
        return;
    case Destination::ColourTable:
        for (const char c : bytes) {
            if (c == ';')
                commit_colour();
        }
        return;
    case Destination::Picture:
        picture_data(bytes);
        return;
    case Destination::Text:
        for (const char c : bytes)
            byte(static_cast<unsigned char>(c));
        return;
    default:
        return;
    }
}

void RtfReader::byte(unsigned char value)
{
    if (skip_fallback())
        return;
    const Destination destination = state().destination;
    if (destination == Destination::FontTable) {
        if (m_font_number && m_font_entry.name.size() < 256)
            m_font_entry.name.push_back(static_cast<char>(value));
        return;
    }
    if (destination == Destination::Picture) {
        const char digits[] = {"0123456789abcdef"[value >> 4], "0123456789abcdef"[value & 15]};
        picture_data(std::string_view(digits, 2));
        return;
    }
    if (destination != Destination::Text)
        return;
    const UINT code_page = state().code_page;
    if (m_lead_byte) {
        const unsigned char lead = *m_lead_byte;
        m_lead_byte.reset();
        emit(decode_pair(code_page, lead, value));
        return;
    }
    if (is_double_byte_code_page(code_page) && is_lead_byte(code_page, value)) {
        m_lead_byte = value;
        return;
    }
    if (m_high_surrogate) {
        m_high_surrogate = 0;
        emit(0xFFFD);
    }
    emit(decode_byte(code_page, value));
}

void RtfReader::unicode(std::int32_t value)
{
    m_skip = state().uc;
    if (state().destination != Destination::Text)
        return;
    char32_t character = static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFF;
    if (character >= 0xD800 && character <= 0xDBFF) {
        if (m_high_surrogate)
            emit(0xFFFD);
        m_high_surrogate = character;
        return;
    }
    if (character >= 0xDC00 && character <= 0xDFFF) {
        if (!m_high_surrogate) {
            emit(0xFFFD);
            return;
        }
        character = 0x10000 + ((m_high_surrogate - 0xD800) << 10) + (character - 0xDC00);
        m_high_surrogate = 0;
    } else if (m_high_surrogate) {
        m_high_surrogate = 0;
        emit(0xFFFD);
    }
    if (character == k_object_character || character == 0)
        character = 0xFFFD;
    emit(character);
}

void RtfReader::control_symbol(char symbol)
{
    if (symbol == '*') {
        m_star = true;
        return;
    }
    m_star = false;
    if (skip_fallback())
        return;
    switch (symbol) {
    case '~':
        emit(0x00A0);
        break;
    case '-':
        emit(0x00AD);
        break;
    case '_':
        emit(0x2011);
        break;
    case '{':
    case '}':
    case '\\':
        if (state().destination == Destination::FontTable) {
            if (m_font_number)
                m_font_entry.name.push_back(symbol);
        } else {
            emit(static_cast<char32_t>(symbol));
        }
        break;
    case '\t':
        emit(k_tab);
        break;
    default:
        break;
    }
}

void RtfReader::control_word(const RtfToken& token)
{
    const bool star = m_star;
    m_star = false;
    const std::optional<RtfWord> found = find_rtf_word(token.word);
    if (!found) {
        if (star)
            state().destination = Destination::Skip;
        return;
    }
    const Destination destination = state().destination;
    if (destination == Destination::Skip)
        return;
    const RtfWord word = *found;
    if (destination == Destination::Picture) {
        picture_word(word, token);
        return;
    }
    if (destination == Destination::FontTable) {
        font_table_word(word, token);
        return;
    }
    if (destination == Destination::ColourTable) {
        colour_table_word(word, token.parameter.value_or(0));
        return;
    }
    if (destination == Destination::StyleEntry) {
        style_word(word, token);
        return;
    }
    if (destination == Destination::StyleSheet)
        return;
    if (word != RtfWord::Unicode && word != RtfWord::Uc && m_skip > 0) {
        // Only bytes, hex escapes and control symbols count as fallback units; a word ends them.
        m_skip = 0;
    }

    // An object is kept and written back as it stood, so what it says of the document (tables, code
    // page, default font) must not change the document around it.
    const bool in_object = destination == Destination::Object || destination == Destination::ObjectResult;
    const bool document_level = !in_object && (document_word(word, token) || row_word(word, token));
    if (!document_level && !character_word(word, token) && !paragraph_word(word, token) && !structure_word(word))
        destination_word(word, token);
}

void RtfReader::font_table_word(RtfWord word, const RtfToken& token)
{
    GroupState& current = state();
    const std::int32_t parameter = token.parameter.value_or(0);
    switch (word) {
    case RtfWord::Font:
        if (m_font_number)
            commit_font();
        m_font_number = parameter;
        break;
    case RtfWord::Fnil:
        m_font_entry.family = 0x00;
        break;
    case RtfWord::Froman:
        m_font_entry.family = 0x10;
        break;
    case RtfWord::Fswiss:
        m_font_entry.family = 0x20;
        break;
    case RtfWord::Fmodern:
        m_font_entry.family = 0x30;
        break;
    case RtfWord::Fscript:
        m_font_entry.family = 0x40;
        break;
    case RtfWord::Fdecor:
        m_font_entry.family = 0x50;
        break;
    case RtfWord::Fprq:
        m_font_entry.pitch = static_cast<BYTE>(std::clamp(parameter, 0, 2));
        break;
    case RtfWord::Fcharset:
        m_font_entry.charset = std::clamp(parameter, 0, 255);
        break;
    case RtfWord::Panose:
    case RtfWord::Falt:
        current.destination = Destination::Skip;
        break;
    case RtfWord::Unicode:
        m_skip = current.uc;
        if (m_font_number && m_font_entry.name.size() < 256)
            m_font_entry.name.push_back('?');
        break;
    case RtfWord::Uc:
        current.uc = std::clamp(parameter, 0, 16);
        break;
    default:
        break;
    }
}

void RtfReader::colour_table_word(RtfWord word, std::int32_t parameter)
{
    switch (word) {
    case RtfWord::Red:
        m_red = std::clamp(parameter, 0, 255);
        m_colour_set = true;
        break;
    case RtfWord::Green:
        m_green = std::clamp(parameter, 0, 255);
        m_colour_set = true;
        break;
    case RtfWord::Blue:
        m_blue = std::clamp(parameter, 0, 255);
        m_colour_set = true;
        break;
    default:
        break;
    }
}

/// A style's number, parent and character words. Character and table styles are skipped: only
/// paragraph styles give a paragraph its format.
void RtfReader::style_word(RtfWord word, const RtfToken& token)
{
    GroupState& current = state();
    switch (word) {
    case RtfWord::Style:
        current.paragraph.style = std::max(token.parameter.value_or(0), 0);
        break;
    case RtfWord::Sbasedon:
        m_style_entry.based_on = token.parameter.value_or(0);
        break;
    case RtfWord::Cs:
    case RtfWord::Ds:
    case RtfWord::Ts:
        current.destination = Destination::Skip;
        break;
    case RtfWord::Plain:
        break;
    default:
        if (character_word(word, token))
            m_style_entry.words.emplace_back(word, token);
        break;
    }
}

/// Header words: code pages, the default font, the tables and Unicode escapes.
bool RtfReader::document_word(RtfWord word, const RtfToken& token)
{
    GroupState& current = state();
    const std::int32_t parameter = token.parameter.value_or(0);
    switch (word) {
    case RtfWord::Ansi:
        m_document_code_page = 1252;
        current.code_page = 1252;
        break;
    case RtfWord::Ansicpg:
        m_document_code_page = supported_code_page(static_cast<UINT>(std::max(parameter, 0)));
        current.code_page = m_document_code_page;
        break;
    case RtfWord::Mac:
        m_document_code_page = supported_code_page(10000);
        current.code_page = m_document_code_page;
        break;
    case RtfWord::Pc:
        m_document_code_page = supported_code_page(437);
        current.code_page = m_document_code_page;
        break;
    case RtfWord::Pca:
        m_document_code_page = supported_code_page(850);
        current.code_page = m_document_code_page;
        break;
    case RtfWord::Deff:
        m_default_font = parameter;
        break;
    case RtfWord::Headery:
        m_content.bands.header_distance = std::max<LONG>(clamp_twips(parameter), 0);
        break;
    case RtfWord::Footery:
        m_content.bands.footer_distance = std::max<LONG>(clamp_twips(parameter), 0);
        break;
    case RtfWord::Fonttbl:
        current.destination = Destination::FontTable;
        break;
    case RtfWord::Colortbl:
        current.destination = Destination::ColourTable;
        m_colours.clear();
        break;
    case RtfWord::Uc:
        current.uc = std::clamp(parameter, 0, 16);
        break;
    case RtfWord::Unicode:
        unicode(parameter);
        break;

    default:
        return false;
    }
    return true;
}

/// Character format words of the current group.
bool RtfReader::character_word(RtfWord word, const RtfToken& token)
{
    GroupState& current = state();
    const std::int32_t parameter = token.parameter.value_or(0);
    const bool on = !token.parameter || *token.parameter != 0;
    switch (word) {
    case RtfWord::Plain:
        plain();
        break;
    case RtfWord::Font:
        set_font(parameter);
        break;
    case RtfWord::Bold:
        current.format.bold = on;
        break;
    case RtfWord::Italic:
        current.format.italic = on;
        break;
    case RtfWord::Ul:
    case RtfWord::Uld:
    case RtfWord::Uldash:
    case RtfWord::Uldashd:
    case RtfWord::Uldashdd:
    case RtfWord::Uldb:
    case RtfWord::Ulhwave:
    case RtfWord::Ulldash:
    case RtfWord::Ulth:
    case RtfWord::Ulthd:
    case RtfWord::Ulthdash:
    case RtfWord::Ulthdashd:
    case RtfWord::Ulthdashdd:
    case RtfWord::Ulthldash:
    case RtfWord::Ululdbwave:
    case RtfWord::Ulw:
    case RtfWord::Ulwave:
        current.format.underline = on;
        break;
    case RtfWord::Ulnone:
        current.format.underline = false;
        break;
    case RtfWord::Strike:
        current.format.strikeout = on;
        break;
    case RtfWord::Super:
        current.format.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Baseline;
        break;
    case RtfWord::Sub:
        current.format.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Baseline;
        break;
    case RtfWord::Nosupersub:
        current.format.vertical = VerticalPosition::Baseline;
        break;
    case RtfWord::Up:
        current.format.y_offset = std::clamp(token.parameter.value_or(6), 0, 3276) * 10;
        break;
    case RtfWord::Dn:
        current.format.y_offset = -std::clamp(token.parameter.value_or(6), 0, 3276) * 10;
        break;
    case RtfWord::Fs:
        current.format.height = std::clamp(token.parameter.value_or(24), 1, 3276) * 10;
        break;
    case RtfWord::Cf:
        current.format.colour = parameter > 0 && static_cast<std::size_t>(parameter) < m_colours.size()
                                    ? m_colours[static_cast<std::size_t>(parameter)]
                                    : std::nullopt;
        break;
    case RtfWord::Highlight:
        current.format.highlight = parameter > 0 && static_cast<std::size_t>(parameter) < m_colours.size()
                                       ? m_colours[static_cast<std::size_t>(parameter)]
                                       : std::nullopt;
        break;
    case RtfWord::Hidden:
        current.format.hidden = on;
        break;

    default:
        return false;
    }
    if (word != RtfWord::Plain)
        current.plain_format = false;
    return true;
}

/// Paragraph format words; RTF keeps them in the group state like character formats.
bool RtfReader::paragraph_word(RtfWord word, const RtfToken& token)
{
    GroupState& current = state();
    const std::int32_t parameter = token.parameter.value_or(0);
    const bool on = !token.parameter || *token.parameter != 0;
    switch (word) {
    case RtfWord::Pard:
        current.paragraph = ParagraphState{};
        paragraph_changed();
        break;
    case RtfWord::Li:
        current.paragraph.li = clamp_twips(parameter);
        paragraph_changed();
        break;
    case RtfWord::Ri:
        current.paragraph.ri = clamp_twips(parameter);
        paragraph_changed();
        break;
    case RtfWord::Fi:
        current.paragraph.fi = clamp_twips(parameter);
        paragraph_changed();
        break;
    case RtfWord::Ql:
        current.paragraph.alignment = Alignment::Left;
        paragraph_changed();
        break;
    case RtfWord::Qc:
        current.paragraph.alignment = Alignment::Center;
        paragraph_changed();
        break;
    case RtfWord::Qr:
        current.paragraph.alignment = Alignment::Right;
        paragraph_changed();
        break;
    case RtfWord::Qj:
        current.paragraph.alignment = Alignment::Justify;
        paragraph_changed();
        break;
    case RtfWord::Tqr:
        current.paragraph.pending_tab_kind = TabKind::Right;
        break;
    case RtfWord::Tqc:
        current.paragraph.pending_tab_kind = TabKind::Center;
        break;
    case RtfWord::Tqdec:
        current.paragraph.pending_tab_kind = TabKind::Decimal;
        break;
    case RtfWord::Tldot:
        current.paragraph.pending_tab_leader = TabLeader::Dots;
        break;
    case RtfWord::Tlhyph:
        current.paragraph.pending_tab_leader = TabLeader::Hyphens;
        break;
    case RtfWord::Tlul:
        current.paragraph.pending_tab_leader = TabLeader::Underline;
        break;
    case RtfWord::Tlth:
        current.paragraph.pending_tab_leader = TabLeader::ThickLine;
        break;
    case RtfWord::Tleq:
        current.paragraph.pending_tab_leader = TabLeader::Equals;
        break;
    case RtfWord::Tx: {
        ParagraphState& paragraph = current.paragraph;
        const TabStop stop{std::clamp(parameter, 0, 0xFFFFFF), paragraph.pending_tab_kind,
                           paragraph.pending_tab_leader};
        paragraph.pending_tab_kind = TabKind::Left;
        paragraph.pending_tab_leader = TabLeader::None;
        if (paragraph.tabs.size() < k_max_tab_stops) {
            const auto at = std::upper_bound(paragraph.tabs.begin(), paragraph.tabs.end(), stop,
                                             [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
            paragraph.tabs.insert(at, stop);
        }
        paragraph_changed();
        break;
    }
    case RtfWord::Sb:
        current.paragraph.sb = clamp_twips(parameter);
        paragraph_changed();
        break;
    case RtfWord::Sa:
        current.paragraph.sa = clamp_twips(parameter);
        paragraph_changed();
        break;
    case RtfWord::Sl:
        current.paragraph.sl = clamp_twips(parameter);
        paragraph_changed();
        break;
    case RtfWord::Slmult:
        current.paragraph.sl_multiple = on;
        paragraph_changed();
        break;
    case RtfWord::Intbl:
        current.paragraph.in_table = true;
        break;
    case RtfWord::Keep:
        current.paragraph.keep = on;
        paragraph_changed();
        break;
    case RtfWord::Keepn:
        current.paragraph.keep_next = on;
        paragraph_changed();
        break;
    case RtfWord::Pagebb:
        current.paragraph.page_break_before = on;
        paragraph_changed();
        break;
    case RtfWord::Style:
        current.paragraph.style = std::max(parameter, 0);
        if (current.plain_format)
            plain();
        break;

    default:
        return false;
    }
    return true;
}

/// The side a padding word or its unit word is about.
std::size_t padding_side(RtfWord word)
{
    switch (word) {
    case RtfWord::Clpadr:
    case RtfWord::Clpadfr:
    case RtfWord::Trpaddr:
    case RtfWord::Trpaddfr:
        return static_cast<std::size_t>(Side::Right);
    case RtfWord::Clpadt:
    case RtfWord::Clpadft:
    case RtfWord::Trpaddt:
    case RtfWord::Trpaddft:
        return static_cast<std::size_t>(Side::Top);
    case RtfWord::Clpadb:
    case RtfWord::Clpadfb:
    case RtfWord::Trpaddb:
    case RtfWord::Trpaddfb:
        return static_cast<std::size_t>(Side::Bottom);
    default:
        return static_cast<std::size_t>(Side::Left);
    }
}

/// The padding a word sets: the row's default for \trpadd words, else the next cell's.
Padding& padding_of(RowDefinition& row, RtfWord word)
{
    switch (word) {
    case RtfWord::Trpaddl:
    case RtfWord::Trpaddr:
    case RtfWord::Trpaddt:
    case RtfWord::Trpaddb:
    case RtfWord::Trpaddfl:
    case RtfWord::Trpaddfr:
    case RtfWord::Trpaddft:
    case RtfWord::Trpaddfb:
        return row.padding;
    default:
        return row.next_cell;
    }
}

/// The row definition: not group state, it holds from \trowd until the next one.
bool RtfReader::row_word(RtfWord word, const RtfToken& token)
{
    if (state().destination != Destination::Text)
        return false;
    const std::int32_t parameter = token.parameter.value_or(0);
    switch (word) {
    case RtfWord::Trowd:
        m_row = RowDefinition{};
        break;
    case RtfWord::Trleft:
        m_row.left = clamp_twips(parameter);
        break;
    case RtfWord::Trgaph:
        m_row.gap = clamp_twips(parameter);
        break;
    case RtfWord::Cellx:
        // Only the first cells can have a tab stop of their own; later ones are dropped.
        if (m_row.cells.size() <= k_max_tab_stops)
            m_row.cells.push_back({clamp_twips(parameter), m_row.next_cell});
        m_row.next_cell = Padding{};
        break;
    case RtfWord::Clpadl:
    case RtfWord::Clpadr:
    case RtfWord::Clpadt:
    case RtfWord::Clpadb:
    case RtfWord::Trpaddl:
    case RtfWord::Trpaddr:
    case RtfWord::Trpaddt:
    case RtfWord::Trpaddb:
        padding_of(m_row, word).value[padding_side(word)] = clamp_twips(parameter);
        break;
    case RtfWord::Clpadfl:
    case RtfWord::Clpadfr:
    case RtfWord::Clpadft:
    case RtfWord::Clpadfb:
    case RtfWord::Trpaddfl:
    case RtfWord::Trpaddfr:
    case RtfWord::Trpaddft:
    case RtfWord::Trpaddfb:
        padding_of(m_row, word).unit[padding_side(word)] = parameter;
        break;
    default:
        return false;
    }
    return true;
}

/// Paragraph ends, table cells and rows, and the words that stand for one character.
bool RtfReader::structure_word(RtfWord word)
{
    GroupState& current = state();
    switch (word) {
    case RtfWord::Par:
        if (current.paragraph.in_table)
            break_in_cell();
        else
            end_paragraph(paragraph_format_of(current.paragraph));
        break;
    case RtfWord::Sect:
        end_paragraph(paragraph_format_of(current.paragraph));
        break;
    case RtfWord::Row:
        m_pending_cells = 0;
        end_paragraph(row_format(m_cells, current.paragraph, m_row));
        current.paragraph.in_table = false;
        break;
    case RtfWord::Cell:
    case RtfWord::Nestcell:
        if (current.destination == Destination::Text) {
            flush();
            m_open_cell_line.reset();
            m_breaks_in_cell = 0;
            ++m_pending_cells;
            // Only the cells with a stop of their own need their properties.
            if (m_cells.size() <= k_max_tab_stops)
                m_cells.push_back(current.paragraph);
        }
        break;
    case RtfWord::Tab:
        emit(k_tab);
        break;
    case RtfWord::Line:
        if (current.paragraph.in_table)
            break_in_cell();
        else
            emit(k_line_break);
        break;
    case RtfWord::Page:
        emit(k_page_break);
        break;
    case RtfWord::Emdash:
        emit(0x2014);
        break;
    case RtfWord::Endash:
        emit(0x2013);
        break;
    case RtfWord::Bullet:
        emit(0x2022);
        break;
    case RtfWord::Lquote:
        emit(0x2018);
        break;
    case RtfWord::Rquote:
        emit(0x2019);
        break;
    case RtfWord::Ldblquote:
        emit(0x201C);
        break;
    case RtfWord::Rdblquote:
        emit(0x201D);
        break;
    case RtfWord::Emspace:
        emit(0x2003);
        break;
    case RtfWord::Enspace:
        emit(0x2002);
        break;
    case RtfWord::Qmspace:
        emit(0x2005);
        break;
    case RtfWord::Zwj:
        emit(0x200D);
        break;
    case RtfWord::Zwnj:
        emit(0x200C);
        break;

    default:
        return false;
    }
    return true;
}

/// Destinations that are read specially or skipped whole.
void RtfReader::destination_word(RtfWord word, const RtfToken& token)
{
    GroupState& current = state();
    const std::int32_t parameter = token.parameter.value_or(0);
    switch (word) {
    case RtfWord::Stylesheet:
        current.destination = Destination::StyleSheet;
        break;
    case RtfWord::Header:
    case RtfWord::Headerl:
    case RtfWord::Headerr:
    case RtfWord::Headerf:
    case RtfWord::Footer:
    case RtfWord::Footerl:
    case RtfWord::Footerr:
    case RtfWord::Footerf:
        start_band(word);
        break;
    case RtfWord::Pict:
        if (m_picture || current.destination == Destination::Skip) {
            current.destination = Destination::Skip;
            break;
        }
        m_picture = std::make_unique<Picture>();
        m_picture_nibble = -1;
        m_picture_has_form = false;
        current.destination = Destination::Picture;
        current.starts_picture = true;
        current.destination_start = token.offset;
        break;
    case RtfWord::Object:
        if (m_object || current.destination != Destination::Text) {
            current.destination = Destination::Skip;
            break;
        }
        m_object = std::make_unique<EmbeddedObject>();
        current.destination = Destination::Object;
        current.starts_object = true;
        current.destination_start = token.offset;
        break;
    case RtfWord::Objw:
        if (m_object)
            m_object->picture.goal_width = clamp_twips(parameter);
        break;
    case RtfWord::Objh:
        if (m_object)
            m_object->picture.goal_height = clamp_twips(parameter);
        break;
    case RtfWord::Result:
        if (m_object && m_stack.size() >= 2 && m_stack[m_stack.size() - 2].starts_object)
            current.destination = Destination::ObjectResult;
        break;
    case RtfWord::Objdata:
    case RtfWord::Fldinst:
    case RtfWord::Nonshppict:
    case RtfWord::Shpinst:
    case RtfWord::Info:
    case RtfWord::Listtable:
    case RtfWord::Listoverridetable:
    case RtfWord::Rsidtbl:
    case RtfWord::Generator:
    case RtfWord::Xmlnstbl:
    case RtfWord::Themedata:
    case RtfWord::Colorschememapping:
    case RtfWord::Latentstyles:
    case RtfWord::Datastore:
    case RtfWord::Pgdsctbl:
    case RtfWord::Footnote:
    case RtfWord::Ftnsep:
    case RtfWord::Ftnsepc:
    case RtfWord::Aftnsep:
    case RtfWord::Aftnsepc:
    case RtfWord::Pn:
    case RtfWord::Panose:
    case RtfWord::Falt:
        current.destination = Destination::Skip;
        break;
    default:
        break;
    }
}

void RtfReader::picture_word(RtfWord word, const RtfToken& token)
{
    Picture& picture = *m_picture;
    const std::int32_t parameter = token.parameter.value_or(0);
    const auto keep_word = [&] {
        picture.form_words += '\\';
        picture.form_words += token.word;
        if (token.parameter)
            picture.form_words += std::to_string(*token.parameter);
    };
    switch (word) {
    case RtfWord::Picw:
        picture.width = std::clamp(parameter, 0, 1 << 24);
        break;
    case RtfWord::Pich:
        picture.height = std::clamp(parameter, 0, 1 << 24);
        break;
    case RtfWord::Picwgoal:
        picture.goal_width = std::clamp(parameter, 0, 1 << 24);
        break;
    case RtfWord::Pichgoal:
        picture.goal_height = std::clamp(parameter, 0, 1 << 24);
        break;
    case RtfWord::Picscalex:
        picture.scale_x = std::clamp(parameter, 1, 10000);
        break;
    case RtfWord::Picscaley:
        picture.scale_y = std::clamp(parameter, 1, 10000);
        break;
    case RtfWord::Pngblip:
    case RtfWord::Jpegblip:
    case RtfWord::Emfblip:
    case RtfWord::Wmetafile:
    case RtfWord::Dibitmap:
    case RtfWord::Wbitmap:
        if (m_picture_has_form)
            break;
        m_picture_has_form = true;
        picture.form = word == RtfWord::Pngblip    ? PictureForm::Png
                       : word == RtfWord::Jpegblip ? PictureForm::Jpeg
                       : word == RtfWord::Emfblip  ? PictureForm::Emf
                       : word == RtfWord::Wmetafile ? PictureForm::Wmetafile
                       : word == RtfWord::Dibitmap  ? PictureForm::Dib
                                                    : PictureForm::Wbitmap;
        keep_word();
        break;
    case RtfWord::Wbmbitspixel:
    case RtfWord::Wbmplanes:
    case RtfWord::Wbmwidthbytes:
        if (picture.form_words.size() < 256)
            keep_word();
        break;
    default:
        break;
    }
}

void RtfReader::picture_data(std::string_view bytes)
{
    if (state().destination != Destination::Picture || !m_picture)
        return;
    for (const char c : bytes) {
        const int value = hex_value(c);
        if (value < 0)
            continue;
        if (m_picture_nibble < 0) {
            m_picture_nibble = value;
        } else {
            m_picture->data.push_back(static_cast<char>(m_picture_nibble * 16 + value));
            m_picture_nibble = -1;
        }
    }
}

void RtfReader::finish_picture(std::size_t start, std::size_t end)
{
    if (!m_picture)
        return;
    std::unique_ptr<Picture> picture = std::move(m_picture);
    if (m_object) {
        if (m_object->picture.data.empty())
            m_object->picture = std::move(*picture);
        return;
    }
    auto object = std::make_shared<EmbeddedObject>();
    object->picture = std::move(*picture);
    if (!m_picture_has_form) {
        // A form we cannot name is kept as its raw group and shown as a box; a group cut off by
        // the end of the input cannot be written back whole.
        if (m_truncated)
            return;
        object->picture.data.clear();
        object->kept_group = kept_group(start, end);
    }
    emit_object(std::move(object));
}

std::string RtfReader::kept_group(std::size_t start, std::size_t end) const
{
    return "{" + std::string(m_input.substr(start, end - start));
}

void RtfReader::finish_object(std::size_t start, std::size_t end)
{
    if (!m_object)
        return;
    std::unique_ptr<EmbeddedObject> object = std::move(m_object);
    if (m_truncated)
        return;
    object->kept_group = kept_group(start, end);
    emit_object(std::make_shared<EmbeddedObject>(std::move(*object)));
}

} // namespace

bool looks_like_rtf(std::string_view input)
{
    return input.substr(0, 5) == "{\\rtf";
}

DocumentContent read_rtf(std::string_view input, const CharacterFormat& default_format)
{
    if (!looks_like_rtf(input))
        return read_plain_text(input, default_format);
    return RtfReader(input, default_format).read();
}

DocumentContent read_plain_text(std::string_view input, const CharacterFormat& character_format,
                                const ParagraphFormat& paragraph_format)
{
    DocumentContent content;
    content.paragraphs[0].format = paragraph_format;
    content.paragraphs[0].mark_format = character_format;
    std::u32string pending;
    const auto flush = [&] {
        content.paragraphs.back().append(pending, character_format);
        pending.clear();
    };
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto value = static_cast<unsigned char>(input[i]);
        if (value == '\r' || value == '\n') {
            if (value == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
                ++i;
            flush();
            Paragraph next;
            next.format = paragraph_format;
            next.mark_format = character_format;
            content.paragraphs.push_back(std::move(next));
            continue;
        }
        if (value != 0)
            pending.push_back(decode_byte(1252, value));
    }
    flush();
    return content;
}

} // namespace platform::richedit
