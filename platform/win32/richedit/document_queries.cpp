/*
 * Answers read-only questions about a RichTextDocument: text lengths, Windows-1252 text ranges,
 * forward text search, which character and paragraph fields a selection shares, word boundaries
 * and the selection type. Positions index the document's text, where paragraphs are joined by one
 * paragraph-end character each. The two format queries collect the mask bits of fields that differ
 * from a reference format, then clear them from the all-fields mask. The three word queries sort
 * characters into Word, Blank, Other and Alone, and move across runs of one class.
 */
#include "platform/win32/richedit/rich_text_document.h"

#include <algorithm>

#include "platform/win32/base/codepage.h"
#include "platform/win32/richedit/code_pages.h"

namespace platform::richedit {

namespace {

// The mask returned when no field differs; with only a caret it is returned whole.
constexpr DWORD k_all_character_bits = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_HIDDEN |
                                       CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_COLOR | CFM_BACKCOLOR |
                                       CFM_OFFSET | CFM_SUPERSCRIPT;
constexpr DWORD k_all_paragraph_bits = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT |
                                       PFM_TABSTOPS | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_KEEP |
                                       PFM_KEEPNEXT | PFM_PAGEBREAKBEFORE;

// UTF-8 byte count of a code point: U+00E9 is below 0x800, so 2; U+20AC gives 3.
std::size_t utf8_length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

/// The Windows-1252 byte of a character, or -1 when it has none (objects included).
int ansi_byte(char32_t c)
{
    // Objects get no byte, so text_range_ansi writes '?' for them and find_text never matches
    // them.
    if (c == k_object_character)
        return -1;
    const std::optional<unsigned char> byte = encode_byte(1252, c);
    return byte ? *byte : -1;
}

bool is_word_character(char32_t c)
{
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_';
    // Beyond ASCII, code points from 0xC0 up to below U+2000 count as word characters, except
    // 0xD7, 0xF7 and the object character.
    return c != 0xD7 && c != 0xF7 && c >= 0xC0 && c != k_object_character && c < 0x2000;
}

// Alone characters (paragraph end, line break, page break, object) each form a word of their own.
enum class CharacterClass { Word, Blank, Other, Alone };

CharacterClass class_of(char32_t c)
{
    if (c == U' ' || c == U'\t' || c == 0xA0)
        return CharacterClass::Blank;
    if (c == k_paragraph_end || c == k_line_break || c == k_page_break || c == k_object_character)
        return CharacterClass::Alone;
    if (is_word_character(c))
        return CharacterClass::Word;
    return CharacterClass::Other;
}

// Sets the mask bit of each field that differs; face and pitch_and_family share CFM_FACE.
DWORD differing_character_bits(const CharacterFormat& a, const CharacterFormat& b)
{
    DWORD bits = 0;
    bits |= a.bold != b.bold ? CFM_BOLD : 0;
    bits |= a.italic != b.italic ? CFM_ITALIC : 0;
    bits |= a.underline != b.underline ? CFM_UNDERLINE : 0;
    bits |= a.strikeout != b.strikeout ? CFM_STRIKEOUT : 0;
    bits |= a.hidden != b.hidden ? CFM_HIDDEN : 0;
    bits |= a.face != b.face || a.pitch_and_family != b.pitch_and_family ? CFM_FACE : 0;
    bits |= a.charset != b.charset ? CFM_CHARSET : 0;
    bits |= a.height != b.height ? CFM_SIZE : 0;
    bits |= a.colour != b.colour ? CFM_COLOR : 0;
    bits |= a.highlight != b.highlight ? CFM_BACKCOLOR : 0;
    bits |= a.y_offset != b.y_offset ? CFM_OFFSET : 0;
    bits |= a.vertical != b.vertical ? CFM_SUPERSCRIPT : 0;
    return bits;
}

DWORD differing_paragraph_bits(const ParagraphFormat& a, const ParagraphFormat& b)
{
    DWORD bits = 0;
    bits |= a.start_indent != b.start_indent ? PFM_STARTINDENT : 0;
    bits |= a.right_indent != b.right_indent ? PFM_RIGHTINDENT : 0;
    bits |= a.offset != b.offset ? PFM_OFFSET : 0;
    bits |= a.alignment != b.alignment ? PFM_ALIGNMENT : 0;
    bits |= a.tabs != b.tabs ? PFM_TABSTOPS : 0;
    bits |= a.space_before != b.space_before ? PFM_SPACEBEFORE : 0;
    bits |= a.space_after != b.space_after ? PFM_SPACEAFTER : 0;
    // The rule and the amount share one bit, so a change in either clears PFM_LINESPACING.
    bits |= a.line_spacing_rule != b.line_spacing_rule || a.line_spacing != b.line_spacing ? PFM_LINESPACING : 0;
    bits |= a.keep_together != b.keep_together ? PFM_KEEP : 0;
    bits |= a.keep_with_next != b.keep_with_next ? PFM_KEEPNEXT : 0;
    bits |= a.page_break_before != b.page_break_before ? PFM_PAGEBREAKBEFORE : 0;
    return bits;
}

} // namespace

// Without GTL_NUMBYTES, or for any code page but UTF-8, this counts characters plus one per
// paragraph end under CRLF: paragraphs "ab" and "c" give 4, or 5 with CRLF. For UTF-8 bytes, "é"
// and "c" give 1 end + 2 + 1 = 4.
LONG RichTextDocument::text_length(DWORD gtl_flags, UINT code_page) const
{
    const bool crlf = gtl_flags & GTL_USECRLF;
    // There is one end fewer than paragraphs, since the last paragraph's end is not counted.
    const LONG paragraph_ends = static_cast<LONG>(paragraphs().size()) - 1;
    if (!(gtl_flags & GTL_NUMBYTES) || code_page != CP_UTF8)
        return length() + (crlf ? paragraph_ends : 0);
    std::size_t bytes = static_cast<std::size_t>(paragraph_ends) * (crlf ? 2 : 1);
    for (const Paragraph& paragraph : paragraphs()) {
        for (const char32_t c : paragraph.text)
            bytes += utf8_length(c);
    }
    // Clamped so a huge byte count still fits a LONG.
    return static_cast<LONG>(std::min<std::size_t>(bytes, 0x7FFFFFFF));
}

std::string RichTextDocument::text_range_ansi(LONG first, LONG last) const
{
    // A negative last means up to the end of the text.
    const std::u32string range = text(first, last < 0 ? length() : last);
    std::string out;
    out.reserve(range.size());
    for (const char32_t c : range) {
        const int byte = ansi_byte(c);
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

// Searches forward in [cpMin, cpMax) by comparing Windows-1252 bytes, so a character with no byte
// never matches. A negative cpMax means the end. On a hit it sets found to the match and returns
// its start; otherwise found stays {-1, -1} and it returns -1.
LONG RichTextDocument::find_text(DWORD flags, CHARRANGE range, std::string_view ansi_text, CHARRANGE& found) const
{
    found = {-1, -1};
    const LONG end_of_text = length();
    const LONG first = std::clamp(range.cpMin, 0, end_of_text);
    const LONG last = range.cpMax < 0 ? end_of_text : std::clamp(range.cpMax, first, end_of_text);
    const auto needle_length = static_cast<LONG>(ansi_text.size());
    // An empty needle, or a range shorter than the needle, finds nothing.
    if (needle_length == 0 || last - first < needle_length)
        return -1;
    const bool match_case = flags & FR_MATCHCASE;
    std::string needle(ansi_text);
    if (!match_case)
        std::transform(needle.begin(), needle.end(), needle.begin(),
                       [](char c) { return static_cast<char>(base::fold_lower(static_cast<unsigned char>(c))); });
    // The haystack reaches one character past each side of the range, so the whole-word test can
    // see the neighbours. offset is 1 when a character before first was fetched: with first 5, the
    // haystack starts at 4, and text index start sits at haystack index start - 5 + 1.
    const std::u32string haystack = text(std::max(first - 1, 0), std::min(last + 1, end_of_text));
    const LONG offset = first > 0 ? 1 : 0;
    for (LONG start = first; start + needle_length <= last; ++start) {
        bool hit = true;
        for (LONG i = 0; i < needle_length && hit; ++i) {
            const int byte = ansi_byte(haystack[static_cast<std::size_t>(start - first + offset + i)]);
            const int wanted = static_cast<unsigned char>(needle[static_cast<std::size_t>(i)]);
            // The needle was folded once above, so only the text byte is folded per comparison.
            hit = byte >= 0 && (match_case ? byte : base::fold_lower(static_cast<unsigned char>(byte))) == wanted;
        }
        if (!hit)
            continue;
        if (flags & FR_WHOLEWORD) {
            const std::size_t before = static_cast<std::size_t>(start - first + offset);
            const std::size_t after = before + static_cast<std::size_t>(needle_length);
            // A hit at the very start or end of the text has no neighbour on that side, and counts
            // as a word edge there.
            if ((start > 0 && is_word_character(haystack[before - 1])) ||
                (after < haystack.size() && is_word_character(haystack[after])))
                continue;
        }
        found = {start, start + needle_length};
        return start;
    }
    return -1;
}

// For a real selection the returned format is the insertion format. A bit stays set only if every
// run overlapping the selection agrees with that format on the field.
DWORD RichTextDocument::selection_character_format(CharacterFormat& format) const
{
    if (m_selection.cpMin == m_selection.cpMax) {
        format = insertion_format();
        return k_all_character_bits;
    }
    format = insertion_format();
    DWORD differing = 0;
    const std::size_t first_paragraph = paragraph_index_at(m_selection.cpMin);
    const std::size_t last_paragraph = paragraph_index_at(m_selection.cpMax);
    for (std::size_t index = first_paragraph; index <= last_paragraph; ++index) {
        const Paragraph& paragraph = m_content.paragraphs[index];
        const LONG start = paragraph_start(index);
        const LONG from = std::max(m_selection.cpMin - start, 0);
        // from and to clip the selection to this paragraph's text, in paragraph-local positions.
        // With selection 3..7 and a paragraph starting at 5 with 10 characters, from is 0 and to
        // is 2. A run counts when it overlaps [from, to).
        const LONG to = std::min(m_selection.cpMax - start, static_cast<LONG>(paragraph.text.size()));
        LONG position = 0;
        for (const Run& run : paragraph.runs) {
            const LONG run_end = position + static_cast<LONG>(run.length);
            if (run_end > from && position < to)
                differing |= differing_character_bits(format, run.format);
            position = run_end;
        }
    }
    return k_all_character_bits & ~differing;
}

// Reports the first selected paragraph's format. A field keeps its bit only if every paragraph up
// to the one holding cpMax agrees with it.
DWORD RichTextDocument::selection_paragraph_format(ParagraphFormat& format) const
{
    const std::size_t first_paragraph = paragraph_index_at(m_selection.cpMin);
    const std::size_t last_paragraph = paragraph_index_at(m_selection.cpMax);
    format = m_content.paragraphs[first_paragraph].format;
    DWORD differing = 0;
    for (std::size_t index = first_paragraph + 1; index <= last_paragraph; ++index)
        differing |= differing_paragraph_bits(format, m_content.paragraphs[index].format);
    return k_all_paragraph_bits & ~differing;
}

// Skips blanks backwards, then stops one before an Alone character, or else at the start of the
// run of the class found. In "ab  cd", position 6 gives 4 and position 4 gives 0.
LONG RichTextDocument::previous_word_start(LONG position) const
{
    position = std::clamp(position, 0, length());
    const std::u32string before = text(0, position);
    LONG at = position;
    while (at > 0 && class_of(before[static_cast<std::size_t>(at - 1)]) == CharacterClass::Blank)
        --at;
    if (at == 0)
        return 0;
    const CharacterClass kind = class_of(before[static_cast<std::size_t>(at - 1)]);
    if (kind == CharacterClass::Alone)
        return at - 1;
    while (at > 0 && class_of(before[static_cast<std::size_t>(at - 1)]) == kind)
        --at;
    return at;
}

// Passes the class run at position (one character if Alone, none if blank), then skips the blanks
// after it. In "ab  cd", position 0 gives 4.
LONG RichTextDocument::next_word_start(LONG position) const
{
    const LONG end = length();
    position = std::clamp(position, 0, end);
    const std::u32string after = text(position, end);
    std::size_t at = 0;
    if (at < after.size()) {
        const CharacterClass kind = class_of(after[at]);
        if (kind == CharacterClass::Alone)
            ++at;
        else
            while (at < after.size() && class_of(after[at]) == kind && kind != CharacterClass::Blank)
                ++at;
    }
    while (at < after.size() && class_of(after[at]) == CharacterClass::Blank)
        ++at;
    return position + static_cast<LONG>(at);
}

// Looks within the paragraph that holds position. Past the paragraph's last character it returns
// the one character there, capped at the end. A Word or Other run is returned with its trailing
// blanks, so 1 in "ab  cd" gives {0, 4}; a blank run comes back alone.
CHARRANGE RichTextDocument::word_at(LONG position) const
{
    const LONG end = length();
    position = std::clamp(position, 0, end);
    const std::size_t index = paragraph_index_at(position);
    const LONG start = paragraph_start(index);
    const std::u32string& line = m_content.paragraphs[index].text;
    const auto offset = static_cast<std::size_t>(position - start);
    if (offset >= line.size())
        return {position, std::min(position + 1, end)};
    const CharacterClass kind = class_of(line[offset]);
    if (kind == CharacterClass::Alone)
        return {position, position + 1};
    std::size_t first = offset;
    while (first > 0 && class_of(line[first - 1]) == kind)
        --first;
    std::size_t last = offset;
    while (last < line.size() && class_of(line[last]) == kind)
        ++last;
    while (last < line.size() && kind != CharacterClass::Blank && class_of(line[last]) == CharacterClass::Blank)
        ++last;
    return {start + static_cast<LONG>(first), start + static_cast<LONG>(last)};
}

// Object characters count as objects and all other characters as text; more than one of a kind
// adds the MULTI flag.
WORD RichTextDocument::selection_type() const
{
    if (m_selection.cpMin == m_selection.cpMax)
        return SEL_EMPTY;
    const std::u32string selected = text(m_selection.cpMin, m_selection.cpMax);
    const auto objects = std::count(selected.begin(), selected.end(), k_object_character);
    const auto characters = static_cast<std::ptrdiff_t>(selected.size()) - objects;
    WORD type = 0;
    if (characters > 0)
        type |= characters > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
    if (objects > 0)
        type |= objects > 1 ? SEL_OBJECT | SEL_MULTIOBJECT : SEL_OBJECT;
    return type;
}

} // namespace platform::richedit
