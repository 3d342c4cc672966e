/*
 * Serializes a DocumentContent into one RTF string. write_rtf builds a one-shot RtfWriter whose
 * write() first walks every run and paragraph mark to fill the font and colour tables, then emits
 * the header and, for each paragraph, \pard only when the paragraph format changes, each run's
 * header and its text or object, and the mark's format before \par. Run headers are compared
 * against the last format written (m_written), so words such as \b appear only when that attribute
 * changes. That state carries across paragraphs, so what is written for a run depends on every run
 * before it.
 */
#include "platform/win32/richedit/rtf_writer.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/win32/richedit/code_pages.h"

namespace platform::richedit {

namespace {

// Identity of a font-table entry: two formats share an \fN index exactly when face, charset and
// pitch-and-family all compare equal; size and effects play no part.
struct FontKey {
    std::string face;
    BYTE charset = 0;
    BYTE pitch_and_family = 0;

    bool operator==(const FontKey&) const = default;
};

FontKey font_key(const CharacterFormat& format)
{
    return FontKey{format.face, format.charset, format.pitch_and_family};
}

// The high nibble of pitch_and_family holds the GDI font family; e.g. 0x22, the CharacterFormat
// default, masks to 0x20 and yields \fswiss. Any other nibble becomes \fnil.
const char* family_word(BYTE pitch_and_family)
{
    switch (pitch_and_family & 0xF0) {
    case 0x10:
        return "\\froman";
    case 0x20:
        return "\\fswiss";
    case 0x30:
        return "\\fmodern";
    case 0x40:
        return "\\fscript";
    case 0x50:
        return "\\fdecor";
    default:
        return "\\fnil";
    }
}

void append_number(std::string& out, long long value)
{
    out += std::to_string(value);
}

// Writes \' and two lowercase hex digits, e.g. 0xE9 becomes \'e9.
void append_hex_byte(std::string& out, unsigned char value)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[value >> 4];
    out += digits[value & 15];
}

void append_unicode_unit(std::string& out, char32_t unit)
{
    out += "\\u";
    append_number(out, static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
    out += '?';
}

/// Face names are Windows-1252 bytes; the characters RTF reserves are escaped.
void append_face(std::string& out, const std::string& face)
{
    for (const char c : face) {
        const auto value = static_cast<unsigned char>(c);
        // Backslash and braces get a backslash. The semicolon ends a name in the font table, so it
        // goes out as \'3b like control bytes and bytes from 0x80 up, keeping the face one table
        // entry.
        if (c == '\\' || c == '{' || c == '}')
            (out += '\\') += c;
        else if (value >= 0x80 || value < 0x20 || c == ';')
            append_hex_byte(out, value);
        else
            out += c;
    }
}

class RtfWriter {
public:
    RtfWriter(const DocumentContent& content, const CharacterFormat& default_format)
        : m_content(content), m_default_format(default_format)
    {
    }

    std::string write();

private:
    void collect();
    int font_index(const CharacterFormat& format) const;
    int colour_index(const std::optional<COLORREF>& colour) const;
    void use_colour(const std::optional<COLORREF>& colour);
    void write_header();
    void write_paragraph_format(const ParagraphFormat& format);
    void write_run_header(const CharacterFormat& format);
    void write_text(std::u32string_view text, const CharacterFormat& format);
    void write_picture(const Picture& picture);

    const DocumentContent& m_content;
    const CharacterFormat& m_default_format;
    // Font table in order of first use; index 0 is always the default format's key, matching
    // \deff0 in the header.
    std::vector<FontKey> m_fonts;
    // Colour table without the automatic entry, so RTF colour N is m_colours[N - 1].
    std::vector<COLORREF> m_colours;
    // The last character format emitted; nullopt until the first run header, which then writes
    // every effect that is on.
    std::optional<CharacterFormat> m_written;
    std::string m_out;
};

// Adds a colour once, in order of first appearance; nullopt (automatic colour or no highlight)
// takes no slot.
void RtfWriter::use_colour(const std::optional<COLORREF>& colour)
{
    if (colour && std::find(m_colours.begin(), m_colours.end(), *colour) == m_colours.end())
        m_colours.push_back(*colour);
}

// Must run before any font_index or colour_index call, since those look up keys registered here.
// Paragraph marks count as well as runs, because a mark's format is also written before \par.
void RtfWriter::collect()
{
    m_fonts.push_back(font_key(m_default_format));
    const auto use = [this](const CharacterFormat& format) {
        const FontKey key = font_key(format);
        if (std::find(m_fonts.begin(), m_fonts.end(), key) == m_fonts.end())
            m_fonts.push_back(key);
        use_colour(format.colour);
        use_colour(format.highlight);
    };
    for (const Paragraph& paragraph : m_content.paragraphs) {
        for (const Run& run : paragraph.runs)
            use(run.format);
        use(paragraph.mark_format);
    }
}

int RtfWriter::font_index(const CharacterFormat& format) const
{
    const auto found = std::find(m_fonts.begin(), m_fonts.end(), font_key(format));
    return static_cast<int>(found - m_fonts.begin());
}

// RTF colour 0 is the leading empty entry of \colortbl, so nullopt maps to 0 and m_colours[i] to i
// + 1.
int RtfWriter::colour_index(const std::optional<COLORREF>& colour) const
{
    if (!colour)
        return 0;
    const auto found = std::find(m_colours.begin(), m_colours.end(), *colour);
    return static_cast<int>(found - m_colours.begin()) + 1;
}

void RtfWriter::write_header()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl";
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        const FontKey& font = m_fonts[i];
        m_out += "{\\f";
        append_number(m_out, static_cast<long long>(i));
        m_out += family_word(font.pitch_and_family);
        m_out += "\\fprq";
        // The low two bits of pitch_and_family are the pitch, written as \fprq.
        append_number(m_out, font.pitch_and_family & 0x03);
        m_out += "\\fcharset";
        append_number(m_out, font.charset);
        m_out += ' ';
        append_face(m_out, font.face);
        m_out += ";}";
    }
    m_out += "}\r\n";
    if (!m_colours.empty()) {
        // The ';' right after the word is the empty entry 0 that colour_index reserves for the
        // automatic colour.
        m_out += "{\\colortbl ;";
        for (const COLORREF colour : m_colours) {
            m_out += "\\red";
            append_number(m_out, GetRValue(colour));
            m_out += "\\green";
            append_number(m_out, GetGValue(colour));
            m_out += "\\blue";
            append_number(m_out, GetBValue(colour));
            m_out += ';';
        }
        m_out += "}\r\n";
    }
    m_out += "\\viewkind4\\uc1";
}

