#pragma once

// The text of an edit field without a window: the bytes, the selection with its anchor, the limit
// on what the user may type, the lines the text breaks into and the moves the editing keys make.
// The window class is its view; it hands in the function that measures text in its font.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::controls {

/// The width in pixels of a run of text as the field shows it (one line, no line ends).
using MeasureText = std::function<int(std::string_view)>;

/// One shown line: where it starts and how many bytes it shows, without its "\r\n". A line that
/// wraps keeps the blanks at its end.
struct EditLine {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const EditLine&) const = default;
};

class EditModel {
public:
    /// What the user may type into a field unless EM_LIMITTEXT says otherwise.
    static constexpr std::size_t default_limit = 32767;
    /// EM_LIMITTEXT 0.
    static constexpr std::size_t largest_limit = 0x7FFFFFFE;

    const std::string& text() const { return m_text; }
    /// Replaces the text; the caret goes to the start, nothing selected, nothing to undo.
    void set_text(std::string_view text);

    /// A multi-line field keeps line breaks in typed and pasted text and breaks its text into
    /// lines at "\r\n"; a single-line field shows everything on one line.
    bool multiline() const { return m_multiline; }
    void set_multiline(bool multiline);
    /// How the lines are measured, and the width they wrap at (0: only "\r\n" breaks a line).
    void set_layout(MeasureText measure, int wrap_width);
    /// The measure gives other widths now (another font or password character).
    void invalidate_layout() { m_lines.clear(); }
    /// A tab advances to the next multiple of this width, counted from the start of its line;
    /// 0 leaves tabs to the measure like any other byte.
    int tab_width() const { return m_tab_width; }
    void set_tab_width(int pixels);

    const std::vector<EditLine>& lines() const;
    /// The line showing a position; at a wrap the position belongs to the line it starts.
    std::size_t line_from_char(std::size_t position) const;
    /// The x of a position within its line, from the line's start.
    int x_of(std::size_t position) const;
    /// The x of a position on a given line; unlike x_of, the end of a wrapped line stays on it.
    int x_on_line(std::size_t line, std::size_t position) const;
    /// The position on a line nearest to x (line coordinates).
    std::size_t position_at(std::size_t line, int x) const;
    /// The width of a line's bytes.
    int line_width(std::size_t line) const;
    /// The widest line's width.
    int widest_line() const;

    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selection_start() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t selection_end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool has_selection() const { return m_caret != m_anchor; }
    std::string selected_text() const;
    /// EM_SETSEL: a negative start removes the selection and leaves the caret; a negative end
    /// means the end of the text; both are clamped. The caret goes to `end`.
    void select(long long start, long long end);
    /// Puts the caret at a position, never between the two bytes of a line end; `extend` keeps
    /// the anchor (Shift).
    void move_caret(std::size_t position, bool extend);

    std::size_t limit() const { return m_limit; }
    /// 0 means the largest limit.
    void set_limit(std::size_t limit) { m_limit = limit == 0 ? largest_limit : limit; }

    /// Replaces the selection and puts the caret after the new text. With `user_input` a
    /// single-line field takes the text up to its first line break, and the text is cut to the
    /// limit. Returns false when the limit cut it.
    bool replace_selection(std::string_view text, bool user_input);
    /// Backspace and Delete: the selection, else the byte (or line end) before or after the
    /// caret. False when nothing changed.
    bool delete_backward();
    bool delete_forward();

    /// Where the arrow keys go. With a selection and no Shift they collapse it to its near end;
    /// a line end is stepped over whole.
    std::size_t left_of_caret(bool extend) const;
    std::size_t right_of_caret(bool extend) const;
    /// Up and Down (and the page keys): the position `lines` lines away at the same x.
    std::size_t vertical_move(std::size_t position, long long lines) const;
    /// Home and End: the start and end of the position's line.
    std::size_t line_start(std::size_t position) const;
    std::size_t line_end(std::size_t position) const;
    /// Ctrl+Left: the start of the word at or before the position; line ends count as blanks.
    std::size_t word_start_before(std::size_t position) const;
    /// Ctrl+Right: past the word and the blanks that follow it, stopping at a line end; from a
    /// line end, to the first word of the next line.
    std::size_t word_start_after(std::size_t position) const;
    /// A double click: the word at the position with its following blanks, or the run of blanks.
    std::pair<std::size_t, std::size_t> word_at(std::size_t position) const;

    /// Undo is one level, as in a plain edit field: before a change the field remembers its text
    /// and selection; a run of typed characters counts as one change. Undoing swaps the
    /// remembered state with the current one, so a second undo redoes.
    void remember_for_undo(bool typing);
    bool can_undo() const { return m_undo.has_value(); }
    void empty_undo();
    /// False when there is nothing to undo.
    bool undo();

private:
    struct Snapshot {
        std::string text;
        std::size_t caret = 0;
        std::size_t anchor = 0;
    };

    /// The width of the bytes from a line's start up to `end`, tabs expanded.
    int measure(std::size_t line_start, std::size_t end) const;
    void break_paragraph(std::size_t start, std::size_t end) const;
    bool is_line_end_at(std::size_t position) const;
    /// A position inside a "\r\n" moves back before it.
    std::size_t snapped(std::size_t position) const;

    std::optional<Snapshot> m_undo;
    bool m_typing_run = false; ///< the last change was typing and the caret has not moved since
    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    std::size_t m_limit = default_limit;
    bool m_multiline = false;
    MeasureText m_measure;
    int m_wrap_width = 0;
    int m_tab_width = 0;
    mutable std::vector<EditLine> m_lines; ///< empty until asked for after a change
};

} // namespace platform::controls
