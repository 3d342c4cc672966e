// A tool bar under the mouse: a press holds a button (its pushed look following the pointer in and
// out), the release over it clicks; a drop-down button asks its parent with TBN_DROPDOWN instead.

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/button.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/toolbar_state.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"

namespace platform::controls::toolbar {

namespace {

void set_pressed_look(HWND hwnd, State& s, int index, bool pressed)
{
    Button& button = s.buttons[std::size_t(index)];
    const BYTE state = pressed ? BYTE(button.state | TBSTATE_PRESSED) : BYTE(button.state & ~TBSTATE_PRESSED);
    if (state == button.state)
        return;
    button.state = state;
    InvalidateRect(hwnd, &button.rect, TRUE);
    UpdateWindow(hwnd);
}

/// A check button toggles; a check-group button becomes the one checked button of its group,
/// the run of neighbouring check-group buttons.
void apply_check(State& s, int index)
{
    Button& button = s.buttons[std::size_t(index)];
    if (!(button.style & BTNS_CHECK))
        return;
    if (!(button.style & BTNS_GROUP)) {
        button.state ^= TBSTATE_CHECKED;
        return;
    }
    auto in_group = [&](int i) {
        return i >= 0 && i < int(s.buttons.size()) && (s.buttons[std::size_t(i)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    };
    for (int i = index - 1; in_group(i); --i)
        s.buttons[std::size_t(i)].state &= BYTE(~TBSTATE_CHECKED);
    for (int i = index + 1; in_group(i); ++i)
        s.buttons[std::size_t(i)].state &= BYTE(~TBSTATE_CHECKED);
    button.state |= TBSTATE_CHECKED;
}

/// Lets the parent drop its menu down; true when the press should go on as an ordinary one.
bool drop_down(HWND hwnd, int index)
{
    State* s = state(hwnd);
    set_pressed_look(hwnd, *s, index, true);
    const Button button = s->buttons[std::size_t(index)];
    NMTOOLBARA record {};
    record.iItem = button.command;
    record.tbButton.iBitmap = button.image;
    record.tbButton.idCommand = button.command;
    record.tbButton.fsState = button.state;
    record.tbButton.fsStyle = button.style;
    record.tbButton.dwData = button.data;
    record.tbButton.iString = -1;
    record.rcButton = button.rect;
    // A modal menu may run inside the notification; the button looks pressed meanwhile.
    const LRESULT answer = notify(hwnd, TBN_DROPDOWN, record.hdr);
    s = state(hwnd);
    if (s == nullptr)
        return false;
    const int now = index_of_command(*s, button.command);
    if (answer == TBDDRET_TREATPRESSED && now >= 0)
        return true;
    if (now >= 0)
        set_pressed_look(hwnd, *s, now, false);
    return false;
}

} // namespace

LRESULT on_button_down(HWND hwnd, POINT point)
{
    State* s = state(hwnd);
    if (s == nullptr || !IsWindowEnabled(hwnd))
        return 0;
    const int index = button_at(*s, point);
    if (index < 0 || !(s->buttons[std::size_t(index)].state & TBSTATE_ENABLED))
        return 0;
    if (on_drop_part(*s, index, point) && !drop_down(hwnd, index))
        return 0;
    s = state(hwnd);
    if (s == nullptr)
        return 0;
    s->pressed = index;
    s->pressed_inside = true;
    set_pressed_look(hwnd, *s, index, true);
    SetCapture(hwnd);
    return 0;
}

LRESULT on_mouse_move(HWND hwnd, POINT point)
{
    State* s = state(hwnd);
    if (s == nullptr || s->pressed < 0)
        return 0;
    const bool inside = PtInRect(&s->buttons[std::size_t(s->pressed)].rect, point) != FALSE;
    if (inside != s->pressed_inside) {
        s->pressed_inside = inside;
        set_pressed_look(hwnd, *s, s->pressed, inside);
    }
    return 0;
}

LRESULT on_button_up(HWND hwnd, POINT point)
{
    State* s = state(hwnd);
    if (s == nullptr || s->pressed < 0)
        return 0;
    const int index = s->pressed;
    const bool inside = PtInRect(&s->buttons[std::size_t(index)].rect, point) != FALSE;
    s->pressed = -1;
    set_pressed_look(hwnd, *s, index, false);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    s = state(hwnd);
    if (s == nullptr || !inside)
        return 0;
    apply_check(*s, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    const int command = s->buttons[std::size_t(index)].command;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(WORD(command), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
    return 0;
}

void cancel_press(HWND hwnd)
{
    State* s = state(hwnd);
    if (s == nullptr || s->pressed < 0)
        return;
    const int index = s->pressed;
    s->pressed = -1;
    set_pressed_look(hwnd, *s, index, false);
}

} // namespace platform::controls::toolbar
