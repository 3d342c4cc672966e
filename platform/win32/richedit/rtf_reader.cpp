#include "platform/win32/richedit/rtf_reader.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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
    std::uint64_t serial = 0;
};

/// The row of a table being read (\trowd and what follows it): where the row starts, the gap
/// between a cell's edge and its text, and each cell's right edge, all in twips.
struct RowDefinition {
    LONG left = 0;
    LONG gap = 0;
    std::vector<LONG> cell_rights;
};

struct GroupState {
    Destination destination = Destination::Text;
    CharacterFormat format;
    bool font_explicit = false;
    UINT code_page = 1252;
    int uc = 1;
    ParagraphState paragraph;
    /// Where the group's picture or object word starts: text and words before it in the group were
    /// read as ordinary content, so a kept group begins at that word.
    std::size_t destination_start = 0;
    bool starts_picture = false;
    bool starts_object = false;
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

/// A table row arrives as one paragraph, its cells separated by tabs. It takes the format of its
/// first cell, except that it starts where the first cell's text starts and has a left tab stop
/// where each later cell's text starts: every row of a table then lines its cells up on the same
/// columns, and a cell's own alignment (a right-aligned amount) does not move the row.
ParagraphFormat row_format(const ParagraphState& first_cell, const RowDefinition& row)
{
    ParagraphFormat format = paragraph_format_of(first_cell);
    format.start_indent = clamp_twips(row.left + row.gap);
    format.offset = 0;
    format.right_indent = 0;
    format.tabs.clear();
    for (std::size_t cell = 0; cell + 1 < row.cell_rights.size() && format.tabs.size() < k_max_tab_stops; ++cell)
        format.tabs.push_back({std::clamp<LONG>(row.cell_rights[cell] + row.gap, 0, 0xFFFFFF), TabKind::Left, TabLeader::None});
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
    void set_font(int number);
    void plain();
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
    /// The paragraph properties of the current row's first cell, once its \cell is read.
    std::optional<ParagraphState> m_first_cell;
    /// The current row's \cell words so far, which number the cell being read.
    std::size_t m_cells_read = 0;
    /// The breaks inside the cell being read.
    std::size_t m_breaks_in_cell = 0;
    std::vector<CellLine> m_cell_lines;
    /// The line of m_cell_lines that the current cell's text goes to, once past a break.
    std::optional<std::size_t> m_open_cell_line;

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
    return std::move(m_content);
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
    if (m_cells_read > k_max_tab_stops) {
        emit(U' ');
        return;
    }
    flush();
    m_cell_lines.push_back({m_cells_read, ++m_breaks_in_cell, state().format, {}});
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
    m_cells_read = 0;
    m_breaks_in_cell = 0;
    m_high_surrogate = 0;
    m_lead_byte.reset();
    m_first_cell.reset();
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
    current.format = m_default_format;
    current.format.height = 240;
    current.code_page = m_document_code_page;
    current.font_explicit = false;
    if (m_default_font && m_fonts.count(*m_default_font)) {
        set_font(*m_default_font);
        current.font_explicit = false;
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

    default:
        return false;
    }
    return true;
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
        if (m_row.cell_rights.size() <= k_max_tab_stops)
            m_row.cell_rights.push_back(clamp_twips(parameter));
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
        end_paragraph(row_format(m_first_cell.value_or(current.paragraph), m_row));
        current.paragraph.in_table = false;
        break;
    case RtfWord::Cell:
    case RtfWord::Nestcell:
        if (current.destination == Destination::Text) {
            flush();
            m_open_cell_line.reset();
            ++m_cells_read;
            m_breaks_in_cell = 0;
            ++m_pending_cells;
            if (!m_first_cell)
                m_first_cell = current.paragraph;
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
    case RtfWord::Stylesheet:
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
    case RtfWord::Header:
    case RtfWord::Headerl:
    case RtfWord::Headerr:
    case RtfWord::Headerf:
    case RtfWord::Footer:
    case RtfWord::Footerl:
    case RtfWord::Footerr:
    case RtfWord::Footerf:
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
