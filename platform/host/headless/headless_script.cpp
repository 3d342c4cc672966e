/*
 * Drives the headless host from a script: each input call (mouse, wheel, key, text, dialog answer,
 * close, focus) queues one or more steps in m_steps, and run_next_step pops and runs them one at a
 * time. A step that calls add_step while it runs puts its new steps ahead of the older script, in
 * the order they were added. Mouse and key delivery update the shared cursor, pointer grab and
 * InputState under m_mutex, then call the EventSink with the lock released. Steps flagged as
 * answering a dialog wait until m_dialogs holds an open dialog, and the _now handlers pop that
 * dialog and call its callback.
 */
#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace platform::host {

namespace {

// X keysyms of the keys the script holds or toggles.
constexpr std::uint32_t keysym_shift_l = 0xffe1;
constexpr std::uint32_t keysym_shift_r = 0xffe2;
constexpr std::uint32_t keysym_control_l = 0xffe3;
constexpr std::uint32_t keysym_control_r = 0xffe4;
constexpr std::uint32_t keysym_caps_lock = 0xffe5;
constexpr std::uint32_t keysym_alt_l = 0xffe9;
constexpr std::uint32_t keysym_alt_r = 0xffea;
constexpr std::uint32_t keysym_num_lock = 0xff7f;
constexpr std::uint32_t keysym_scroll_lock = 0xff14;
// Keysyms above this carry a Unicode code point in their low bits.
constexpr std::uint32_t keysym_unicode_base = 0x1000000;

// Each wheel notch sends one ScrollEvent carrying this amount, signed like the notch count.
constexpr int wheel_delta = 120;

// Encodes by range into one to four bytes, e.g. U+00E9 is below 0x800, so it gives 0xC3 then 0xA9.
std::string utf8_of(std::uint32_t code_point)
{
    std::string out;
    if (code_point < 0x80) {
        out += char(code_point);
    } else if (code_point < 0x800) {
        out += char(0xC0 | (code_point >> 6));
        out += char(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += char(0xE0 | (code_point >> 12));
        out += char(0x80 | ((code_point >> 6) & 0x3F));
        out += char(0x80 | (code_point & 0x3F));
    } else {
        out += char(0xF0 | (code_point >> 18));
        out += char(0x80 | ((code_point >> 12) & 0x3F));
        out += char(0x80 | ((code_point >> 6) & 0x3F));
        out += char(0x80 | (code_point & 0x3F));
    }
    return out;
}

/// The character a keysym types: Latin-1 keysyms are their own code points, others carry one
/// above the Unicode base; function and modifier keys type nothing.
std::optional<std::uint32_t> character_of(std::uint32_t keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return keysym;
    // E.g. keysym 0x1000394 types U+0394.
    if (keysym > keysym_unicode_base && keysym <= keysym_unicode_base + 0x10ffff)
        return keysym - keysym_unicode_base;
    return std::nullopt;
}

/// Letters change case with the shift level; other keys keep their keysym, since the headless
/// keyboard has no layout that would say what a shifted digit types.
std::uint32_t shifted(std::uint32_t keysym)
{
    if (keysym >= 'a' && keysym <= 'z')
        return keysym - 'a' + 'A';
    // Latin-1 small letters 0xE0 to 0xFE lie 0x20 above their capitals, e.g. 0xE9 becomes 0xC9;
    // 0xF7 is not a letter, so it keeps its value.
    if (keysym >= 0xe0 && keysym <= 0xfe && keysym != 0xf7)
        return keysym - 0x20;
    return keysym;
}

void set_button(InputState& state, MouseButton button, bool down)
{
    switch (button) {
    case MouseButton::Left: state.left_button = down; break;
    case MouseButton::Right: state.right_button = down; break;
    case MouseButton::Middle: state.middle_button = down; break;
    // None leaves every button as it was.
    case MouseButton::None: break;
    }
}

} // namespace

// ---- script ---------------------------------------------------------------------------------

bool HeadlessHost::step_ready_locked() const
{
    // A dialog-answering step stays at the front until a dialog is open, and every step behind it
    // waits with it.
    return !m_steps.empty() && (!m_steps.front().answers_dialog || !m_dialogs.empty());
}

void HeadlessHost::add_step(std::string description, std::function<void()> run, bool answers_dialog)
{
    {
        std::scoped_lock lock(m_mutex);
        Step step { std::move(description), std::move(run), answers_dialog };
        // On the thread running a step, the new step goes right after the ones that step already
        // inserted: a step adding A and then B puts them at 0 and 1, ahead of the older script.
        // Other threads append.
        if (m_stepping_thread == std::this_thread::get_id())
            m_steps.insert(m_steps.begin() + std::ptrdiff_t(m_inserted++), std::move(step));
        else
            m_steps.push_back(std::move(step));
    }
    // Notified after unlocking, so the woken waiter can take the lock at once.
    m_wake_condition.notify_all();
}

void HeadlessHost::run_next_step(std::unique_lock<std::mutex>& lock)
{
    // Called with m_mutex held through lock; on return it is held again.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // Steps scripted while this one runs come next, in the order they were scripted. A step can
    // run a nested loop that takes steps an outer step inserted; those are used up then.
    const std::thread::id outer_thread = m_stepping_thread;
    // One less because popping the front shifted the outer step's inserted steps up by one: an
    // outer step that inserted 3 resumes at index 2 once the first of them has run here.
    const std::size_t outer_inserted = m_inserted > 0 ? m_inserted - 1 : 0;
    m_stepping_thread = std::this_thread::get_id();
    m_inserted = 0;
    // Unlocked while the step runs, since the step calls add_step and the delivery methods, which
    // lock m_mutex themselves.
    lock.unlock();
    step.run();
    lock.lock();
    m_stepping_thread = outer_thread;
    // Clamped because a nested run may have used up or cleared the steps the outer step inserted.
    m_inserted = std::min(outer_inserted, m_steps.size());
}

void HeadlessHost::move_mouse(Point screen)
{
    // This move is always delivered; the other mouse calls pass true so they skip a move to the
    // point where the cursor already is.
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, false); });
}

