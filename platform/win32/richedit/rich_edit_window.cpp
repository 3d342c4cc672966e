/*
 * Runs the rich-edit window class: WM_NCCREATE makes the per-window RichEditState, every later
 * message goes first to the document-message handler and then to the window's own handlers, and
 * anything neither answers goes to DefWindowProcA. Focus, scroll bars, the format rectangle and
 * the wrap target are handled here, while typing, keys, mouse and clipboard go to the rich_edit_*
 * services, which work on the same state. A nesting counter holds back parent notifications until
 * the outermost message is answered. register_rich_edit_class installs this procedure under both
 * class names.
 */
#include "platform/win32/richedit/rich_edit_window.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/richedit/rich_edit_clipboard.h"
#include "platform/win32/richedit/rich_edit_input.h"
#include "platform/win32/richedit/rich_edit_messages.h"
#include "platform/win32/richedit/rich_edit_paint.h"
#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::richedit {

namespace {

LRESULT rich_edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/// The edit styles that are the same bits as the options they switch on.
constexpr DWORD k_option_styles = ECO_AUTOWORDSELECTION | ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_NOHIDESEL |
                                  ECO_READONLY | ECO_WANTRETURN | ECO_SAVESEL | ECO_SELECTIONBAR | ECO_VERTICAL;

// Runs at WM_NCCREATE, before WM_CREATE, so the options and screen DPI are known before any text
// is set or laid out.
void create_state(HWND hwnd, const CREATESTRUCTA& create)
{
    RichEditState* state = platform::controls::create_state<RichEditState>(hwnd);
    // Only the style bits listed in k_option_styles become options; every other style bit is
    // dropped here.
    state->options = create.style & k_option_styles;
    state->want_vertical_bar = (create.style & WS_VSCROLL) != 0;
    state->want_horizontal_bar = (create.style & WS_HSCROLL) != 0;
    // DPI is read from the screen DC rather than the window's, so twip-to-pixel conversion is the
    // same for every control.
    HDC screen = GetDC(nullptr);
    state->dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
    state->dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

void focus_changed(HWND hwnd, RichEditState& state, bool focused)
{
    state.focused = focused;
    // Ends the current typing step when focus arrives or leaves.
    state.document.end_typing_step();
    if (focused) {
        // Layout is brought up to date first because placing the caret needs the current line
        // positions.
        rich_edit_ensure_layout(hwnd, state);
        rich_edit_place_caret(hwnd, state);
    } else if (state.caret_height != 0) {
        DestroyCaret();
        state.caret_height = 0;
        state.caret_shown = false;
    }
    // The selection shows or hides with the focus unless ECO_NOHIDESEL keeps it.
    InvalidateRect(hwnd, nullptr, FALSE);
    // Focus changes reach the parent whatever the event mask.
    platform::controls::notify_command(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT dialog_code(HWND hwnd)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    // Multi-line controls also claim Tab and Enter, so a dialog does not use them for navigation
    // or the default button.
    if (GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE)
        code |= DLGC_WANTTAB | DLGC_WANTALLKEYS;
    return code;
}

/// The position a thumb message asks for: its 16-bit position, or the bar's own 32-bit track
/// position when the range does not fit 16 bits.
int thumb_position(HWND hwnd, int bar, WPARAM wParam)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_TRACKPOS;
    // Example: with a range of 0..100000 the 16-bit HIWORD cannot hold positions above 65535, so
    // the bar's 32-bit nTrackPos is used instead.
    if (GetScrollInfo(hwnd, bar, &info) && info.nMax > 0xFFFF)
        return info.nTrackPos;
    return HIWORD(wParam);
}

void scroll_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam)
{
    const bool vertical = message == WM_VSCROLL;
    const RECT format = rich_edit_format_rect(hwnd, state);
    const int page = vertical ? format.bottom - format.top : format.right - format.left;
    const int position = vertical ? state.scroll_y : state.scroll_x;
    // A horizontal line step is a tenth of the view, as a vertical one is a line.
    const int step = std::max(1, (format.right - format.left) / 10);
    int target = position;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        if (vertical) {
            rich_edit_scroll_lines(hwnd, state, -1);
            return;
        }
        target = position - step;
        break;
    case SB_LINEDOWN:
        if (vertical) {
            rich_edit_scroll_lines(hwnd, state, 1);
            return;
        }
        target = position + step;
        break;
    // A page is at least one pixel, so an empty format rectangle still scrolls.
    case SB_PAGEUP: target = position - std::max(page, 1); break;
    case SB_PAGEDOWN: target = position + std::max(page, 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = thumb_position(hwnd, vertical ? SB_VERT : SB_HORZ, wParam); break;
    case SB_TOP: target = 0; break;
    // Stands for "past any end": rich_edit_scroll_to clamps it to the scroll range.
    case SB_BOTTOM: target = INT_MAX / 2; break;
    // SB_ENDSCROLL and any other code leave the position as it is.
    default: return;
    }
    if (vertical)
        rich_edit_scroll_to(hwnd, state, state.scroll_x, target);
    else
        rich_edit_scroll_to(hwnd, state, target, state.scroll_y);
}

/// EM_SETTARGETDEVICE: a width wraps there; with no DC, 0 wraps at the window and 1 never wraps.
void set_target_device(HWND hwnd, RichEditState& state, HDC hdc, LONG width)
{
    state.target_dc = hdc;
    state.target_width = width;
    // Example: (null, 1) never wraps; (null, 0) or any negative width wraps at the window, whether
    // or not a DC is given; (hdc, 7200) wraps at 7200 twips.
    if (hdc == nullptr && width == 1)
        state.wrap_mode = WrapMode::None;
    else if (width <= 0)
        state.wrap_mode = WrapMode::Window;
    else
        state.wrap_mode = WrapMode::Fixed;
    rich_edit_changed(hwnd, state);
}

/// EM_SETRECT(NP): the rectangle is kept as insets, so that it follows the window's size.
void set_format_rect(HWND hwnd, RichEditState& state, const RECT* rect)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    if (rect == nullptr)
        state.format_insets = RECT{};
    else
        state.format_insets = RECT{rect->left - client.left, rect->top - client.top, client.right - rect->right,
                                   client.bottom - rect->bottom};
    rich_edit_changed(hwnd, state);
}

