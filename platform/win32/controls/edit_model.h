#pragma once

// The text of an edit field without a window: the bytes, the selection with its anchor, the limit
// on what the user may type, and the moves the editing keys make. The window class is its view.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::controls {

class EditModel {
public:
    /// What the user may type into a field unless EM_LIMITTEXT says otherwise.
    static constexpr std::size_t default_limit = 32767;
    /// EM_LIMITTEXT 0 for a single-line field.
    static constexpr std::size_t largest_limit = 0x7FFFFFFE;

    const std::string& text() const { return m_text; }
    /// Replaces the text; the caret goes to the start, nothing selected, nothing to undo.
    void set_text(std::string_view text);

    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selection_start() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t selection_end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool has_selection() const { return m_caret != m_anchor; }
    /// EM_SETSEL: a negative start removes the selection and leaves the caret; a negative end
    /// means the end of the text; both are clamped. The caret goes to `end`.
    void select(long long start, long long end);
    /// Puts the caret at a position; `extend` keeps the anchor (Shift).
    void move_caret(std::size_t position, bool extend);

    std::size_t limit() const { return m_limit; }
    /// 0 means the largest limit.
    void set_limit(std::size_t limit) { m_limit = limit == 0 ? largest_limit : limit; }

    /// Replaces the selection and puts the caret after the new text. With `user_input` the text
    /// stops at its first line break and is cut to the limit. Returns false when the limit cut it.
    bool replace_selection(std::string_view text, bool user_input);
    /// Backspace and Delete: the selection, else one byte before or after the caret. False when
    /// nothing changed.
    bool delete_backward();
    bool delete_forward();

    /// Where the arrow keys go. With a selection and no Shift they collapse it to its near end.
    std::size_t left_of_caret(bool extend) const;
    std::size_t right_of_caret(bool extend) const;
    /// Ctrl+Left: the start of the word at or before the position.
    std::size_t word_start_before(std::size_t position) const;
    /// Ctrl+Right: the start of the next word after the position (past the blanks that follow).
    std::size_t word_start_after(std::size_t position) const;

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

    std::optional<Snapshot> m_undo;
    bool m_typing_run = false; ///< the last change was typing and the caret has not moved since
    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    std::size_t m_limit = default_limit;
};

} // namespace platform::controls