void HeadlessHost::click(Point screen, MouseButton button, Modifiers modifiers)
{
    // Modifier presses are queued before the mouse steps and releases after them, so the press and
    // release events carry the modifiers in their input state.
    press_modifiers(modifiers);
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, true); });
    add_step("button press", [this, screen, button] { deliver_mouse(MouseAction::Press, button, screen, false); });
    add_step("button release", [this, screen, button] { deliver_mouse(MouseAction::Release, button, screen, false); });
    release_modifiers(modifiers);
}

void HeadlessHost::double_click(Point screen, MouseButton button, Modifiers modifiers)
{
    press_modifiers(modifiers);
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, true); });
    // One move, then two press and release pairs at the same point.
    for (int i = 0; i < 2; ++i) {
        add_step("button press", [this, screen, button] { deliver_mouse(MouseAction::Press, button, screen, false); });
        add_step("button release", [this, screen, button] { deliver_mouse(MouseAction::Release, button, screen, false); });
    }
    release_modifiers(modifiers);
}

void HeadlessHost::press_button(Point screen, MouseButton button)
{
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, true); });
    // The button stays down, so the grab holds until release_button.
    add_step("button press", [this, screen, button] { deliver_mouse(MouseAction::Press, button, screen, false); });
}

void HeadlessHost::release_button(Point screen, MouseButton button)
{
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, true); });
    add_step("button release", [this, screen, button] { deliver_mouse(MouseAction::Release, button, screen, false); });
}

void HeadlessHost::wheel(Point screen, int notches, bool horizontal)
{
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, true); });
    const int delta = notches < 0 ? -wheel_delta : wheel_delta;
    for (int i = 0; i < std::abs(notches); ++i) {
        add_step("wheel notch", [this, screen, delta, horizontal] {
            std::unique_lock lock(m_mutex);
            // The event takes the input state as it stands; the grabbing window gets it, otherwise
            // the window under the point.
            ScrollEvent event { screen, delta, horizontal, m_input };
            m_cursor = screen;
            const NativeWindow target = m_grab ? m_grab : window_at_locked(screen);
            EventSink* sink = m_sink;
            lock.unlock();
            // With no grab and no window under the point, the notch reaches no window.
            if (sink && target)
                sink->scroll(target, event);
        });
    }
}

void HeadlessHost::key(std::uint32_t keysym, Modifiers modifiers)
{
    press_modifiers(modifiers);
    add_step("key press", [this, keysym] { deliver_key(true, keysym); });
    add_step("key release", [this, keysym] { deliver_key(false, keysym); });
    release_modifiers(modifiers);
}

