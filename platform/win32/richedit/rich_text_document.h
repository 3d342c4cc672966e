#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/richedit/richedit.h"
#include "platform/win32/richedit/text_formats.h"

namespace platform::richedit {

class WordCache;

/// The characters of the index space that are not plain text.
inline constexpr char32_t k_paragraph_end = U'\r';
inline constexpr char32_t k_tab = U'\t';
inline constexpr char32_t k_line_break = 0x0B;
inline constexpr char32_t k_page_break = 0x0C;
inline constexpr char32_t k_object_character = 0xFFFC;

/// Consecutive characters of one format, or one embedded object (length 1, U+FFFC in the text).
struct Run {
    std::size_t length = 0;
    CharacterFormat format;
    ObjectPtr object;

    bool operator==(const Run& other) const;
};

/// One paragraph: its text without the mark, runs covering the text exactly (adjacent runs always
/// differ in format or are objects), the format held by its mark and the mark's character format.
/// The version changes whenever anything of the paragraph changes and never repeats, so a layout
/// cache can key on it.
struct Paragraph {
    std::u32string text;
    std::vector<Run> runs;
    ParagraphFormat format;
    CharacterFormat mark_format;
    std::uint64_t version = 0;

    /// Compares content only (not the version).
    bool same_content(const Paragraph& other) const;
    /// The format of the character at offset (the mark's format at the end).
    const CharacterFormat& format_at(std::size_t offset) const;
    /// Appends characters with one format, merging with the last run when equal.
    void append(std::u32string_view characters, const CharacterFormat& character_format);
    void append_object(ObjectPtr object, const CharacterFormat& character_format);
    /// Appends [first, last) of another paragraph, runs included.
    void append_slice(const Paragraph& source, std::size_t first, std::size_t last);
};

/// The headers and footers a file from another program declares. They are not shown, but the
/// body keeps clear of the room they take on every page. Edits keep them; the writer does not
/// write them, so that a letter saved here has none.
struct PageBands {
    /// The pages a header or footer is for (\header, \headerl, \headerr, \headerf and the
    /// footers alike), as the index of its band.
    enum Pages : std::size_t { All, Left, Right, First, Kinds };
    /// Empty where the file declares none; a page keeps room for the tallest.
    std::array<std::vector<Paragraph>, Kinds> headers;
    std::array<std::vector<Paragraph>, Kinds> footers;
    LONG header_distance = 720; ///< \headery: from the paper's top edge to the header, in twips
    LONG footer_distance = 720; ///< \footery: from the paper's bottom edge to the footer
};

/// A sequence of paragraphs, as the RTF reader produces it and the writer consumes it. There is
/// always at least one paragraph; the last paragraph's mark is implicit.
struct DocumentContent {
    std::vector<Paragraph> paragraphs = std::vector<Paragraph>(1);
    PageBands bands;

    bool same_content(const DocumentContent& other) const;
    /// The text of every paragraph joined by "\r".
    std::u32string text() const;
};

enum class UndoMode { Undoable, NotUndoable };
enum class FormatTarget { Selection, All };

/// A window-less rich-text document: paragraphs, selection, edits with undo, and the queries the
/// rich-edit control answers. One index per character; a paragraph end is one character "\r"; the
/// last paragraph's mark is not counted.
class RichTextDocument {
public:
    RichTextDocument();

    const std::vector<Paragraph>& paragraphs() const { return m_content.paragraphs; }
    const DocumentContent& content() const { return m_content; }
    LONG length() const;
    std::size_t paragraph_index_at(LONG position) const;
    LONG paragraph_start(std::size_t paragraph_index) const;
    std::u32string text(LONG first, LONG last) const;
    std::u32string text() const { return m_content.text(); }
    /// A copy of [first, last) as content of its own, formats and objects included.
    DocumentContent copy_range(LONG first, LONG last) const;

    const CharacterFormat& default_format() const { return m_default_format; }
    /// Sets the default character format; an empty document takes it at once.
    void set_default_format(const CharacterFormat& character_format, DWORD mask);

    /// The selection, ordered; cpMin == cpMax is the caret.
    CHARRANGE selection() const { return m_selection; }
    /// Sets the selection as EM_EXSETSEL does: cpMax -1 is the end, cpMin -1 removes the selection
    /// and keeps the caret, both are clamped and ordered. Ends a typing step.
    void set_selection(LONG cp_min, LONG cp_max);
    CharacterFormat insertion_format() const;

    /// Whole content: stream-in, WM_SETTEXT. Empties the undo history and clears the modified flag.
    void replace_all(DocumentContent content);
    /// Replaces all text by plain text; the remaining paragraph keeps the first one's properties.
    void set_plain_text(std::u32string_view text);

    /// ReplaceSel: plain text with "\r" paragraph ends, in the insertion format; the caret goes
    /// after it. NotUndoable empties the history. False (nothing changed) when the text limit
    /// would be exceeded.
    bool replace_selection(std::u32string_view text, UndoMode mode);
    /// Stream-in of a selection and paste: formatted content replaces the selection as one step.
    bool replace_selection(const DocumentContent& fragment, UndoMode mode);
    /// Inserts a picture or kept object in place of the selection, as one undoable step.
    bool insert_object(ObjectPtr object);
    /// Resizes the picture at position to a display size in twips, as scale percentages of its
    /// goal (or natural) size, in one undoable step. False when no plain picture is there.
    bool resize_picture(LONG position, LONG width, LONG height);
    /// Keyboard input; consecutive characters at the advancing caret form one undo step.
    bool type_character(char32_t character);
    void delete_backward();
    void delete_forward();
    /// Ctrl+Backspace: removes from the previous word start to the caret (or the selection).
    void delete_previous_word();
    /// True when replacing the selection by this many characters would grow the text past the
    /// limit (typing, paste and ReplaceSel are then refused whole).
    bool would_exceed_limit(LONG inserted_length) const;