void RtfWriter::write_paragraph_format(const ParagraphFormat& format)
{
    // \pard resets all paragraph properties to their defaults, so only values that differ from
    // them are written after it.
    m_out += "\\pard";
    const auto word = [this](const char* name, long long value) {
        m_out += name;
        append_number(m_out, value);
    };
    // The model's offset places later lines relative to the start indent, while RTF's \li is the
    // body indent and \fi the first line relative to it: start 720 and offset 360 give
    // \li1080\fi-360.
    const long long li = static_cast<long long>(format.start_indent) + format.offset;
    if (li != 0)
        word("\\li", li);
    if (format.right_indent != 0)
        word("\\ri", format.right_indent);
    if (format.offset != 0)
        word("\\fi", -static_cast<long long>(format.offset));
    switch (format.alignment) {
    case Alignment::Center:
        m_out += "\\qc";
        break;
    case Alignment::Right:
        m_out += "\\qr";
        break;
    case Alignment::Justify:
        m_out += "\\qj";
        break;
    case Alignment::Left:
        break;
    }
    if (format.keep_together)
        m_out += "\\keep";
    if (format.keep_with_next)
        m_out += "\\keepn";
    if (format.page_break_before)
        m_out += "\\pagebb";
    for (const TabStop& tab : format.tabs) {
        switch (tab.kind) {
        case TabKind::Center:
            m_out += "\\tqc";
            break;
        case TabKind::Right:
            m_out += "\\tqr";
            break;
        case TabKind::Decimal:
            m_out += "\\tqdec";
            break;
        case TabKind::Left:
            break;
        }
        // Indexed by TabLeader's underlying value, None through Equals; None adds nothing.
        static constexpr const char* leaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
        m_out += leaders[static_cast<int>(tab.leader)];
        word("\\tx", tab.position);
    }
    if (format.space_before != 0)
        word("\\sb", format.space_before);
    if (format.space_after != 0)
        word("\\sa", format.space_after);
    // AtLeast writes a positive \sl and Exactly a negative one, both with \slmult0; Multiple
    // writes its count of 240ths of a line with \slmult1, so 360 is one and a half lines.
    switch (format.line_spacing_rule) {
    case LineSpacingRule::AtLeast:
        word("\\sl", format.line_spacing);
        m_out += "\\slmult0";
        break;
    case LineSpacingRule::Exactly:
        word("\\sl", -static_cast<long long>(format.line_spacing));
        m_out += "\\slmult0";
        break;
    case LineSpacingRule::Multiple:
        word("\\sl", format.line_spacing);
        m_out += "\\slmult1";
        break;
    case LineSpacingRule::Single:
        break;
    }
}

