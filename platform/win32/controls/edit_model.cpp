#include "platform/win32/controls/edit_model.h"

#include <algorithm>

namespace platform::controls {

namespace {

/// Word characters are everything but blanks and control bytes, as in a plain edit field.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

void EditModel::set_text(std::string_view text)
{
    m_text = text;
    m_caret = 0;
    m_anchor = 0;
    empty_undo();
}

void EditModel::select(long long start, long long end)
{
    const auto length = static_cast<long long>(m_text.size());
    m_typing_run = false;
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    if (end < 0)
        end = length;
    m_anchor = static_cast<std::size_t>(std::min(start, length));
    m_caret = static_cast<std::size_t>(std::min(end, length));
}

void EditModel::move_caret(std::size_t position, bool extend)
{
    m_caret = std::min(position, m_text.size());
    m_typing_run = false;
    if (!extend)
        m_anchor = m_caret;
}

bool EditModel::replace_selection(std::string_view text, bool user_input)
{
    bool complete = true;
    if (user_input) {
        std::size_t line_end = text.find_first_of("\r\n");
        if (line_end != std::string_view::npos)
            text = text.substr(0, line_end);
        std::size_t kept = m_text.size() - (selection_end() - selection_start());
        std::size_t room = m_limit > kept ? m_limit - kept : 0;
        if (text.size() > room) {
            text = text.substr(0, room);
            complete = false;
        }
    }
    std::size_t start = selection_start();
    m_text.replace(start, selection_end() - start, text);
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
    m_text.erase(m_caret - 1, 1);
    m_anchor = --m_caret;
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
    m_text.erase(m_caret, 1);
    return true;
}

std::size_t EditModel::left_of_caret(bool extend) const
{
    if (has_selection() && !extend)
        return selection_start();
    return m_caret > 0 ? m_caret - 1 : 0;
}

std::size_t EditModel::right_of_caret(bool extend) const
{
    if (has_selection() && !extend)
        return selection_end();
    return std::min(m_caret + 1, m_text.size());
}

std::size_t EditModel::word_start_before(std::size_t position) const
{
    position = std::min(position, m_text.size());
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
    while (position < length && !is_blank(m_text[position]))
        ++position;
    while (position < length && is_blank(m_text[position]))
        ++position;
    return position;
}

void EditModel::remember_for_undo(bool typing)
{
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
    Snapshot current { m_text, m_caret, m_anchor };
    m_text = std::move(m_undo->text);
    m_caret = std::min(m_undo->caret, m_text.size());
    m_anchor = std::min(m_undo->anchor, m_text.size());
    m_undo = std::move(current);
    m_typing_run = false;
    return true;
}

} // namespace platform::controls
