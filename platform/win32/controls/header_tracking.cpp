// The header's left button: dragging a divider and clicking an item.

#include <algorithm>

#include "platform/win32/controls/header_state.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

namespace {

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so while the header holds the capture, points left
// of or above it come out negative.
POINT point_of(LPARAM lParam) { return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }; }

void show_size_cursor() { SetCursor(LoadCursorA(nullptr, IDC_SIZEWE)); }

/// Leaves the drag state before letting the capture go, so the WM_CAPTURECHANGED that
/// ReleaseCapture sends finds nothing left to cancel.
void end_drag(HWND hwnd, HeaderState& state)
{
    state.drag = HeaderDrag::None;
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

/// Ends a divider drag with `width` in place, then tells the parent.
void finish_divider(HWND hwnd, int width)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr)
        return;
    const int item = state->drag_item;
    end_drag(hwnd, *state);
    // If the item is gone, no HDN_ENDTRACK is sent; the drag has already ended.
    if (item >= int(state->items.size()))
        return;
    // The width goes through HDN_ITEMCHANGING only when it differs. HDN_ENDTRACK then reports the
    // width actually stored, which is the old one if the parent refused.
    if (state->items[std::size_t(item)].width != width)
        change_header_width(hwnd, item, width);
    // The change notifications may have destroyed the header or removed items, so both are checked
    // again.
    state = header_state(hwnd);
    if (state == nullptr || item >= int(state->items.size()))
        return;
    header_notify_item(hwnd, HDN_ENDTRACKA, item, state->items[std::size_t(item)].width);
}

// The width follows the pointer's distance from the press, not its position, and never drops below
// 0. Example: start width 80 pressed at x 200 gives 30 with the pointer at 150, and 0 at 100 or
// further left.
int dragged_width(const HeaderState& state, int x) { return std::max(0, state.start_width + x - state.press_x); }

void press(HWND hwnd, POINT point)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr || state->drag != HeaderDrag::None)
        return;
    HDHITTESTINFO hit {};
    hit.pt = point;
    const int item = header_hit_test(hwnd, *state, hit);
    // A divider wins over the item. HHT_ONDIVOPEN marks a zero-width item, so a hidden column can
    // be tracked open again.
    if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        const int width = state->items[std::size_t(item)].width;
        // A nonzero answer to HDN_BEGINTRACK refuses. Nothing changes and no capture is taken.
        if (header_notify_item(hwnd, HDN_BEGINTRACKA, item, width) != 0)
            return;
        // The parent's handler may have destroyed the header or removed the item.
        state = header_state(hwnd);
        if (state == nullptr || item >= int(state->items.size()))
            return;
        state->drag = HeaderDrag::Divider;
        state->drag_item = item;
        state->start_width = state->items[std::size_t(item)].width;
        state->press_x = point.x;
        show_size_cursor();
        // Holding the capture keeps moves and the release coming while the pointer is outside the
        // header.
        SetCapture(hwnd);
        return;
    }
    // Without HDS_BUTTONS an item press starts nothing.
    if ((hit.flags & HHT_ONHEADER) && (GetWindowLongA(hwnd, GWL_STYLE) & HDS_BUTTONS)) {
        state->drag = HeaderDrag::Item;
        state->drag_item = item;
        state->pressed_inside = true;
        SetCapture(hwnd);
        invalidate_header(hwnd);
    }
}

void move(HWND hwnd, POINT point)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr)
        return;
    if (state->drag == HeaderDrag::Divider) {
        const int width = dragged_width(*state, point.x);
        // Each move that changes the width asks the parent. A refused step leaves the width as it
        // was, and the next move works from the press again.
        if (state->items[std::size_t(state->drag_item)].width != width)
            change_header_width(hwnd, state->drag_item, width);
    } else if (state->drag == HeaderDrag::Item) {
        HDHITTESTINFO hit {};
        hit.pt = point;
        // The press counts as inside only over the pressed item's body, not over its divider or
        // another item.
        const bool inside = header_hit_test(hwnd, *state, hit) == state->drag_item && (hit.flags & HHT_ONHEADER);
        if (inside != state->pressed_inside) {
            state->pressed_inside = inside;
            invalidate_header(hwnd);
        }
    }
}

void release(HWND hwnd, POINT point)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr)
        return;
    if (state->drag == HeaderDrag::Divider) {
        finish_divider(hwnd, dragged_width(*state, point.x));
    } else if (state->drag == HeaderDrag::Item) {
        const int item = state->drag_item;
        const bool click = state->pressed_inside;
        // The drag is cleared before HDN_ITEMCLICK, so the parent's handler finds no drag in
        // progress. A release away from the item sends no click.
        end_drag(hwnd, *state);
        invalidate_header(hwnd);
        if (click)
            header_notify_item(hwnd, HDN_ITEMCLICKA, item, -1);
    }
}

BOOL set_cursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    HeaderState* state = header_state(hwnd);
    // Only client-area requests for the header itself are handled. FALSE lets DefWindowProcA
    // choose the cursor.
    if (state == nullptr || LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != hwnd)
        return FALSE;
    if (state->drag == HeaderDrag::Divider) {
        show_size_cursor();
        return TRUE;
    }
    HDHITTESTINFO hit {};
    // WM_SETCURSOR carries no point, so the pointer's position is read and turned into client
    // coordinates.
    GetCursorPos(&hit.pt);
    ScreenToClient(hwnd, &hit.pt);
    header_hit_test(hwnd, *state, hit);
    if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        show_size_cursor();
        return TRUE;
    }
    return FALSE;
}

} // namespace

void cancel_header_drag(HWND hwnd)
{
    HeaderState* state = header_state(hwnd);
    if (state == nullptr)
        return;
    if (state->drag == HeaderDrag::Divider) {
        // A cancelled divider drag ends through the same path with the starting width, so the
        // parent still hears HDN_ENDTRACK.
        finish_divider(hwnd, state->start_width);
    } else if (state->drag == HeaderDrag::Item) {
        end_drag(hwnd, *state);
        invalidate_header(hwnd);
    }
}

LRESULT header_mouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR:
        if (set_cursor(hwnd, wParam, lParam))
            return TRUE;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The second press of a double click is a press like the first.
        press(hwnd, point_of(lParam));
        return 0;
    case WM_MOUSEMOVE:
        move(hwnd, point_of(lParam));
        return 0;
    case WM_LBUTTONUP:
        release(hwnd, point_of(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining the capture. A capture lost to another window cancels
        // the drag, while the header's own ReleaseCapture finds the drag already ended.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            cancel_header_drag(hwnd);
        return 0;
    case WM_CANCELMODE:
        cancel_header_drag(hwnd);
        return 0;
    case WM_KEYDOWN:
        // Esc cancels only while a drag is on. Otherwise it falls through to DefWindowProcA.
        if (wParam == VK_ESCAPE) {
            if (HeaderState* state = header_state(hwnd); state != nullptr && state->drag != HeaderDrag::None) {
                cancel_header_drag(hwnd);
                return 0;
            }
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace platform::controls