// Font, size and colour are written for every run. The other attributes are written only when they
// differ from m_written, or, for the first header, from the defaults taken from CharacterFormat{}.
void RtfWriter::write_run_header(const CharacterFormat& format)
{
    m_out += "\\f";
    append_number(m_out, font_index(format));
    m_out += "\\fs";
    // \fs counts half-points and height counts twips, so dividing by 10 rounds to the nearest: 200
    // twips gives \fs20 and 215 gives \fs22.
    append_number(m_out, (format.height + 5) / 10);
    m_out += "\\cf";
    append_number(m_out, colour_index(format.colour));
    const CharacterFormat before = m_written.value_or(CharacterFormat{});
    const bool first = !m_written;
    // On the first header an effect is written only when it is on; later, only when it changes,
    // using the on or off word.
    const auto toggle = [&](bool was, bool is, const char* on, const char* off) {
        if (first ? is : was != is)
            m_out += is ? on : off;
    };
    toggle(before.bold, format.bold, "\\b", "\\b0");
    toggle(before.italic, format.italic, "\\i", "\\i0");
    toggle(before.underline, format.underline, "\\ul", "\\ulnone");
    toggle(before.strikeout, format.strikeout, "\\strike", "\\strike0");
    const VerticalPosition was_vertical = first ? VerticalPosition::Baseline : before.vertical;
    if (format.vertical != was_vertical) {
        m_out += format.vertical == VerticalPosition::Superscript ? "\\super"
                 : format.vertical == VerticalPosition::Subscript ? "\\sub"
                                                                  : "\\nosupersub";
    }
    const LONG was_offset = first ? 0 : before.y_offset;
    if (format.y_offset != was_offset) {
        m_out += format.y_offset < 0 ? "\\dn" : "\\up";
        append_number(m_out, std::abs(static_cast<long long>(format.y_offset)) / 10);
    }
    // Highlights are compared by colour-table index, the same number \highlight carries.
    const int was_highlight = first ? 0 : colour_index(before.highlight);
    if (colour_index(format.highlight) != was_highlight) {
        m_out += "\\highlight";
        append_number(m_out, colour_index(format.highlight));
    }
    toggle(before.hidden, format.hidden, "\\v", "\\v0");
    m_written = format;
}

