// Mouse input of the rich-edit window: the caret by click, selection by drag (with autoscroll
// while the pointer is outside the format rectangle), by word and by Shift+click, pictures
// selected by click and resized by their handles, the wheel, and the pointer's shape.

#include <algorithm>
#include <cmath>

#include "platform/win32/base/rect.h"
#include "platform/win32/richedit/rich_edit_input.h"
#include "platform/win32/richedit/rich_edit_selection.h"
#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"

namespace platform::richedit {

namespace {

// While the pointer stays outside the format rectangle during a drag, one scroll step is taken per
// tick.
constexpr UINT k_autoscroll_interval_ms = 100;
/// How far one autoscroll step moves sideways; vertically it moves a line.
constexpr int k_autoscroll_step_x = 20;
// Lines scrolled per WHEEL_DELTA of wheel movement.
constexpr int k_wheel_lines = 3;

/// The handles in the order rich_edit_picture_handles gives them.
enum Handle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// The coordinates are signed, so a captured drag above or left of the client area yields negative
// values.
POINT client_point(LPARAM lParam) { return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }; }

// Used where the message carries no point, namely the autoscroll timer and WM_SETCURSOR.
POINT pointer_in_client(HWND hwnd)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(hwnd, &point);
    return point;
}

/// The handle of the selected picture under a point, or -1.
int handle_at(HWND hwnd, RichEditState& state, POINT point)
{
    // Handles exist only while a resizable picture is selected and its frame can be found.
    if (selected_resizable_picture(state) == nullptr)
        return -1;
    const std::optional<RECT> frame = rich_edit_picture_frame(hwnd, state);
    if (!frame)
        return -1;
    const auto handles = rich_edit_picture_handles(*frame);
    // The first handle in Handle order whose rectangle holds the point wins, which decides
    // overlaps on a very small picture.
    for (int i = 0; i < int(handles.size()); ++i) {
        if (PtInRect(&handles[std::size_t(i)], point))
            return i;
    }
    return -1;
}

/// The picture or object a click lands on: the one beside the nearest position whose slot on
/// its line holds the point.
std::optional<LONG> object_under(HWND hwnd, RichEditState& state, POINT point, LONG hit)
{
    // A hit can land just before the object (object at hit) or just after it (object at hit - 1),
    // so both are tried, hit first.
    for (const LONG position : { hit, hit - 1 }) {
        if (object_at(state.document, position) == nullptr)
            continue;
        const POINT left = rich_edit_point(hwnd, state, position);
        const POINT next = rich_edit_point(hwnd, state, position + 1);
        // When position + 1 is on another line, the object ends its line and its slot runs to the
        // format rectangle's right edge.
        const LONG right = next.y == left.y ? next.x : rich_edit_format_rect(hwnd, state).right;
        const RECT slot{ left.x, left.y, right, left.y + rich_edit_line_height_at(hwnd, state, position) };
        if (PtInRect(&slot, point))
            return position;
    }
    return std::nullopt;
}

void begin_capture(HWND hwnd)
{
    // Capture keeps WM_MOUSEMOVE and WM_LBUTTONUP coming while the pointer is outside the window.
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
}

/// Ends a drag or a handle drag without applying anything more.
void end_gesture(HWND hwnd, RichEditState& state)
{
    // The flags are cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends re-enters
    // here with nothing left to do. Capture is released only when a gesture held it.
    const bool tracking = state.dragging || state.resize_handle >= 0;
    state.dragging = false;
    state.resize_handle = -1;
    KillTimer(hwnd, k_rich_edit_autoscroll_timer);
    if (tracking && GetCapture() == hwnd)
        ReleaseCapture();
}

/// Moves the drag's end to a position: by characters, or by whole words once the drag works by
/// words, with the first word always inside the selection.
void extend_drag(RichEditState& state, LONG position)
{
    const CHARRANGE first = state.drag_word;
    // With ECO_AUTOWORDSELECTION, a character drag turns word-wise once the pointer leaves the
    // first word and stays so. For example, with drag_word {4, 9}, position 12 switches it.
    if (!state.word_drag && (state.options & ECO_AUTOWORDSELECTION) != 0 &&
        (position < first.cpMin || position > first.cpMax))
        state.word_drag = true;
    if (!state.word_drag) {
        select_span(state, state.anchor, position);
        return;
    }
    // Going left, the selection runs from the first word's end to the start of the word under the
    // position. Going right, it runs from the first word's start to that word's end, so the first
    // word is always kept.
    if (position < first.cpMin)
        select_span(state, first.cpMax, state.document.word_at(position).cpMin);
    else if (position > first.cpMax)
        select_span(state, first.cpMin, state.document.word_at(position).cpMax);
    else
        select_span(state, first.cpMin, first.cpMax);
}

