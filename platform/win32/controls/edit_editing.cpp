#include <string>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/input.h"

namespace platform::controls {

namespace {

/// Without ES_AUTOHSCROLL a single line takes no more text than fits its width.
bool fits(HWND hwnd, EditState& s)
{
    if (is_multiline(hwnd) || (edit_style(hwnd) & ES_AUTOHSCROLL))
        return true;
    update_layout(hwnd, s);
    RECT r = formatting_rect(hwnd, s);
    return s.model.line_width(0) <= r.right - r.left;
}

} // namespace

void insert_user_text(HWND hwnd, const std::string& text, bool typing)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || is_read_only(hwnd))
        return;
    EditModel before = s->model;
    s->model.remember_for_undo(typing);
    const bool complete = s->model.replace_selection(text, true);
    if (!fits(hwnd, *s)) {
        s->model = before;
        MessageBeep(0);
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