void HeadlessHost::type_text(const std::string& utf8)
{
    add_step("typed text", [this, utf8] {
        std::unique_lock lock(m_mutex);
        // Text goes to the active window wherever the pointer is.
        const NativeWindow target = m_active;
        EventSink* sink = m_sink;
        lock.unlock();
        if (sink)
            sink->text(target, utf8);
    });
}

void HeadlessHost::answer_message_box(MessageBoxResult result)
{
    add_step("message box answer", [this, result] { answer_message_box_now(result); }, true);
}

void HeadlessHost::answer_file_dialog(const std::string& path, std::optional<int> filter_index)
{
    add_step("file dialog answer " + path, [this, path, filter_index] { answer_file_dialog_now(path, filter_index); },
        true);
}

void HeadlessHost::cancel_file_dialog()
{
    add_step("file dialog cancel", [this] { cancel_file_dialog_now(); }, true);
}

void HeadlessHost::request_close(NativeWindow window)
{
    add_step("close request", [this, window] {
        std::unique_lock lock(m_mutex);
        EventSink* sink = m_sink;
        lock.unlock();
        if (sink)
            sink->close_requested(window);
    });
}

void HeadlessHost::change_focus(NativeWindow window, bool focused)
{
    add_step("focus change", [this, window, focused] {
        std::unique_lock lock(m_mutex);
        EventSink* sink = m_sink;
        lock.unlock();
        if (sink)
            sink->focus_changed(window, focused);
    });
}

void HeadlessHost::then(std::function<void()> action)
{
    // An arbitrary action runs in script order and doesn't wait for a dialog.
    add_step("scripted action", std::move(action));
}

std::size_t HeadlessHost::pending_steps() const
{
    std::scoped_lock lock(m_mutex);
    return m_steps.size();
}

void HeadlessHost::clear_script()
{
    std::scoped_lock lock(m_mutex);
    m_steps.clear();
}

void HeadlessHost::set_stall_limit(std::chrono::milliseconds limit)
{
    std::scoped_lock lock(m_mutex);
    m_stall_limit = limit;
}

void HeadlessHost::deliver_mouse(MouseAction action, MouseButton button, Point screen, bool only_if_elsewhere)
{
    std::unique_lock lock(m_mutex);
    // A move to the point where the cursor already is sends nothing.
    if (only_if_elsewhere && m_cursor.x == screen.x && m_cursor.y == screen.y)
        return;
    // The event carries the state before this press or release, so a press's state does not yet
    // show its own button.
    const MouseEvent event { action, button, screen, m_input };
    m_cursor = screen;
    // While a button is down the window that got the press keeps the pointer, wherever it goes.
    const NativeWindow target = m_grab ? m_grab : window_at_locked(screen);
    if (action == MouseAction::Press) {
        set_button(m_input, button, true);
        // Only the first press sets the grab; presses of further buttons keep it.
        if (!m_grab)
            m_grab = target;
    } else if (action == MouseAction::Release) {
        set_button(m_input, button, false);
        // The grab ends only once all three buttons are up.
        if (!m_input.left_button && !m_input.right_button && !m_input.middle_button)
            m_grab = 0;
    }
    EventSink* sink = m_sink;
    lock.unlock();
    if (sink && target)
        sink->mouse(target, event);
}

void HeadlessHost::deliver_key(bool press, std::uint32_t keysym)
{
    std::unique_lock lock(m_mutex);
    KeyEvent event;
    event.press = press;
    event.unshifted_keysym = keysym;
    // Shift and Caps Lock cancel out: the shifted keysym is used when exactly one is on, so 'a'
    // with both on stays 'a'.
    event.keysym = m_input.shift != m_input.caps_lock ? shifted(keysym) : keysym;
    event.state = m_input;
    // Text comes only from presses without Control or Alt, and from the shifted keysym, so Shift
    // with 'a' types "A".
    if (press && !m_input.control && !m_input.alt) {
        if (auto character = character_of(event.keysym))
            event.text = utf8_of(*character);
    }
    switch (keysym) {
    case keysym_shift_l:
    case keysym_shift_r: m_input.shift = press; break;
    case keysym_control_l:
    case keysym_control_r: m_input.control = press; break;
    case keysym_alt_l:
    case keysym_alt_r: m_input.alt = press; break;
    // Lock keys toggle on press; a release XORs with false and changes nothing.
    case keysym_caps_lock: m_input.caps_lock ^= press; break;
    case keysym_num_lock: m_input.num_lock ^= press; break;
    case keysym_scroll_lock: m_input.scroll_lock ^= press; break;
    default: break;
    }
    // Keys go to the active window, not to the window under the pointer.
    const NativeWindow target = m_active;
    EventSink* sink = m_sink;
    lock.unlock();
    if (sink)
        sink->key(target, event);
}

