#include <algorithm>
#include <cstdlib>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

namespace {

/// How often a drag outside the text moves the selection on by a character or a line.
constexpr UINT autoscroll_interval_ms = 100;

POINT client_point(LPARAM lParam) { return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }; }

/// Focus first: the click may go to a field that did not have it.
EditState* focused_state(HWND hwnd)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (GetFocus() != hwnd)
        return nullptr;
    return edit_state(hwnd);
}

bool outside_text(HWND hwnd, const EditState& s, POINT point)
{
    RECT r = formatting_rect(hwnd, s);
    return point.x < r.left || point.x >= r.right || (s.model.multiline() && (point.y < r.top || point.y >= r.bottom));
}

/// Whether a press completes a double click: soon after the last one and near it.
bool completes_double_click(EditState& s, POINT point)
{
    const DWORD now = GetTickCount();
    const bool in_time = s.last_press_time && now - *s.last_press_time <= GetDoubleClickTime();
    const bool near = std::abs(point.x - s.last_press.x) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                      std::abs(point.y - s.last_press.y) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK);
    if (in_time && near) {
        s.last_press_time.reset(); // a third press starts over
        return true;
    }
    s.last_press_time = now;
    s.last_press = point;
    return false;
}

/// Moves the dragged end of the selection. A drag that began with a double click keeps its
/// first word selected and takes in whole words on either side.
void drag_to(EditState& s, std::size_t position)
{
    EditModel& model = s.model;
    if (!s.drag_word) {
        model.move_caret(position, true);
        return;
    }
    const auto [first_start, first_end] = *s.drag_word;
    const auto [start, end] = model.word_at(position);
    if (position >= first_start)
        model.select(static_cast<long long>(first_start), static_cast<long long>(std::max(first_end, end)));
    else
        model.select(static_cast<long long>(first_end), static_cast<long long>(start));
}

/// Starts tracking the pointer with the capture.
void start_selecting(HWND hwnd, EditState& s, POINT point)
{
    s.drag_point = point;
    s.selecting = true;
    SetCapture(hwnd);
}

} // namespace

void on_button_down(HWND hwnd, LPARAM lParam)
{
    EditState* s = focused_state(hwnd);
    if (s == nullptr)
        return;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (completes_double_click(*s, client_point(lParam)) && !shift) {
        on_double_click(hwnd, lParam);
        return;
    }
    const POINT point = client_point(lParam);
    s->drag_word.reset();
    s->model.move_caret(position_from_point(hwnd, *s, point), shift);
    start_selecting(hwnd, *s, point);
    refresh(hwnd);
}

void on_double_click(HWND hwnd, LPARAM lParam)
{
    EditState* s = focused_state(hwnd);
    if (s == nullptr)
        return;
    const POINT point = client_point(lParam);
    const auto word = s->model.word_at(position_from_point(hwnd, *s, point));
    s->model.select(static_cast<long long>(word.first), static_cast<long long>(word.second));
    s->drag_word = word;
    start_selecting(hwnd, *s, point);
    refresh(hwnd);
}

void on_mouse_move(HWND hwnd, LPARAM lParam)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || !s->selecting)
        return;
    s->drag_point = client_point(lParam);
    // Outside the text the selection goes on growing while the pointer rests.
    if (outside_text(hwnd, *s, s->drag_point))
        SetTimer(hwnd, autoscroll_timer, autoscroll_interval_ms, nullptr);
    else
        KillTimer(hwnd, autoscroll_timer);
    const std::size_t caret = s->model.caret();
    const std::size_t anchor = s->model.anchor();
    drag_to(*s, position_from_point(hwnd, *s, s->drag_point));
    if (s->model.caret() != caret || s->model.anchor() != anchor)
        refresh(hwnd);
}

void on_autoscroll_timer(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || !s->selecting || !outside_text(hwnd, *s, s->drag_point)) {
        KillTimer(hwnd, autoscroll_timer);
        return;
    }
    RECT r = formatting_rect(hwnd, *s);
    EditModel& model = s->model;
    std::size_t caret = model.caret();
    if (model.multiline() && s->drag_point.y < r.top)
        caret = model.vertical_move(caret, -1);
    else if (model.multiline() && s->drag_point.y >= r.bottom)
        caret = model.vertical_move(caret, 1);
    else if (s->drag_point.x < r.left)
        caret = model.left_of_caret(true);
    else
        caret = model.right_of_caret(true);
    drag_to(*s, caret);
    refresh(hwnd);
}

void end_selecting(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr || !s->selecting)
        return;
    s->selecting = false;
    s->drag_word.reset();
    KillTimer(hwnd, autoscroll_timer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

} // namespace platform::controls