void RtfWriter::write_text(std::u32string_view text, const CharacterFormat& format)
{
    // The charset picks the code page, with 1252 passed as the fallback.
    const UINT code_page = supported_code_page(code_page_for_charset(format.charset, 1252));
    for (const char32_t c : text) {
        switch (c) {
        case U'\\':
            m_out += "\\\\";
            continue;
        case U'{':
            m_out += "\\{";
            continue;
        case U'}':
            m_out += "\\}";
            continue;
        case k_tab:
            m_out += "\\tab ";
            continue;
        case k_line_break:
            m_out += "\\line ";
            continue;
        case k_page_break:
            m_out += "\\page ";
            continue;
        // U+2011, the non-breaking hyphen, has its own RTF symbol \_.
        case 0x2011:
            m_out += "\\_";
            continue;
        default:
            break;
        }
        // In the symbol code page even printable ASCII is written as \'hh, so it goes through
        // encode_byte below.
        if (c >= 0x20 && c < 0x7F && code_page != k_symbol_code_page) {
            m_out += static_cast<char>(c);
            continue;
        }
        if (c >= 0x80 || code_page == k_symbol_code_page) {
            if (const std::optional<unsigned char> byte = encode_byte(code_page, c)) {
                append_hex_byte(m_out, *byte);
                continue;
            }
        }
        // Characters beyond the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            append_unicode_unit(m_out, 0xD800 + ((c - 0x10000) >> 10));
            append_unicode_unit(m_out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            append_unicode_unit(m_out, c);
        }
    }
}

void RtfWriter::write_picture(const Picture& picture)
{
    const auto word = [this](const char* name, long long value) {
        m_out += name;
        append_number(m_out, value);
    };
    m_out += "{\\pict";
    // The form words kept from the source are written back verbatim; goal size and scale follow
    // only when they differ from the 0 and 100 defaults.
    m_out += picture.form_words;
    word("\\picw", picture.width);
    word("\\pich", picture.height);
    if (picture.goal_width != 0 || picture.goal_height != 0) {
        word("\\picwgoal", picture.goal_width);
        word("\\pichgoal", picture.goal_height);
    }
    if (picture.scale_x != 100 || picture.scale_y != 100) {
        word("\\picscalex", picture.scale_x);
        word("\\picscaley", picture.scale_y);
    }
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < picture.data.size(); ++i) {
        // Starts a new line every 64 bytes, that is every 128 hex digits, including before the
        // first.
        if (i % 64 == 0)
            m_out += "\r\n";
        const auto value = static_cast<unsigned char>(picture.data[i]);
        m_out += digits[value >> 4];
        m_out += digits[value & 15];
    }
    m_out += '}';
}

std::string RtfWriter::write()
{
    // collect() must come before write_header(), which prints the tables it fills.
    collect();
    write_header();
    const ParagraphFormat* previous = nullptr;
    for (const Paragraph& paragraph : m_content.paragraphs) {
        // Consecutive paragraphs with equal formats share one \pard, since paragraph properties
        // persist across \par until reset.
        if (!previous || !(paragraph.format == *previous))
            write_paragraph_format(paragraph.format);
        previous = &paragraph.format;
        // Offset into paragraph.text; an object covers run.length characters too, so the offset
        // advances for every run.
        std::size_t position = 0;
        for (const Run& run : paragraph.runs) {
            write_run_header(run.format);
            if (run.object) {
                // A kept group goes out exactly as it was read; only a plain picture is rebuilt
                // from its fields.
                if (!run.object->kept_group.empty())
                    m_out += run.object->kept_group;
                else
                    write_picture(run.object->picture);
            } else {
                // The space ends the run header's last control word, so text beginning with a
                // letter or digit is not read as part of it.
                m_out += ' ';
                write_text(std::u32string_view(paragraph.text).substr(position, run.length), run.format);
            }
            position += run.length;
        }
        // The mark's format is written before \par only when it differs from what was written
        // last, so that \par carries it.
        if (!m_written || !(*m_written == paragraph.mark_format))
            write_run_header(paragraph.mark_format);
        m_out += "\\par\r\n";
    }
    m_out += "}\r\n";
    return std::move(m_out);
}

} // namespace

std::string write_rtf(const DocumentContent& content, const CharacterFormat& default_format)
{
    return RtfWriter(content, default_format).write();
}

} // namespace platform::richedit
