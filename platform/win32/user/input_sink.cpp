#include "platform/win32/user/input_sink.h"

#include <cstdlib>
#include <string>

#include "platform/win32/base/clock.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/user/cursor_display.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/input_hooks.h"
#include "platform/win32/user/input_state.h"
#include "platform/win32/user/key_map.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"

namespace platform::user {

namespace {

constexpr std::uint32_t k_iso_level3_shift = 0xFE03;

/// The last press that could start a double click.
struct LastPress {
    HWND hwnd = nullptr;
    host::MouseButton button = host::MouseButton::None;
    bool non_client = false;
    DWORD time = 0;
    POINT screen{};
};

LPARAM point_lparam(POINT point) { return MAKELPARAM(WORD(SHORT(point.x)), WORD(SHORT(point.y))); }

WPARAM mouse_keys(const host::InputState& state)
{
    WPARAM keys = 0;
    if (state.left_button)
        keys |= MK_LBUTTON;
    if (state.right_button)
        keys |= MK_RBUTTON;
    if (state.middle_button)
        keys |= MK_MBUTTON;
    if (state.shift)
        keys |= MK_SHIFT;
    if (state.control)
        keys |= MK_CONTROL;
    return keys;
}

/// The buttons after the event: the host reports them as they were before it.
host::InputState state_after(const host::MouseEvent& event)
{
    host::InputState state = event.state;
    const bool down = event.action == host::MouseAction::Press;
    if (event.action == host::MouseAction::Move)
        return state;
    switch (event.button) {
    case host::MouseButton::Left: state.left_button = down; break;
    case host::MouseButton::Right: state.right_button = down; break;
    case host::MouseButton::Middle: state.middle_button = down; break;
    case host::MouseButton::None: break;
    }
    return state;
}

/// WM_MOUSEMOVE, WM_LBUTTONDOWN... for the action; `kind` 0 move, 1 down, 2 up, 3 double click.
UINT client_message(host::MouseButton button, int kind)
{
    if (kind == 0)
        return WM_MOUSEMOVE;
    switch (button) {
    case host::MouseButton::Right: return WM_RBUTTONDOWN + UINT(kind - 1);
    case host::MouseButton::Middle: return WM_MBUTTONDOWN + UINT(kind - 1);
    default: return WM_LBUTTONDOWN + UINT(kind - 1);
    }
}

/// Keyboard messages carry the pointer's position as their message position.
POINT pointer_position()
{
    const host::Point point = window_host().cursor_position();
    return { point.x, point.y };
}

bool class_has_double_clicks(HWND hwnd) { return (GetClassLongPtrA(hwnd, GCL_STYLE) & CS_DBLCLKS) != 0; }

class InputSink final : public host::EventSink {
public:
    void mouse(host::NativeWindow window, const host::MouseEvent& event) override;
    void scroll(host::NativeWindow window, const host::ScrollEvent& event) override;
    void key(host::NativeWindow window, const host::KeyEvent& event) override;
    void text(host::NativeWindow window, const std::string& utf8) override;
    void configured(host::NativeWindow window, const host::Rect& client) override;
    void state_changed(host::NativeWindow window, host::WindowState state) override;
    void close_requested(host::NativeWindow window) override;
    void focus_changed(host::NativeWindow window, bool focused) override;

    void forget(HWND hwnd)
    {
        if (m_last_press.hwnd == hwnd)
            m_last_press = {};
    }

private:
    /// Press, or double click when this press completes one.
    int press_kind(HWND target, host::MouseButton button, bool non_client, POINT screen, DWORD time);
    /// Keys go to the focus window, or to the active top-level as system keys when nothing has
    /// the focus.
    HWND key_target(bool& system) const;