/// The messages the window itself answers; false for those it leaves to DefWindowProc.
bool window_message(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Only a non-empty string name becomes the initial text; a resource ID or empty name is
        // skipped.
        if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName) && create->lpszName[0] != '\0')
            SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(create->lpszName));
        rich_edit_changed(hwnd, state);
        return true;
    }
    case WM_GETDLGCODE: result = dialog_code(hwnd); return true;
    // Reports the background as erased and leaves all drawing to WM_PAINT, which avoids a separate
    // erase pass.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: result = platform::controls::paint_message(hwnd, message, wParam, rich_edit_paint); return true;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return true;
    case WM_SHOWWINDOW:
    case WM_SIZE:
        // A resize keeps the format rectangle's insets; the wrap width follows it when the
        // control wraps at the window.
        state.layout_dirty = true;
        rich_edit_refresh(hwnd, state);
        InvalidateRect(hwnd, nullptr, FALSE);
        return true;
    case WM_SETFOCUS: focus_changed(hwnd, state, true); return true;
    case WM_KILLFOCUS: focus_changed(hwnd, state, false); return true;
    case WM_HSCROLL:
    case WM_VSCROLL: scroll_message(hwnd, state, message, wParam); return true;
    case EM_SETTARGETDEVICE:
        set_target_device(hwnd, state, reinterpret_cast<HDC>(wParam), LONG(lParam));
        result = TRUE;
        return true;
    case EM_GETRECT:
        // A null lParam is accepted and the rectangle is simply not written.
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = rich_edit_format_rect(hwnd, state);
        return true;
    case EM_SETRECT:
    case EM_SETRECTNP: set_format_rect(hwnd, state, reinterpret_cast<const RECT*>(lParam)); return true;
    case EM_SCROLLCARET: rich_edit_scroll_caret(hwnd, state); return true;
    case WM_COPY: rich_edit_copy(hwnd, state); return true;
    case WM_CUT: rich_edit_cut(hwnd, state); return true;
    case WM_PASTE: rich_edit_paste(hwnd, state); return true;
    case WM_CLEAR: rich_edit_clear(hwnd, state); return true;
    case EM_CANPASTE: result = rich_edit_can_paste(hwnd, state, UINT(wParam)); return true;
    // Character and key handlers report whether they used the message; unused ones fall through to
    // DefWindowProcA.
    case WM_CHAR: return rich_edit_char(hwnd, state, wParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return rich_edit_key_down(hwnd, state, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: return rich_edit_mouse(hwnd, state, message, wParam, lParam);
    case WM_TIMER:
        // Only the control's own autoscroll timer is answered; other timer ids go to
        // DefWindowProcA.
        if (wParam != k_rich_edit_autoscroll_timer)
            return false;
        return rich_edit_mouse(hwnd, state, message, wParam, lParam);
    case WM_SETCURSOR:
        // When the handler sets no cursor, DefWindowProcA shows the class's I-beam cursor.
        if (!rich_edit_set_cursor(hwnd, state, wParam, lParam))
            return false;
        result = TRUE;
        return true;
    default: return false;
    }
}

