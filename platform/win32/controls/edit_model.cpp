/*
 * Holds an edit field's text, its caret and selection anchor, its layout into lines, and a single
 * undo snapshot. lines() builds the layout lazily from the text, the multi-line flag, the
 * measuring function, the wrap width and the tab width. Changes to any of these clear m_lines, so
 * the next query rebuilds it. Positions are byte offsets into m_text, and caret moves and
 * deletions step over a CR LF pair as one unit. remember_for_undo is called before an edit, and
 * undo() swaps back to that snapshot, so a second undo redoes.
 */
#include "platform/win32/controls/edit_model.h"

#include <algorithm>

namespace platform::controls {

namespace {

/// Word characters are everything but blanks and control bytes, as in a plain edit field.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool is_break(char c) { return c == '\r' || c == '\n'; }
/// Blanks within a line: where a wrap may fall and what a word move skips.
bool is_space(char c) { return is_blank(c) && !is_break(c); }

} // namespace

void EditModel::set_text(std::string_view text)
{
    // New text puts caret and anchor at the start and drops the undo snapshot.
    m_text = text;
    m_lines.clear();
    m_caret = 0;
    m_anchor = 0;
    empty_undo();
}

void EditModel::set_multiline(bool multiline)
{
    m_multiline = multiline;
    m_lines.clear();
}

void EditModel::set_layout(MeasureText measure, int wrap_width)
{
    m_measure = std::move(measure);
    // A wrap width of zero or less means no wrapping.
    m_wrap_width = std::max(wrap_width, 0);
    m_lines.clear();
}

void EditModel::set_tab_width(int pixels)
{
    pixels = std::max(pixels, 0);
    if (pixels == m_tab_width)
        return;
    m_tab_width = pixels;
    m_lines.clear();
}

int EditModel::measure(std::size_t line_start, std::size_t end) const
{
    if (!m_measure || end <= line_start)
        return 0;
    std::string_view run = std::string_view(m_text).substr(line_start, end - line_start);
    // With a tab width of 0, tabs go to the measuring function like any other byte.
    if (m_tab_width == 0)
        return m_measure(run);
    // Tab stops count from the line's start, so every run measured here must begin there.
    int x = 0;
    for (;;) {
        const std::size_t tab = run.find('\t');
        // A tab at the run's start has no text before it to measure.
        if (tab != 0)
            x += m_measure(run.substr(0, tab));
        if (tab == std::string_view::npos)
            return x;
        // A tab moves x to the next multiple of the tab width. With stops every 32 pixels, x = 40
        // becomes 64 and x = 64 becomes 96.
        x = (x / m_tab_width + 1) * m_tab_width;
        run.remove_prefix(tab + 1);
        if (run.empty())
            return x;
    }
}

/// Breaks one paragraph (text between line ends) into lines no wider than the wrap width: after
/// the last blank that fits, or inside a word that is wider than a line on its own.
void EditModel::break_paragraph(std::size_t start, std::size_t end) const
{
    std::size_t position = start;
    // The loop runs only while the rest of the paragraph is too wide. With no wrap width or no
    // measuring function, the paragraph stays one line.
    while (m_wrap_width > 0 && m_measure && position < end && measure(position, end) > m_wrap_width) {
        // The longest prefix that fits (at least one byte, so that every line makes progress).
        std::size_t low = position + 1;
        std::size_t high = end;
        while (low < high) {
            // Rounding the middle up lets low reach high, so the search always ends.
            std::size_t middle = (low + high + 1) / 2;
            if (measure(position, middle) <= m_wrap_width)
                low = middle;
            else
                high = middle - 1;
        }
        std::size_t fit = low;
        std::size_t cut = fit;
        // When the fitted cut would split a word, the cut moves back to just after the last blank
        // on this line. With no blank there, the word itself is split at the fitted length.
        if (fit < end && !is_space(m_text[fit])) {
            std::size_t blank = fit;
            while (blank > position && !is_space(m_text[blank - 1]))
                --blank;
            if (blank > position)
                cut = blank;
        }
        // Blanks hang at the end of the line they follow.
        while (cut < end && is_space(m_text[cut]))
            ++cut;
        // With a width that fits "hello wor", the text "hello world" is cut after "hello ", giving
        // lines of 6 and 5 bytes.
        m_lines.push_back({ position, cut - position });
        position = cut;
        if (position == end)
            return;
    }
    // This last piece may be empty, which gives an empty paragraph its own line.
    m_lines.push_back({ position, end - position });
}

const std::vector<EditLine>& EditModel::lines() const
{
    // Every layout has at least one line, so an empty cache always means it needs building.
    if (!m_lines.empty())
        return m_lines;
    if (!m_multiline) {
        m_lines.push_back({ 0, m_text.size() });
        return m_lines;
    }
    std::size_t start = 0;
    for (;;) {
        // Each CR LF ends a paragraph and belongs to no line, so the next paragraph starts two
        // bytes later.
        std::size_t line_end = m_text.find("\r\n", start);
        if (line_end == std::string::npos) {
            break_paragraph(start, m_text.size());
            return m_lines;
        }
        break_paragraph(start, line_end);
        start = line_end + 2;
    }
}

std::size_t EditModel::line_from_char(std::size_t position) const
{
    const std::vector<EditLine>& all = lines();
    auto after = std::upper_bound(all.begin(), all.end(), position,
        [](std::size_t value, const EditLine& line) { return value < line.start; });
    // The result is the last line starting at or before position. A position where two wrapped
    // lines meet belongs to the later one.
    return after == all.begin() ? 0 : std::size_t(after - all.begin()) - 1;
}

int EditModel::x_of(std::size_t position) const
{
    return x_on_line(line_from_char(position), position);
}

int EditModel::x_on_line(std::size_t line_index, std::size_t position) const
{
    const EditLine& line = lines()[line_index];
    // Positions outside the line are clamped to its ends before measuring from the line's start.
    return measure(line.start, std::clamp(position, line.start, line.start + line.length));
}

std::size_t EditModel::position_at(std::size_t line_index, int x) const
{
    const std::vector<EditLine>& all = lines();
    // The line index is clamped to the last line.
    const EditLine& line = all[std::min(line_index, all.size() - 1)];
    std::size_t low = 0;
    std::size_t high = line.length;
    // A wrapped line ends where the next begins; the caret stays on this line before its last byte.
    const bool wraps = line_index + 1 < all.size() && all[line_index + 1].start == line.start + line.length;
    if (wraps && high > 0)
        --high;
    while (low < high) {
        std::size_t middle = (low + high + 1) / 2;
        if (measure(line.start, line.start + middle) <= x)
            low = middle;
        else
            high = middle - 1;
    }
    // Rounds to the nearer byte boundary. If the next byte spans 10 to 18 pixels, x = 15 is nearer
    // 18 and takes the next position.
    if (low < line.length && !(wraps && low + 1 == line.length)) {
        int left = measure(line.start, line.start + low);
        int right = measure(line.start, line.start + low + 1);
        if (x - left > right - x)
            ++low;
    }
    return line.start + low;
}

int EditModel::line_width(std::size_t line) const
{
    const EditLine& shown = lines()[line];
    return measure(shown.start, shown.start + shown.length);
}

int EditModel::widest_line() const
{
    int widest = 0;
    for (std::size_t line = 0; line < lines().size(); ++line)
        widest = std::max(widest, line_width(line));
    return widest;
}

std::string EditModel::selected_text() const
{
    return m_text.substr(selection_start(), selection_end() - selection_start());
}

bool EditModel::is_line_end_at(std::size_t position) const
{
    // Only a complete CR LF pair counts as a line end.
    return position + 1 < m_text.size() && m_text[position] == '\r' && m_text[position + 1] == '\n';
}

std::size_t EditModel::snapped(std::size_t position) const
{
    position = std::min(position, m_text.size());
    // In multi-line text, a position between CR and LF moves back to before the CR.
    if (m_multiline && position > 0 && is_line_end_at(position - 1))
        --position;
    return position;
}

void EditModel::select(long long start, long long end)
{
    const auto length = static_cast<long long>(m_text.size());
    m_typing_run = false;
    // A negative start only collapses the selection onto the caret.
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    // A negative end means the end of the text. The anchor takes start and the caret takes end,
    // each clamped, so start may exceed end.
    if (end < 0)
        end = length;
    m_anchor = static_cast<std::size_t>(std::min(start, length));
    m_caret = static_cast<std::size_t>(std::min(end, length));
}

void EditModel::move_caret(std::size_t position, bool extend)
{
    m_caret = snapped(position);
    m_typing_run = false;
    if (!extend)
        m_anchor = m_caret;
}

bool EditModel::replace_selection(std::string_view text, bool user_input)
{
    bool complete = true;
    if (user_input) {
        // User input to a single-line field is cut at its first CR or LF.
        std::size_t line_end = m_multiline ? std::string_view::npos : text.find_first_of("\r\n");
        if (line_end != std::string_view::npos)
            text = text.substr(0, line_end);
        // Room is the limit minus the text that survives the replacement. With a limit of 10, 8
        // bytes of text and 3 of them selected, 5 bytes may go in.
        std::size_t kept = m_text.size() - (selection_end() - selection_start());
        std::size_t room = m_limit > kept ? m_limit - kept : 0;
        if (text.size() > room) {
            text = text.substr(0, room);
            // Never keep half of a line end.
            if (!text.empty() && text.back() == '\r')
                text.remove_suffix(1);
            complete = false;
        }
    }
    std::size_t start = selection_start();
    m_text.replace(start, selection_end() - start, text);
    m_lines.clear();
    // Caret and anchor both land after the inserted text, which leaves no selection.
    m_caret = m_anchor = start + text.size();
    return complete;
}

bool EditModel::delete_backward()
{
    if (has_selection()) {
        replace_selection({}, false);
        return true;
    }
    if (m_caret == 0)
        return false;
    // Backspace after a CR LF removes both bytes.
    std::size_t width = m_caret >= 2 && is_line_end_at(m_caret - 2) ? 2 : 1;
    m_caret -= width;
    m_text.erase(m_caret, width);
    m_lines.clear();
    m_anchor = m_caret;
    return true;
}

bool EditModel::delete_forward()
{
    if (has_selection()) {
        replace_selection({}, false);
        return true;
    }
    if (m_caret >= m_text.size())
        return false;
    // Delete removes a whole CR LF at the caret, and the caret does not move.
    m_text.erase(m_caret, is_line_end_at(m_caret) ? 2 : 1);
    m_lines.clear();
    return true;
}

std::size_t EditModel::left_of_caret(bool extend) const
{
    // Without Shift, an existing selection collapses to its start instead of moving the caret.
    if (has_selection() && !extend)
        return selection_start();
    if (m_caret >= 2 && is_line_end_at(m_caret - 2))
        return m_caret - 2;
    return m_caret > 0 ? m_caret - 1 : 0;
}

std::size_t EditModel::right_of_caret(bool extend) const
{
    if (has_selection() && !extend)
        return selection_end();
    if (is_line_end_at(m_caret))
        return m_caret + 2;
    return std::min(m_caret + 1, m_text.size());
}

std::size_t EditModel::vertical_move(std::size_t position, long long lines_away) const
{
    const long long last = static_cast<long long>(lines().size()) - 1;
    const long long line = static_cast<long long>(line_from_char(position));
    // The target line is clamped between the first and last lines, and the caret's x is then
    // looked up on it.
    const long long target = std::clamp(line + lines_away, 0LL, last);
    return position_at(std::size_t(target), x_of(position));
}

std::size_t EditModel::line_start(std::size_t position) const
{
    return lines()[line_from_char(position)].start;
}

std::size_t EditModel::line_end(std::size_t position) const
{
    const std::vector<EditLine>& all = lines();
    std::size_t index = line_from_char(position);
    const EditLine& line = all[index];
    std::size_t end = line.start + line.length;
    // The end of a wrapped line is the next line's start; stay before its last byte.
    if (index + 1 < all.size() && all[index + 1].start == end && line.length > 0)
        --end;
    return end;
}

std::size_t EditModel::word_start_before(std::size_t position) const
{
    position = std::min(position, m_text.size());
    // Skips the blanks before the position, then the word before them.
    while (position > 0 && is_blank(m_text[position - 1]))
        --position;
    while (position > 0 && !is_blank(m_text[position - 1]))
        --position;
    return position;
}

std::size_t EditModel::word_start_after(std::size_t position) const
{
    const std::size_t length = m_text.size();
    position = std::min(position, length);
    // From a line break the move steps over the break bytes, otherwise over the rest of the
    // current word, and in both cases then over the blanks that follow on the line.
    if (position < length && is_break(m_text[position])) {
        while (position < length && is_break(m_text[position]))
            ++position;
    } else {
        while (position < length && !is_blank(m_text[position]))
            ++position;
    }
    while (position < length && is_space(m_text[position]))
        ++position;
    return position;
}

std::pair<std::size_t, std::size_t> EditModel::word_at(std::size_t position) const
{
    const std::size_t length = m_text.size();
    position = std::min(position, length);
    // A click just after a word's last character still means that word.
    if ((position == length || is_blank(m_text[position])) && position > 0 && !is_blank(m_text[position - 1]))
        --position;
    // At a line break or at the end of the text, the word is empty.
    if (position == length || is_break(m_text[position]))
        return { position, position };
    std::size_t start = position;
    std::size_t end = position;
    // A position inside a run of blanks selects just that run.
    if (is_space(m_text[position])) {
        while (start > 0 && is_space(m_text[start - 1]))
            --start;
        while (end < length && is_space(m_text[end]))
            ++end;
        return { start, end };
    }
    while (start > 0 && !is_blank(m_text[start - 1]))
        --start;
    while (end < length && !is_blank(m_text[end]))
        ++end;
    // A word's range includes the blanks after it on the same line.
    while (end < length && is_space(m_text[end]))
        ++end;
    return { start, end };
}

void EditModel::remember_for_undo(bool typing)
{
    // Consecutive typing shares one undo step, keeping the snapshot from the run's first
    // keystroke. Any other edit, or typing after a caret move or select, takes a new snapshot.
    if (!(typing && m_typing_run && m_undo))
        m_undo = Snapshot { m_text, m_caret, m_anchor };
    m_typing_run = typing;
}

void EditModel::empty_undo()
{
    m_undo.reset();
    m_typing_run = false;
}

bool EditModel::undo()
{
    if (!m_undo)
        return false;
    // Undo swaps the current state with the snapshot, so a second undo restores what the first one
    // removed.
    Snapshot current { m_text, m_caret, m_anchor };
    m_text = std::move(m_undo->text);
    m_lines.clear();
    // Caret and anchor are clamped to the restored text.
    m_caret = std::min(m_undo->caret, m_text.size());
    m_anchor = std::min(m_undo->anchor, m_text.size());
    m_undo = std::move(current);
    m_typing_run = false;
    return true;
}

} // namespace platform::controls
