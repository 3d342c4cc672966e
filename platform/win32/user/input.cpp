/*
 * Tracks each thread's keyboard and mouse-button state as its queue hands out input messages, and
 * supplies the default handling of input messages. The sink records host details for each key
 * message (lock toggles, typed text) in one mutex-held list shared by all threads.
 * filter_input_message matches a retrieved key message back to its entry, folds it into the
 * thread-local key table and keeps the last press for TranslateMessage. Mouse messages run the
 * mouse hooks, then get WM_SETCURSOR and, on a button press, WM_MOUSEACTIVATE. GetKeyState reads
 * the thread table, while GetAsyncKeyState asks the host each time.
 */
#include "platform/win32/user/input.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/base/rect.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/input_hooks.h"
#include "platform/win32/user/input_state.h"
#include "platform/win32/user/menu_bar_layout.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/mouse_hooks.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"

namespace platform::user {

namespace {

/// A key message with what the host said about its event, from the sink until the queue hands
/// the message out.
struct KeyDetails {
    // The hwnd, message, wParam and lParam are what take_key_details matches on; an entry leaves
    // the list only when taken or when forget_input_window drops its window.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Caps, Num and Scroll Lock as the host had them before this key.
    LockToggles locks;
    // What the press typed, in the ANSI code page; the sink leaves it empty for a release.
    std::string text;
};

// The sink adds entries and the retrieving thread takes them, so every access holds the mutex.
struct PendingDetails {
    std::mutex mutex;
    std::deque<KeyDetails> entries;
};

PendingDetails& pending_details()
{
    static PendingDetails instance;
    return instance;
}

// Moves out the first entry equal in all four message fields, so a second identical message gets
// the next entry; nullopt when none matches.
std::optional<KeyDetails> take_key_details(const MSG& message)
{
    PendingDetails& pending = pending_details();
    std::scoped_lock lock(pending.mutex);
    auto found = std::find_if(pending.entries.begin(), pending.entries.end(), [&](const KeyDetails& entry) {
        return entry.hwnd == message.hwnd && entry.message == message.message && entry.wParam == message.wParam &&
               entry.lParam == message.lParam;
    });
    if (found == pending.entries.end())
        return std::nullopt;
    KeyDetails details = std::move(*found);
    pending.entries.erase(found);
    return details;
}

/// The calling thread's keyboard as of the last input message it retrieved.
struct ThreadKeys {
    // Indexed by virtual key: 0x80 set while down, 0x01 toggled, the layout GetKeyState reports.
    BYTE state[256] = {};
    // False until thread_keys first seeds the lock toggles from the host.
    bool seeded = false;
    /// The last key press retrieved, with what it typed, for TranslateMessage.
    KeyDetails last_press;
};

// One table per thread; forget_input_window and TranslateMessage reach last_press directly,
// everything else goes through thread_keys.
thread_local ThreadKeys t_keys;

constexpr BYTE k_down = 0x80;
constexpr BYTE k_toggled = 0x01;

ThreadKeys& thread_keys()
{
    ThreadKeys& keys = t_keys;
    if (!keys.seeded) {
        // The lock keys' toggles start as the host has them; each key event brings them again.
        const host::InputState now = window_host().input_state();
        keys.state[VK_CAPITAL] = now.caps_lock ? k_toggled : 0;
        keys.state[VK_NUMLOCK] = now.num_lock ? k_toggled : 0;
        keys.state[VK_SCROLL] = now.scroll_lock ? k_toggled : 0;
        keys.seeded = true;
    }
    return keys;
}

// Changes only the down bit and keeps the toggle bit; e.g. 0x81 set up becomes 0x01.
void set_down(ThreadKeys& keys, int vk, bool down)
{
    keys.state[vk] = BYTE((keys.state[vk] & ~k_down) | (down ? k_down : 0));
}

// The wheel messages are numbered after WM_MBUTTONDBLCLK, so they are tested apart.
bool is_client_mouse_message(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }
bool is_wheel_message(UINT message) { return message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL; }
bool is_nc_mouse_message(UINT message) { return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK; }
bool is_key_message(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

/// Which button a mouse message presses (+1), releases (-1) or neither (0), as VK_*BUTTON.
std::pair<int, int> button_change(UINT message)
{
    // Shifts a non-client message onto its client twin by offset, so WM_NCLBUTTONDOWN is read as
    // WM_LBUTTONDOWN.
    const UINT client = is_nc_mouse_message(message) ? message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : message;
    switch (client) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return { VK_LBUTTON, 1 };
    case WM_LBUTTONUP: return { VK_LBUTTON, -1 };
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return { VK_RBUTTON, 1 };
    case WM_RBUTTONUP: return { VK_RBUTTON, -1 };
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return { VK_MBUTTON, 1 };
    case WM_MBUTTONUP: return { VK_MBUTTON, -1 };
    default: return { 0, 0 };
    }
}

// Client and wheel messages carry the full MK_ set, so all five flags are taken from it;
// non-client ones carry a hit-test code instead, so only the button they press or release changes.
void update_from_mouse(ThreadKeys& keys, const MSG& message)
{
    if (is_client_mouse_message(message.message) || is_wheel_message(message.message)) {
        // The wheel keeps the MK_ flags in the low word of wParam, with the delta above them.
        const WPARAM mk = is_wheel_message(message.message) ? GET_KEYSTATE_WPARAM(message.wParam) : message.wParam;
        set_down(keys, VK_LBUTTON, mk & MK_LBUTTON);
        set_down(keys, VK_RBUTTON, mk & MK_RBUTTON);
        set_down(keys, VK_MBUTTON, mk & MK_MBUTTON);
        set_down(keys, VK_SHIFT, mk & MK_SHIFT);
        set_down(keys, VK_CONTROL, mk & MK_CONTROL);
        return;
    }
    const auto [button, change] = button_change(message.message);
    if (change != 0)
        set_down(keys, button, change > 0);
}

void update_from_key(ThreadKeys& keys, const MSG& message, const std::optional<KeyDetails>& details)
{
    if (details) {
        // The host's toggles before this key; a press of a lock key flips its own below.
        auto set_toggle = [&keys](int vk, bool on) {
            keys.state[vk] = BYTE((keys.state[vk] & ~k_toggled) | (on ? k_toggled : 0));
        };
        set_toggle(VK_CAPITAL, details->locks.caps);
        set_toggle(VK_NUMLOCK, details->locks.num);
        set_toggle(VK_SCROLL, details->locks.scroll);
    }
    // The low byte of wParam is the virtual key, which keeps the index inside the 256-entry table.
    const int vk = int(message.wParam & 0xFF);
    const DWORD bits = DWORD(message.lParam);
    // Bit 31 is set on a release, bit 30 when the key was already down before this message.
    const bool down = (bits & (1u << 31)) == 0;
    const bool repeat = (bits & (1u << 30)) != 0;
    // Only a first press flips a toggle, so auto-repeat does not flip it again; e.g. Caps off in
    // the details, pressed, ends toggled.
    if (down && !repeat)
        keys.state[vk] ^= k_toggled;
    set_down(keys, vk, down);
    // The specific left or right key follows the generic one: the extended flag names the right
    // Control and Alt, the scan code the right Shift.
    const bool extended = (bits & (1u << 24)) != 0;
    // Bits 16 to 23 hold the scan code; any Shift other than 0x36 counts as the left one.
    const BYTE scan = BYTE(bits >> 16);
    if (vk == VK_SHIFT)
        set_down(keys, scan == 0x36 ? VK_RSHIFT : VK_LSHIFT, down);
    else if (vk == VK_CONTROL)
        set_down(keys, extended ? VK_RCONTROL : VK_LCONTROL, down);
    else if (vk == VK_MENU)
        set_down(keys, extended ? VK_RMENU : VK_LMENU, down);
}

/// A button press on a window of an inactive top-level asks the window whether to activate it.
/// False when the answer eats the click.
bool mouse_activate(const MSG& message, LRESULT hit)
{
    // Nothing to ask when the window has no top-level or its top-level is already the thread's
    // active window.
    const HWND top = top_level_of(message.hwnd);
    if (top == nullptr || top == thread_active_window())
        return true;
    // wParam names the top-level, lParam packs the hit-test code low and the mouse message high.
    const LRESULT answer = SendMessageA(message.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
        MAKELPARAM(WORD(hit), WORD(message.message)));
    // The top-level is checked again since the WM_MOUSEACTIVATE handler may have destroyed it.
    if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top))
        activate_window(top, WA_CLICKACTIVE);
    // Only the two eating answers discard the click; any other value keeps it.
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// False discards the message. Hooks run on every peek, with HC_NOREMOVE while the message stays
// queued, but key state, WM_SETCURSOR and activation happen only on removal.
bool filter_mouse(MSG& message, bool removing)
{
    const bool nc = is_nc_mouse_message(message.message);
    // Non-client messages carry the hit-test code in wParam; client ones are in the client area.
    const LRESULT hit = nc ? LRESULT(message.wParam) : HTCLIENT;
    MOUSEHOOKSTRUCT info{ message.pt, message.hwnd, UINT(hit), 0 };
    if (run_mouse_hooks(removing ? HC_ACTION : HC_NOREMOVE, message.message, info) != 0)
        return false;
    if (!removing)
        return true;
    update_from_mouse(thread_keys(), message);
    // Wheel messages neither set the cursor nor activate.
    if (is_wheel_message(message.message))
        return true;
    if (IsWindow(message.hwnd)) {
        SendMessageA(message.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(message.hwnd),
            MAKELPARAM(WORD(hit), WORD(message.message)));
    }
    // Only a press or double click activates; moves and releases never do.
    if (button_change(message.message).second > 0 && IsWindow(message.hwnd))
        return mouse_activate(message, hit);
    return true;
}

POINT message_point_on_screen(HWND hwnd, LPARAM lParam)
{
    POINT point{ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    ClientToScreen(hwnd, &point);
    return point;
}

// Each coordinate is cut to 16 bits, the width a point has in an lParam.
LPARAM screen_lparam(POINT point) { return MAKELPARAM(WORD(SHORT(point.x)), WORD(SHORT(point.y))); }

/// The parent of a child window, which hears of what its child leaves unhandled.
HWND parent_of_child(HWND hwnd)
{
    // Windows without WS_CHILD forward nothing to a parent.
    if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) == 0)
        return nullptr;
    return GetAncestor(hwnd, GA_PARENT);
}