void HeadlessHost::press_modifiers(Modifiers modifiers)
{
    // Pressed as Control, Shift, Alt and released in reverse order, so the keys nest.
    if (modifiers.control)
        add_step("key press", [this] { deliver_key(true, keysym_control_l); });
    if (modifiers.shift)
        add_step("key press", [this] { deliver_key(true, keysym_shift_l); });
    if (modifiers.alt)
        add_step("key press", [this] { deliver_key(true, keysym_alt_l); });
}

void HeadlessHost::release_modifiers(Modifiers modifiers)
{
    if (modifiers.alt)
        add_step("key release", [this] { deliver_key(false, keysym_alt_l); });
    if (modifiers.shift)
        add_step("key release", [this] { deliver_key(false, keysym_shift_l); });
    if (modifiers.control)
        add_step("key release", [this] { deliver_key(false, keysym_control_l); });
}

void HeadlessHost::answer_message_box_now(MessageBoxResult result)
{
    std::unique_lock lock(m_mutex);
    if (m_dialogs.empty() || m_dialogs.back().kind != DialogKind::MessageBox)
        fail_run("the script answers a message box, but " + open_dialog_text_locked());
    PendingDialog dialog = std::move(m_dialogs.back());
    m_dialogs.pop_back();
    // The answer is stored in the record before the callback, so readers of the records see it
    // while the callback runs.
    m_message_boxes[dialog.record].answer = result;
    lock.unlock();
    dialog.message_box_done(result);
}

void HeadlessHost::answer_file_dialog_now(const std::string& path, std::optional<int> filter_index)
{
    std::unique_lock lock(m_mutex);
    if (m_dialogs.empty() || m_dialogs.back().kind != DialogKind::File)
        fail_run("the script answers a file dialog with \"" + path + "\", but "
            + open_dialog_text_locked());
    const std::size_t index = m_dialogs.back().record;
    const FileDialogRequest& request = m_file_dialogs[index].request;
    FileDialogResult result;
    result.ok = true;
    result.path = path;
    // A relative path is taken from the initial folder: folder /tmp/a with "../b.txt" gives
    // /tmp/b.txt.
    if (!path.empty() && path.front() != '/' && !request.initial_folder.empty())
        result.path = (std::filesystem::path(request.initial_folder) / path).lexically_normal().string();
    // Without a scripted filter index, the request's own index comes back.
    result.filter_index = filter_index.value_or(request.filter_index);
    // The check is copied so it can be called after the lock is released.
    const auto check = request.check;
    lock.unlock();
    // The check may run layer code; no lock is held meanwhile.
    const std::optional<std::string> refusal = check ? check(result.path) : std::nullopt;
    lock.lock();
    // A refused path leaves the dialog open and its callback uncalled; the refusal text is kept in
    // the record.
    if (refusal) {
        m_file_dialogs[index].refusals.push_back(*refusal);
        return;
    }
    PendingDialog dialog = std::move(m_dialogs.back());
    m_dialogs.pop_back();
    m_file_dialogs[index].result = result;
    lock.unlock();
    dialog.file_done(result);
}

void HeadlessHost::cancel_file_dialog_now()
{
    std::unique_lock lock(m_mutex);
    if (m_dialogs.empty() || m_dialogs.back().kind != DialogKind::File)
        fail_run("the script cancels a file dialog, but " + open_dialog_text_locked());
    PendingDialog dialog = std::move(m_dialogs.back());
    m_dialogs.pop_back();
    // A cancel keeps the result's default fields and only echoes the request's filter index.
    FileDialogResult result;
    result.filter_index = m_file_dialogs[dialog.record].request.filter_index;
    m_file_dialogs[dialog.record].result = result;
    lock.unlock();
    dialog.file_done(result);
}

} // namespace platform::host
