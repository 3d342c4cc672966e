#include <string>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/input.h"

namespace platform::controls {

namespace {

/// Whether the field still shows what the user put in. A single line without ES_AUTOHSCROLL
/// takes no more than fits its width; a multi-line field without ES_AUTOVSCROLL no more lines
/// than fit its height. A vertical bar scrolls like ES_AUTOVSCROLL, as a horizontal bar stands
/// for ES_AUTOHSCROLL. Text the program put in may already run past the bottom: the user may
/// still edit it as long as it takes no more lines.
bool fits(HWND hwnd, EditState& s, std::size_t lines_before)
{
    const DWORD style = edit_style(hwnd);
    update_layout(hwnd, s);
    if (!(style & ES_MULTILINE)) {
        if (style & ES_AUTOHSCROLL)
            return true;
        RECT r = formatting_rect(hwnd, s);
        return s.model.line_width(0) <= r.right - r.left;
    }
    if (style & (ES_AUTOVSCROLL | WS_VSCROLL))
        return true;
    const std::size_t lines = s.model.lines().size();
    return lines <= visible_lines(hwnd, s) || lines <= lines_before;
}

} // namespace

void insert_user_text(HWND hwnd, const std::string& text, bool typing)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || is_read_only(hwnd))
        return;
    update_layout(hwnd, *s);
    const std::size_t lines_before = s->model.lines().size();
    EditModel before = s->model;
    s->model.remember_for_undo(typing);
    const bool complete = s->model.replace_selection(text, true);
    if (!fits(hwnd, *s, lines_before)) {
        s->model = before;
        MessageBeep(0);
        notify_command(hwnd, EN_MAXTEXT);
        return;
    }
    if (s->model.text() != before.text()) {
        s->modified = true;
        changed(hwnd, ChangeSource::User);
    } else {
        refresh(hwnd);
    }
    if (!complete && IsWindow(hwnd))
        notify_command(hwnd, EN_MAXTEXT);
}

void delete_at_caret(HWND hwnd, bool backward)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || is_read_only(hwnd))
        return;
    EditModel before = s->model;
    s->model.remember_for_undo(false);
    if (!(backward ? s->model.delete_backward() : s->model.delete_forward())) {
        s->model = before;
        return;
    }
    s->modified = true;
    changed(hwnd, ChangeSource::User);
}

void clear_selection(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || !s->model.has_selection())
        return;
    delete_at_caret(hwnd, false);
}

bool undo(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || is_read_only(hwnd) || !s->model.undo())
        return false;
    s->modified = true;
    changed(hwnd, ChangeSource::User);
    return true;
}

} // namespace platform::controls