/// Inside the format rectangle the drag follows the pointer; outside it the timer scrolls on.
void follow_pointer(HWND hwnd, RichEditState& state, POINT point)
{
    const RECT frame = rich_edit_format_rect(hwnd, state);
    // SetTimer with the same id restarts the timer, so each move outside the rectangle only
    // re-arms the one timer.
    if (PtInRect(&frame, point))
        KillTimer(hwnd, k_rich_edit_autoscroll_timer);
    else
        SetTimer(hwnd, k_rich_edit_autoscroll_timer, k_autoscroll_interval_ms, nullptr);
    extend_drag(state, rich_edit_hit(hwnd, state, point));
    rich_edit_changed(hwnd, state);
}

void select_object(HWND hwnd, RichEditState& state, LONG position)
{
    // An object occupies one position, so selecting it is the span [position, position + 1).
    select_span(state, position, position + 1);
    rich_edit_changed(hwnd, state);
}

void button_down(HWND hwnd, RichEditState& state, WPARAM wParam, POINT point)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // A click ends any run of Up and Down, so their next use takes the caret's own x.
    state.goal_x.reset();
    // A handle wins over the text under it. The point and frame at the grab are what resized_size
    // measures from, and handle_at has just found that frame.
    if (const int handle = handle_at(hwnd, state, point); handle >= 0) {
        state.resize_handle = handle;
        state.resize_origin = point;
        state.resize_frame = *rich_edit_picture_frame(hwnd, state);
        begin_capture(hwnd);
        return;
    }
    const LONG hit = rich_edit_hit(hwnd, state, point);
    if (const std::optional<LONG> object = object_under(hwnd, state, point, hit)) {
        select_object(hwnd, state, *object);
        return;
    }
    // Shift+click keeps the anchor and moves only the active end to the hit.
    move_selection_to(state, hit, (wParam & MK_SHIFT) != 0);
    state.dragging = true;
    state.word_drag = false;
    // The first word is taken at the anchor, so after Shift+click the drag keeps the anchor's
    // word, not the clicked one.
    state.drag_word = state.document.word_at(state.anchor);
    begin_capture(hwnd);
    rich_edit_changed(hwnd, state);
}

void double_click(HWND hwnd, RichEditState& state, POINT point)
{
    state.goal_x.reset();
    const LONG hit = rich_edit_hit(hwnd, state, point);
    if (const std::optional<LONG> object = object_under(hwnd, state, point, hit)) {
        select_object(hwnd, state, *object);
        return;
    }
    // The double-clicked word is selected and the button stays down as a word-wise drag.
    const CHARRANGE word = state.document.word_at(hit);
    select_span(state, word.cpMin, word.cpMax);
    state.dragging = true;
    state.word_drag = true;
    state.drag_word = word;
    begin_capture(hwnd);
    rich_edit_changed(hwnd, state);
}

/// The picture's new size in pixels for the handle dragged to `point`. Edge handles change one
/// side; corner handles keep the aspect ratio, following the side that moved more.
SIZE resized_size(const RichEditState& state, POINT point)
{
    const RECT& frame = state.resize_frame;
    const int handle = state.resize_handle;
    // At least one pixel, so the factors below never divide by zero.
    const double width = std::max<LONG>(frame.right - frame.left, 1);
    const double height = std::max<LONG>(frame.bottom - frame.top, 1);
    const int dx = point.x - state.resize_origin.x;
    const int dy = point.y - state.resize_origin.y;
    const bool left = handle == TopLeft || handle == BottomLeft || handle == Left;
    const bool right = handle == TopRight || handle == BottomRight || handle == Right;
    const bool top = handle == TopLeft || handle == TopRight || handle == Top;
    const bool bottom = handle == BottomLeft || handle == BottomRight || handle == Bottom;
    // Left and top handles subtract the movement: dragging the left edge left (negative dx) widens
    // the picture.
    double new_width = width + (right ? dx : 0) - (left ? dx : 0);
    double new_height = height + (bottom ? dy : 0) - (top ? dy : 0);
    if ((left || right) && (top || bottom)) {
        const double x_factor = new_width / width;
        const double y_factor = new_height / height;
        // For a 100 by 50 frame with BottomRight moved by dx 20 and dy 5, x_factor is 1.2 and
        // y_factor is 1.1. The larger change wins, giving 120 by 60.
        const double factor = std::abs(x_factor - 1) >= std::abs(y_factor - 1) ? x_factor : y_factor;
        new_width = width * factor;
        new_height = height * factor;
    }
    return { std::max<LONG>(LONG(std::lround(new_width)), 1), std::max<LONG>(LONG(std::lround(new_height)), 1) };
}