// Classifies the screen point in order: outside, client, menu bar, vertical then horizontal scroll
// bar, else border. The bars are taken as one system metric wide, right of and below the client
// rectangle, so their shared bottom-right corner falls to HTBORDER.
LRESULT hit_test(HWND hwnd, LPARAM lParam)
{
    const POINT point{ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    const RECT window = window_rect_on_screen(hwnd);
    if (!PtInRect(&window, point))
        return HTNOWHERE;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Moves the client rectangle from its (0,0) origin to screen coordinates to compare with the
    // point.
    const POINT origin = client_origin(hwnd);
    OffsetRect(&client, origin.x, origin.y);
    if (PtInRect(&client, point))
        return HTCLIENT;
    if (menu_bar_contains(hwnd, point))
        return HTMENU;
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (style & WS_VSCROLL) {
        const RECT bar{ client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom };
        if (PtInRect(&bar, point))
            return HTVSCROLL;
    }
    if (style & WS_HSCROLL) {
        const RECT bar{ client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL) };
        if (PtInRect(&bar, point))
            return HTHSCROLL;
    }
    return HTBORDER;
}

// A parent that answers non-zero has set the cursor. Otherwise the client area gets the class
// cursor, HTERROR beeps on a press, and every other hit gets the arrow.
LRESULT set_cursor_default(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (HWND parent = parent_of_child(hwnd); parent != nullptr && SendMessageA(parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // The hit-test code is read signed, since HTERROR is negative.
    const SHORT hit = SHORT(LOWORD(lParam));
    if (hit == HTCLIENT) {
        // A class without a cursor leaves the cursor to the window's own handling.
        HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR));
        if (cursor == nullptr)
            return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    if (hit == HTERROR) {
        // The high word is the mouse message that caused the cursor update.
        if (button_change(HIWORD(lParam)).second > 0)
            MessageBeep(0);
        return FALSE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

// Shift+F10 acts on its press, which the sink always sends as a system key; the Apps key acts on
// its release.
bool context_menu_from_keyboard(HWND hwnd, UINT message, WPARAM wParam)
{
    const bool shift_f10 = message == WM_SYSKEYDOWN && wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0;
    const bool apps_key = (message == WM_KEYUP || message == WM_SYSKEYUP) && wParam == VK_APPS;
    if (!shift_f10 && !apps_key)
        return false;
    // A context menu asked for by keyboard has the point -1, -1.
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), LPARAM(-1));
    return true;
}

} // namespace