    LastPress m_last_press;
    /// Keys the host reported down, to tell a repeat from a first press.
    bool m_down[256] = {};
};

int InputSink::press_kind(HWND target, host::MouseButton button, bool non_client, POINT screen, DWORD time)
{
    const LastPress& last = m_last_press;
    // The double-click rectangle is centred on the first press.
    const bool near = std::abs(screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    const bool completes = last.hwnd == target && last.button == button && last.non_client == non_client &&
                           time - last.time <= GetDoubleClickTime() && near &&
                           (non_client || class_has_double_clicks(target));
    if (completes) {
        // A third press starts a new pair.
        m_last_press = {};
        return 3;
    }
    m_last_press = { target, button, non_client, time, screen };
    return 1;
}

void InputSink::mouse(host::NativeWindow window, const host::MouseEvent& event)
{
    pointer_over_native_window(window);
    const POINT screen{ event.screen.x, event.screen.y };
    const DWORD time = GetTickCount();
    const host::InputState after = state_after(event);
    const bool press = event.action == host::MouseAction::Press;
    const int action_kind = event.action == host::MouseAction::Move ? 0 : press ? 1 : 2;

    if (HWND holder = thread_capture()) {
        // The capture holder gets everything in its client coordinates, over any window.
        const POINT origin = client_origin(holder);
        const POINT client{ screen.x - origin.x, screen.y - origin.y };
        const int kind = press ? press_kind(holder, event.button, false, screen, time) : action_kind;
        post_input_message(holder, client_message(event.button, kind), mouse_keys(after), point_lparam(client), screen,
            time);
        return;
    }

    HWND under = window_at_screen_point(screen, false);
    if (under == nullptr)
        return;
    const HWND top = top_level_of(under);
    if (top != nullptr && !IsWindowEnabled(top)) {
        // A modal window owns the disabled one: a click brings it forward.
        if (press) {
            HWND popup = GetLastActivePopup(top);
            if (popup != nullptr && popup != top)
                activate_window(popup, WA_ACTIVE);
            MessageBeep(0);
        }
        return;
    }
    HWND target = window_at_screen_point(screen, true);
    if (target == nullptr)
        return;
    LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, point_lparam(screen));
    while (hit == HTTRANSPARENT) {
        // A transparent window hands the point to the window behind it: a sibling below it (a
        // group box's contents), else its parent.
        HWND parent = GetAncestor(target, GA_PARENT);
        if (parent == nullptr || parent == GetDesktopWindow())
            return;
        target = window_beneath_at_screen_point(target, screen, true);
        if (target == nullptr)
            return;
        hit = SendMessageA(target, WM_NCHITTEST, 0, point_lparam(screen));
    }
    if (hit == HTERROR) {
        if (press)
            MessageBeep(0);
        return;
    }
    const bool non_client = hit != HTCLIENT;
    const int kind = press ? press_kind(target, event.button, non_client, screen, time) : action_kind;
    const UINT message = client_message(event.button, kind);
    if (non_client) {
        post_input_message(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit), point_lparam(screen), screen,
            time);
        return;
    }
    const POINT origin = client_origin(target);
    post_input_message(target, message, mouse_keys(after), point_lparam({ screen.x - origin.x, screen.y - origin.y }),
        screen, time);
}

void InputSink::scroll(host::NativeWindow window, const host::ScrollEvent& event)
{
    pointer_over_native_window(window);
    HWND target = thread_focus();
    if (target == nullptr)
        target = thread_active_window();
    if (target == nullptr)
        return;
    const POINT screen{ event.screen.x, event.screen.y };
    const WPARAM wParam = MAKEWPARAM(WORD(mouse_keys(event.state)), WORD(SHORT(event.delta)));
    post_input_message(target, event.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, point_lparam(screen), screen,
        GetTickCount());
}

HWND InputSink::key_target(bool& system) const
{
    if (HWND focus = thread_focus())
        return focus;
    system = true;
    return thread_active_window();
}

void InputSink::key(host::NativeWindow, const host::KeyEvent& event)
{
    const MappedKey mapped = map_key(event.keysym, event.unshifted_keysym, event.scan_code);
    if (mapped.vk == 0) {
        // A key without a virtual key can still type through its input method.
        if (event.press && !event.text.empty())
            text(0, event.text);
        return;
    }
    const BYTE vk = generic_virtual_key(mapped.vk);
    const bool was_down = m_down[mapped.vk] || (event.press && event.repeat);
    m_down[mapped.vk] = event.press;

    // AltGr chooses characters and is no menu key, as on layouts where it stands for Ctrl+Alt.
    const bool alt_gr = event.keysym == k_iso_level3_shift || event.unshifted_keysym == k_iso_level3_shift;
    const bool alt = event.state.alt || (event.press && vk == VK_MENU && !alt_gr);
    bool system = (alt && !event.state.control) || vk == VK_F10;
    HWND target = key_target(system);
    const UINT message = event.press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    const LPARAM lParam = key_lparam(mapped, event.press, was_down, alt);
    if (target == nullptr) {
        // No window takes the key (the one that had the focus closed on the press), yet the key
        // moved; left down, it would stay down for the next window.
        note_unread_input(MSG { nullptr, message, vk, lParam, GetTickCount(), pointer_position() });
        return;
    }

    std::string typed;
    if (event.press) {
        typed = base::utf8_to_ansi(event.text);
        // Alt with a letter types nothing through the input method, yet menus need the letter.
        if (typed.empty() && message == WM_SYSKEYDOWN) {
            if (char c = latin1_character(event.keysym))
                typed.push_back(c);
        }
    }
    const LockToggles locks{ event.state.caps_lock, event.state.num_lock, event.state.scroll_lock };
    attach_key_details(target, message, vk, lParam, locks, std::move(typed));
    post_input_message(target, message, vk, lParam, pointer_position(), GetTickCount());
}

void InputSink::text(host::NativeWindow, const std::string& utf8)
{
    bool system = false;
    HWND target = key_target(system);
    if (target == nullptr)
        return;
    for (char c : base::utf8_to_ansi(utf8))
        post_input_message(target, WM_CHAR, WPARAM(BYTE(c)), 1, pointer_position(), GetTickCount());
}

void InputSink::configured(host::NativeWindow window, const host::Rect& client)
{
    if (HWND hwnd = window_of_native(window))
        top_level_configured(hwnd, client);
}

void InputSink::state_changed(host::NativeWindow window, host::WindowState state)
{
    if (HWND hwnd = window_of_native(window))
        top_level_state_changed(hwnd, state);
}

void InputSink::close_requested(host::NativeWindow window)
{
    if (HWND hwnd = window_of_native(window))
        top_level_close_requested(hwnd);
}

void InputSink::focus_changed(host::NativeWindow window, bool focused)
{
    if (HWND hwnd = window_of_native(window))
        top_level_focus_changed(hwnd, focused);
}

InputSink& sink()
{
    static InputSink instance;
    return instance;
}

} // namespace

host::EventSink& input_event_sink() { return sink(); }

void forget_double_click_window(HWND hwnd) { sink().forget(hwnd); }

} // namespace platform::user