/// Releasing a handle resizes the picture in one undoable step.
void finish_resize(HWND hwnd, RichEditState& state, POINT point)
{
    // The size is taken before end_gesture clears resize_handle, which resized_size reads.
    const SIZE size = resized_size(state, point);
    const RECT frame = state.resize_frame;
    end_gesture(hwnd, state);
    // A handle clicked without moving leaves the document and its undo history untouched.
    if (size.cx == frame.right - frame.left && size.cy == frame.bottom - frame.top)
        return;
    // The resized picture is the one at the selection's start. The pixel size is turned into twips
    // for the document.
    const LONG position = state.document.selection().cpMin;
    if (!state.document.resize_picture(position, LONG(std::lround(pixels_to_twips_x(state, size.cx))),
                                       LONG(std::lround(pixels_to_twips_y(state, size.cy)))))
        return;
    // The picture is selected again so its handles stay shown.
    select_span(state, position, position + 1);
    rich_edit_changed(hwnd, state);
}

void autoscroll(HWND hwnd, RichEditState& state)
{
    // A tick that arrives after the drag ended only stops the timer.
    if (!state.dragging) {
        KillTimer(hwnd, k_rich_edit_autoscroll_timer);
        return;
    }
    const POINT point = pointer_in_client(hwnd);
    const RECT frame = rich_edit_format_rect(hwnd, state);
    // Vertically it scrolls a line per tick and sideways k_autoscroll_step_x. Then follow_pointer
    // extends the selection and stops the timer once the pointer is back inside.
    if (point.y < frame.top)
        rich_edit_scroll_lines(hwnd, state, -1);
    else if (point.y >= frame.bottom)
        rich_edit_scroll_lines(hwnd, state, 1);
    if (point.x < frame.left)
        rich_edit_scroll_to(hwnd, state, state.scroll_x - k_autoscroll_step_x, state.scroll_y);
    else if (point.x >= frame.right)
        rich_edit_scroll_to(hwnd, state, state.scroll_x + k_autoscroll_step_x, state.scroll_y);
    follow_pointer(hwnd, state, point);
}

/// Three lines per notch; partial notches add up.
void wheel(HWND hwnd, RichEditState& state, WPARAM wParam)
{
    state.wheel_remainder += GET_WHEEL_DELTA_WPARAM(wParam);
    // The division truncates toward zero, so deltas of 60 and 60 give no notch and then one, with
    // a remainder of 0. A delta of -150 gives -1 notch and keeps -30.
    const int notches = state.wheel_remainder / WHEEL_DELTA;
    state.wheel_remainder -= notches * WHEEL_DELTA;
    if (notches != 0)
        rich_edit_scroll_lines(hwnd, state, -notches * k_wheel_lines);
}

LPCSTR handle_cursor(int handle)
{
    switch (handle) {
    case TopLeft:
    case BottomRight: return IDC_SIZENWSE;
    case TopRight:
    case BottomLeft: return IDC_SIZENESW;
    case Top:
    case Bottom: return IDC_SIZENS;
    // Left and Right fall here.
    default: return IDC_SIZEWE;
    }
}

} // namespace

bool rich_edit_mouse(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: button_down(hwnd, state, wParam, client_point(lParam)); return true;
    case WM_LBUTTONDBLCLK: double_click(hwnd, state, client_point(lParam)); return true;
    case WM_MOUSEMOVE:
        // Moves without a text drag are answered and ignored. A handle drag is not followed live
        // and is applied only at button up.
        if (state.dragging)
            follow_pointer(hwnd, state, client_point(lParam));
        return true;
    case WM_LBUTTONUP:
        if (state.resize_handle >= 0)
            finish_resize(hwnd, state, client_point(lParam));
        else
            end_gesture(hwnd, state);
        return true;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: end_gesture(hwnd, state); return true;
    case WM_TIMER:
        // Other timers of the window are left to the caller.
        if (wParam != k_rich_edit_autoscroll_timer)
            return false;
        autoscroll(hwnd, state);
        return true;
    case WM_MOUSEWHEEL: wheel(hwnd, state, wParam); return true;
    default: return false;
    }
}

bool rich_edit_set_cursor(HWND hwnd, RichEditState& state, WPARAM wParam, LPARAM lParam)
{
    // WM_SETCURSOR also arrives for child windows, whose handle is in wParam; only this window's
    // own cursor is set.
    if (reinterpret_cast<HWND>(wParam) != hwnd)
        return false;
    const auto hit_test = static_cast<SHORT>(LOWORD(lParam));
    if (hit_test == HTVSCROLL || hit_test == HTHSCROLL) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return true;
    }
    // Other areas, such as the borders, keep the default cursor.
    if (hit_test != HTCLIENT)
        return false;
    const POINT point = pointer_in_client(hwnd);
    const RECT frame = rich_edit_format_rect(hwnd, state);
    // The I-beam shows only inside the format rectangle, and a handle under the pointer overrides
    // it.
    LPCSTR cursor = PtInRect(&frame, point) ? IDC_IBEAM : IDC_ARROW;
    if (const int handle = handle_at(hwnd, state, point); handle >= 0)
        cursor = handle_cursor(handle);
    SetCursor(LoadCursor(nullptr, cursor));
    return true;
}

} // namespace platform::richedit