// The sink calls this just before posting the same message, so the entry exists by the time the
// queue hands the message out.
void attach_key_details(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LockToggles locks, std::string text)
{
    PendingDetails& pending = pending_details();
    std::scoped_lock lock(pending.mutex);
    pending.entries.push_back({ hwnd, message, wParam, lParam, locks, std::move(text) });
}

// Mouse messages are filtered whether peeked or removed; key messages change state only on
// removal, and every other message passes.
bool filter_input_message(tagMSG& message, bool removing)
{
    if (is_client_mouse_message(message.message) || is_wheel_message(message.message) ||
        is_nc_mouse_message(message.message))
        return filter_mouse(message, removing);
    if (!removing || !is_key_message(message.message))
        return true;
    ThreadKeys& keys = thread_keys();
    // Taking the entry removes it, so only the first retrieval of a key message sees its details.
    std::optional<KeyDetails> details = take_key_details(message);
    update_from_key(keys, message, details);
    // Only presses are kept, since TranslateMessage posts nothing for releases; it reads just the
    // four message fields and the text, so the toggles stay empty.
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        keys.last_press = { message.hwnd, message.message, message.wParam, message.lParam, {},
            details ? std::move(details->text) : std::string() };
    }
    return true;
}

// True with result set for each message handled here; false leaves the message to the caller.
bool default_input_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_NCHITTEST:
        result = hit_test(window, lParam);
        return true;
    case WM_SETCURSOR:
        result = set_cursor_default(window, wParam, lParam);
        return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    // Children pass these up to the parent; any other window answers 0.
    case WM_CONTEXTMENU:
        result = 0;
        if (HWND parent = parent_of_child(window))
            result = SendMessageA(parent, message, wParam, lParam);
        return true;
    case WM_MOUSEACTIVATE:
        result = 0;
        if (HWND parent = parent_of_child(window))
            result = SendMessageA(parent, message, wParam, lParam);
        // 0 is no MA_ value, so without a parent's answer the window activates.
        if (result == 0)
            result = MA_ACTIVATE;
        return true;
    case WM_SYSTIMER:
        result = 0;
        // wParam is the timer identifier blink_caret uses.
        blink_caret(window, UINT_PTR(wParam));
        return true;
    case WM_NCRBUTTONUP:
        // A right click on the frame asks for a context menu too, already in screen coordinates.
        result = 0;
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
        return true;
    case WM_RBUTTONUP:
        result = 0;
        // WM_RBUTTONUP carries client coordinates, while WM_CONTEXTMENU takes screen ones.
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
            screen_lparam(message_point_on_screen(window, lParam)));
        return true;
    case WM_SYSKEYDOWN:
        result = 0;
        // Bit 29 of lParam is set while Alt is held, so Alt+F4 closes the window's top-level, and
        // counts as handled even without one.
        if (wParam == VK_F4 && (DWORD(lParam) & (1u << 29)) != 0) {
            if (HWND top = top_level_of(window))
                SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        // Any other system key press is handled only when it asks for a context menu.
        return context_menu_from_keyboard(window, message, wParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        result = 0;
        return context_menu_from_keyboard(window, message, wParam);
    default:
        return false;
    }
}