LRESULT rich_edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is made before DefWindowProcA so every later message finds it; messages before
    // WM_NCCREATE, such as WM_GETMINMAXINFO, find no state and go straight to DefWindowProcA.
    if (message == WM_NCCREATE) {
        create_state(hwnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    RichEditState* state = platform::controls::state_of<RichEditState>(hwnd);
    if (state == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The document handler sees WM_NCDESTROY while the state still exists; its result is ignored,
    // and then the caret and the state are removed.
    if (message == WM_NCDESTROY) {
        LRESULT ignored = 0;
        rich_edit_document_message(hwnd, *state, message, wParam, lParam, ignored);
        if (state->caret_height != 0)
            DestroyCaret();
        platform::controls::delete_state<RichEditState>(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    ++state->message_depth;
    LRESULT result = 0;
    // The || short-circuits: once the document handler answers, window_message is not called.
    const bool answered = rich_edit_document_message(hwnd, *state, message, wParam, lParam, result) ||
                          window_message(hwnd, *state, message, wParam, lParam, result);
    // A handler may have destroyed the window: look the state up again.
    state = platform::controls::state_of<RichEditState>(hwnd);
    // Example: a handler that sends EM_SETSEL to its own window runs at depth 2; notifications go
    // out only when the outer message brings the depth back to 0.
    if (state != nullptr && --state->message_depth == 0)
        rich_edit_send_notifications(hwnd);
    return answered ? result : DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

RichEditState* rich_edit_state(HWND hwnd)
{
    // A window is a rich edit only if its class procedure is rich_edit_proc, so another class's
    // extra bytes are never read as a RichEditState.
    if (hwnd == nullptr || GetClassLongPtrA(hwnd, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&rich_edit_proc))
        return nullptr;
    return platform::controls::state_of<RichEditState>(hwnd);
}

void register_rich_edit_class()
{
    // The static mutex keeps concurrent callers from both registering the same name.
    static std::mutex mutex;
    std::scoped_lock lock(mutex);
    for (const char* name : {RICHEDIT_CLASSA, "RICHEDIT"}) {
        WNDCLASSA existing{};
        // A name already registered is skipped, which makes repeated calls harmless.
        if (GetClassInfoA(nullptr, name, &existing))
            continue;
        WNDCLASSA window_class{};
        // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; CS_GLOBALCLASS lets any module in
        // the process create the class.
        window_class.style = CS_DBLCLKS | CS_GLOBALCLASS;
        window_class.lpfnWndProc = rich_edit_proc;
        // Reserves platform::controls::state_bytes of window extra memory for the per-window
        // state.
        window_class.cbWndExtra = platform::controls::state_bytes;
        window_class.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        window_class.lpszClassName = name;
        RegisterClassA(&window_class);
    }
}

} // namespace platform::richedit