    void set_character_format(const CharacterFormat& character_format, DWORD mask, FormatTarget target);
    /// Applies to every paragraph the selection touches (the caret's paragraph when empty).
    void set_paragraph_format(const ParagraphFormat& paragraph_format, DWORD mask);

    bool can_undo() const { return !m_undo.empty(); }
    bool undo();
    void empty_undo_buffer();
    /// 0 turns undo off; a negative limit counts as the default.
    void set_undo_limit(LONG limit);
    /// Ends the current typing step (a caret move, focus change, paste).
    void end_typing_step() { m_open_step = StepKind::None; }

    /// EM_GETTEXTLENGTHEX: GTL_USECRLF counts paragraph ends as two; GTL_NUMBYTES counts bytes in
    /// the code page (one per character for CP_ACP, the UTF-8 length for CP_UTF8).
    LONG text_length(DWORD gtl_flags, UINT code_page) const;
    /// Windows-1252 text of [first, last): "?" for characters outside it and for objects, "\r" for
    /// paragraph ends.
    std::string text_range_ansi(LONG first, LONG last) const;
    /// A downward search in [range.cpMin, range.cpMax) (-1 is the end) for Windows-1252 text, with
    /// FR_MATCHCASE and FR_WHOLEWORD. Returns the hit's start and its range, or -1 and -1/-1.
    LONG find_text(DWORD flags, CHARRANGE range, std::string_view ansi_text, CHARRANGE& found) const;
    /// The format at the selection start (the insertion format on a caret) and the CFM_ mask of the
    /// attributes that are uniform over the selection.
    DWORD selection_character_format(CharacterFormat& format) const;
    /// The first selected paragraph's format and the PFM_ mask of the properties all selected
    /// paragraphs share.
    DWORD selection_paragraph_format(ParagraphFormat& format) const;
    /// Word steps (Ctrl+Left/Right, Ctrl+Backspace, double click): a word is a run of letters and
    /// digits or a run of other visible characters; blanks after a word belong to it; paragraph
    /// ends, breaks and objects stand alone.
    LONG previous_word_start(LONG position) const;
    LONG next_word_start(LONG position) const;
    CHARRANGE word_at(LONG position) const;
    /// SEL_EMPTY, or SEL_TEXT / SEL_OBJECT with SEL_MULTICHAR / SEL_MULTIOBJECT.
    WORD selection_type() const;

    bool modified() const { return m_modified; }
    void set_modified(bool modified) { m_modified = modified; }
    LONG text_limit() const { return m_text_limit; }
    /// 0 means 65536, as EM_EXLIMITTEXT.
    void set_text_limit(LONG limit) { m_text_limit = limit == 0 ? 65536 : limit; }

    /// The shaped words the document's layouts are measured from, kept while the document lives,
    /// so that cutting it into pages again or showing it shapes no word twice. Keyed by what
    /// decides a word's shape, so copies of the document share it.
    const std::shared_ptr<WordCache>& words() const { return m_words; }

private:
    enum class StepKind { None, Typing, Backspace, Delete, Other };

    struct UndoStep {
        std::size_t first_paragraph = 0;
        std::vector<Paragraph> before;
        std::size_t after_count = 0;
        CHARRANGE selection_before{};
        StepKind kind = StepKind::Other;
    };

    /// Replaces [first, last) by the fragment, recording an undo step of the given kind.
    void edit(LONG first, LONG last, const DocumentContent& fragment, StepKind kind, UndoMode mode);
    /// The structural edit: paragraphs first_paragraph..last_paragraph are replaced by the head
    /// of the first, the fragment and the tail of the last; the later mark survives a join.
    void splice(std::size_t first_paragraph, std::size_t first_offset, std::size_t last_paragraph,
                std::size_t last_offset, const DocumentContent& fragment);
    /// Opens (or extends) the undo step covering paragraphs [first, last].
    void record(std::size_t first, std::size_t last, StepKind kind);
    DocumentContent plain_fragment(std::u32string_view text, const CharacterFormat& character_format,
                                   const ParagraphFormat& paragraph_format) const;
    void restamp(std::size_t first, std::size_t count);
    void invalidate_starts() { m_starts.clear(); }
    void ensure_starts() const;

    DocumentContent m_content;
    CharacterFormat m_default_format;
    CHARRANGE m_selection{0, 0};
    std::optional<CharacterFormat> m_insertion_override;
    std::deque<UndoStep> m_undo;
    std::size_t m_undo_limit = 100;
    StepKind m_open_step = StepKind::None;
    bool m_modified = false;
    LONG m_text_limit = 32767;
    mutable std::vector<LONG> m_starts;
    std::shared_ptr<WordCache> m_words;
};

/// A fresh version number for a changed paragraph; never repeats within the process.
std::uint64_t next_paragraph_version();
/// Applies the attributes of `source` selected by a CFM_ mask to `target`.
void apply_character_format(CharacterFormat& target, const CharacterFormat& source, DWORD mask);
/// Applies the properties of `source` selected by a PFM_ mask to `target`.
void apply_paragraph_format(ParagraphFormat& target, const ParagraphFormat& source, DWORD mask);

} // namespace platform::richedit