void forget_input_window(HWND window)
{
    // The queued input of a window that goes is dropped unread, but its keys and buttons moved:
    // a release the thread never reads would leave its key down for every window after it.
    std::vector<MSG> unread;
    if (std::shared_ptr<ThreadQueue> queue = queue_of_thread(GetCurrentThreadId())) {
        // The messages are copied out under the lock so note_unread_input runs after it is
        // released.
        auto lock = lock_user();
        std::copy_if(queue->input.begin(), queue->input.end(), std::back_inserter(unread),
            [window](const MSG& message) { return message.hwnd == window; });
    }
    for (const MSG& message : unread)
        note_unread_input(message);
    forget_caret_window(window);
    forget_double_click_window(window);
    {
        PendingDetails& pending = pending_details();
        std::scoped_lock lock(pending.mutex);
        // Details for this window's key messages could never be taken once it is gone.
        std::erase_if(pending.entries, [window](const KeyDetails& entry) { return entry.hwnd == window; });
    }
    // Only the calling thread's last press is cleared.
    if (t_keys.last_press.hwnd == window)
        t_keys.last_press = {};
}

// Applied without details, so lock toggles keep the thread's values and only a first press flips
// them.
void note_unread_input(const MSG& message)
{
    if (is_key_message(message.message))
        update_from_key(thread_keys(), message, std::nullopt);
    else
        update_from_mouse(thread_keys(), message);
}

} // namespace platform::user

using namespace platform;

// Out-of-range keys read 0. The down bit widens to 0xFF80 so the SHORT is negative; e.g. a down,
// toggled Caps Lock (0x81) gives 0xFF81.
SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    const BYTE state = user::thread_keys().state[nVirtKey];
    return SHORT(((state & user::k_down) ? 0xFF80 : 0) | (state & user::k_toggled));
}

SHORT GetAsyncKeyState(int vKey)
{
    // Only Shift, Control, Alt and the three buttons are known, each side reading the same host
    // flag as the generic key; every other key reads up.
    const host::InputState now = user::window_host().input_state();
    bool down = false;
    switch (vKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: down = now.shift; break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: down = now.control; break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: down = now.alt; break;
    case VK_LBUTTON: down = now.left_button; break;
    case VK_RBUTTON: down = now.right_button; break;
    case VK_MBUTTON: down = now.middle_button; break;
    default: break;
    }
    return down ? SHORT(0x8000) : SHORT(0);
}

// FALSE for null or non-key messages, TRUE for any key message; a release posts nothing.
BOOL TranslateMessage(const MSG* lpMsg)
{
    if (lpMsg == nullptr || !user::is_key_message(lpMsg->message))
        return FALSE;
    if (lpMsg->message == WM_KEYUP || lpMsg->message == WM_SYSKEYUP)
        return TRUE;

    // The typed text is used only when lpMsg is the press this thread retrieved last; any other
    // key press gets just the fixed keys below.
    const user::KeyDetails& press = user::t_keys.last_press;
    const bool retrieved = press.hwnd == lpMsg->hwnd && press.message == lpMsg->message &&
                           press.wParam == lpMsg->wParam && press.lParam == lpMsg->lParam;
    const UINT char_message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    std::string chars;
    const WPARAM vk = lpMsg->wParam;
    // Control counts only without Alt, so Ctrl+Alt falls through to the typed text.
    const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    // Ctrl turns Enter into a line feed and Backspace into DEL, which edits read as a line break
    // and as deleting the previous word.
    if (vk == VK_RETURN)
        chars = control ? "\n" : "\r";
    else if (vk == VK_BACK)
        chars = control ? "\x7F" : "\b";
    else if (vk == VK_TAB)
        chars = "\t";
    else if (vk == VK_ESCAPE)
        chars = "\x1B";
    else if (control && vk >= 'A' && vk <= 'Z')
        chars.push_back(char(vk - 'A' + 1));
    else if (retrieved)
        chars = press.text;
    // Each byte goes out as its own message with the key's lParam, so multibyte ANSI text arrives
    // a byte at a time.
    for (char c : chars)
        PostMessageA(lpMsg->hwnd, char_message, WPARAM(BYTE(c)), lpMsg->lParam);
    return TRUE;
}

BOOL MessageBeep(UINT)
{
    user::window_host().beep();
    return TRUE;
}
