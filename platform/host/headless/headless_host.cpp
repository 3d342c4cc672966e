#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <cairo.h>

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

constexpr int wheel_delta = 120;

bool contains(const Rect& rect, Point point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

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
    case MouseButton::None: break;
    }
}

} // namespace

struct HeadlessHost::Record {
    NativeWindow id = 0;
    HeadlessWindow window;
    cairo_surface_t* surface = nullptr; ///< a reference to the last presented surface
};

HeadlessHost::HeadlessHost() = default;

HeadlessHost::~HeadlessHost()
{
    for (Record& record : m_windows) {
        if (record.surface)
            cairo_surface_destroy(record.surface);
    }
}

void HeadlessHost::set_sink(EventSink* sink)
{
    std::scoped_lock lock(m_mutex);
    m_sink = sink;
}

NativeWindow HeadlessHost::create_window(const NativeWindowSpec& spec)
{
    std::scoped_lock lock(m_mutex);
    Record record;
    record.id = m_next_window++;
    record.window.spec = spec;
    record.window.client = spec.client;
    record.window.title = spec.title;
    m_windows.push_back(std::move(record));
    m_stacking.push_back(m_windows.back().id);
    return m_windows.back().id;
}

void HeadlessHost::move_window(NativeWindow window, const Rect& client)
{
    std::scoped_lock lock(m_mutex);
    if (Record* record = find(window))
        record->window.client = client;
}

void HeadlessHost::show_window(NativeWindow window, bool show, bool activate)
{
    std::scoped_lock lock(m_mutex);
    Record* record = find(window);
    if (!record)
        return;
    record->window.visible = show;
    if (show) {
        raise_locked(window);
        if (activate)
            m_active = window;
    } else if (m_active == window) {
        m_active = 0;
    }
}

void HeadlessHost::set_title(NativeWindow window, const std::string& title)
{
    std::scoped_lock lock(m_mutex);
    if (Record* record = find(window))
        record->window.title = title;
}

void HeadlessHost::set_state(NativeWindow window, WindowState state)
{
    std::scoped_lock lock(m_mutex);
    if (Record* record = find(window))
        record->window.state = state;
}

void HeadlessHost::destroy_window(NativeWindow window)
{
    std::scoped_lock lock(m_mutex);
    Record* record = find(window);
    if (!record)
        return;
    record->window.destroyed = true;
    record->window.visible = false;
    if (record->surface) {
        cairo_surface_destroy(record->surface);
        record->surface = nullptr;
    }
    std::erase(m_stacking, window);
    if (m_active == window)
        m_active = 0;
    if (m_grab == window)
        m_grab = 0;
}

void HeadlessHost::present(NativeWindow window, cairo_surface_t* surface, const cairo_region_t*)
{
    std::scoped_lock lock(m_mutex);
    Record* record = find(window);
    if (!record || record->window.destroyed)
        return;
    cairo_surface_reference(surface);
    if (record->surface)
        cairo_surface_destroy(record->surface);
    record->surface = surface;
    ++record->window.presents;
}

void HeadlessHost::set_cursor(NativeWindow, CursorShape shape, const CursorImage*)
{
    std::scoped_lock lock(m_mutex);
    m_cursor_shape = shape;
}

void HeadlessHost::beep()
{
    std::scoped_lock lock(m_mutex);
    ++m_beeps;
}

WaitResult HeadlessHost::wait_events(std::optional<std::uint32_t> timeout_ms, const char* loop_name)
{
    std::unique_lock lock(m_mutex);
    if (!m_woken && !step_ready_locked()) {
        // On the virtual clock a timed wait never waits: the caller moves the clock to its
        // deadline.
        if (timeout_ms)
            return WaitResult::Timeout;
        // Only another thread can still end this wait.
        const auto deadline = std::chrono::steady_clock::now() + m_stall_limit;
        if (!m_wake_condition.wait_until(lock, deadline, [&] { return m_woken || step_ready_locked(); })) {
            std::string script = "the script is exhausted";
            if (!m_steps.empty())
                script = "the script's next step (" + m_steps.front().description + ") waits for a dialog to open";
            fail_run(std::string("the loop \"") + (loop_name ? loop_name : "?") + "\" waits for ever: " + script
                + ", no timer is due and no thread woke it within " + std::to_string(m_stall_limit.count()) + " ms"
                + (m_dialogs.empty() ? std::string() : "; " + open_dialog_text_locked()));
        }
    }
    // Work another thread posted goes first; the script continues once the queue is empty again.
    if (m_woken) {
        m_woken = false;
        return WaitResult::Event;
    }
    run_next_step(lock);
    return WaitResult::Event;
}

void HeadlessHost::wake()
{
    {
        std::scoped_lock lock(m_mutex);
        m_woken = true;
    }
    m_wake_condition.notify_all();
}

std::vector<Monitor> HeadlessHost::monitors()
{
    Monitor monitor;
    monitor.bounds = { 0, 0, screen_width, screen_height };
    monitor.work_area = { 0, 0, screen_width, screen_height - taskbar_height };
    monitor.primary = true;
    return { monitor };
}

InputState HeadlessHost::input_state()
{
    std::scoped_lock lock(m_mutex);
    return m_input;
}

Point HeadlessHost::cursor_position()
{
    std::scoped_lock lock(m_mutex);
    return m_cursor;
}

void HeadlessHost::set_cursor_position(Point screen)
{
    std::scoped_lock lock(m_mutex);
    m_cursor = screen;
}

void HeadlessHost::start_file_dialog(NativeWindow owner, const FileDialogRequest& request,
    std::function<void(const FileDialogResult&)> done)
{
    std::scoped_lock lock(m_mutex);
    m_file_dialogs.push_back({ owner, request, {}, std::nullopt });
    m_dialogs.push_back({ DialogKind::File, m_file_dialogs.size() - 1, {}, std::move(done) });
}

void HeadlessHost::start_message_box(NativeWindow owner, const MessageBoxRequest& request,
    std::function<void(MessageBoxResult)> done)
{
    std::scoped_lock lock(m_mutex);
    m_message_boxes.push_back({ owner, request, std::nullopt });
    m_dialogs.push_back({ DialogKind::MessageBox, m_message_boxes.size() - 1, std::move(done), {} });
}

void HeadlessHost::fail_run(const std::string& message)
{
    std::fprintf(stderr, "headless host: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// ---- script ---------------------------------------------------------------------------------

bool HeadlessHost::step_ready_locked() const
{
    return !m_steps.empty() && (!m_steps.front().answers_dialog || !m_dialogs.empty());
}

void HeadlessHost::add_step(std::string description, std::function<void()> run, bool answers_dialog)
{
    {
        std::scoped_lock lock(m_mutex);
        Step step { std::move(description), std::move(run), answers_dialog };
        if (m_stepping_thread == std::this_thread::get_id())
            m_steps.insert(m_steps.begin() + std::ptrdiff_t(m_inserted++), std::move(step));
        else
            m_steps.push_back(std::move(step));
    }
    m_wake_condition.notify_all();
}

void HeadlessHost::run_next_step(std::unique_lock<std::mutex>& lock)
{
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // Steps scripted while this one runs come next, in the order they were scripted. A step can
    // run a nested loop that takes steps an outer step inserted; those are used up then.
    const std::thread::id outer_thread = m_stepping_thread;
    const std::size_t outer_inserted = m_inserted > 0 ? m_inserted - 1 : 0;
    m_stepping_thread = std::this_thread::get_id();
    m_inserted = 0;
    lock.unlock();
    step.run();
    lock.lock();
    m_stepping_thread = outer_thread;
    m_inserted = std::min(outer_inserted, m_steps.size());
}

void HeadlessHost::move_mouse(Point screen)
{
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, false); });
}

void HeadlessHost::click(Point screen, MouseButton button, Modifiers modifiers)
{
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
    for (int i = 0; i < 2; ++i) {
        add_step("button press", [this, screen, button] { deliver_mouse(MouseAction::Press, button, screen, false); });
        add_step("button release", [this, screen, button] { deliver_mouse(MouseAction::Release, button, screen, false); });
    }
    release_modifiers(modifiers);
}

void HeadlessHost::press_button(Point screen, MouseButton button)
{
    add_step("mouse move", [this, screen] { deliver_mouse(MouseAction::Move, MouseButton::None, screen, true); });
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
            ScrollEvent event { screen, delta, horizontal, m_input };
            m_cursor = screen;
            const NativeWindow target = m_grab ? m_grab : window_at_locked(screen);
            EventSink* sink = m_sink;
            lock.unlock();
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
    if (only_if_elsewhere && m_cursor.x == screen.x && m_cursor.y == screen.y)
        return;
    const MouseEvent event { action, button, screen, m_input };
    m_cursor = screen;
    // While a button is down the window that got the press keeps the pointer, wherever it goes.
    const NativeWindow target = m_grab ? m_grab : window_at_locked(screen);
    if (action == MouseAction::Press) {
        set_button(m_input, button, true);
        if (!m_grab)
            m_grab = target;
    } else if (action == MouseAction::Release) {
        set_button(m_input, button, false);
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
    event.keysym = m_input.shift != m_input.caps_lock ? shifted(keysym) : keysym;
    event.state = m_input;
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
    case keysym_caps_lock: m_input.caps_lock ^= press; break;
    case keysym_num_lock: m_input.num_lock ^= press; break;
    case keysym_scroll_lock: m_input.scroll_lock ^= press; break;
    default: break;
    }
    const NativeWindow target = m_active;
    EventSink* sink = m_sink;
    lock.unlock();
    if (sink)
        sink->key(target, event);
}

void HeadlessHost::press_modifiers(Modifiers modifiers)
{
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
    if (!path.empty() && path.front() != '/' && !request.initial_folder.empty())
        result.path = (std::filesystem::path(request.initial_folder) / path).lexically_normal().string();
    result.filter_index = filter_index.value_or(request.filter_index);
    const auto check = request.check;
    lock.unlock();
    // The check may run layer code; no lock is held meanwhile.
    const std::optional<std::string> refusal = check ? check(result.path) : std::nullopt;
    lock.lock();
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
    FileDialogResult result;
    result.filter_index = m_file_dialogs[dialog.record].request.filter_index;
    m_file_dialogs[dialog.record].result = result;
    lock.unlock();
    dialog.file_done(result);
}

// ---- what happened --------------------------------------------------------------------------

HeadlessHost::Record* HeadlessHost::find(NativeWindow window)
{
    // Ids are handed out in increasing order, so the records are sorted by id.
    auto it = std::lower_bound(m_windows.begin(), m_windows.end(), window,
        [](const Record& record, NativeWindow id) { return record.id < id; });
    return it != m_windows.end() && it->id == window ? &*it : nullptr;
}

const HeadlessHost::Record* HeadlessHost::find(NativeWindow window) const
{
    return const_cast<HeadlessHost*>(this)->find(window);
}

std::optional<HeadlessWindow> HeadlessHost::window(NativeWindow window) const
{
    std::scoped_lock lock(m_mutex);
    if (const Record* record = find(window))
        return record->window;
    return std::nullopt;
}

NativeWindow HeadlessHost::window_at(Point screen) const
{
    std::scoped_lock lock(m_mutex);
    return window_at_locked(screen);
}

NativeWindow HeadlessHost::window_at_locked(Point screen) const
{
    // Topmost windows stay above the others, whatever the stacking order says.
    for (bool topmost : { true, false }) {
        for (auto it = m_stacking.rbegin(); it != m_stacking.rend(); ++it) {
            const Record* record = find(*it);
            if (record->window.visible && record->window.spec.topmost == topmost
                && contains(record->window.client, screen))
                return *it;
        }
    }
    return 0;
}

void HeadlessHost::raise_locked(NativeWindow window)
{
    std::erase(m_stacking, window);
    m_stacking.push_back(window);
}

std::string HeadlessHost::open_dialog_text_locked() const
{
    if (m_dialogs.empty())
        return "no dialog is open";
    const PendingDialog& dialog = m_dialogs.back();
    if (dialog.kind == DialogKind::MessageBox)
        return "a message box waits for an answer: \"" + m_message_boxes[dialog.record].request.text + "\"";
    return "a file dialog waits for an answer: \"" + m_file_dialogs[dialog.record].request.title + "\"";
}

CursorShape HeadlessHost::cursor_shape() const
{
    std::scoped_lock lock(m_mutex);
    return m_cursor_shape;
}

int HeadlessHost::beeps() const
{
    std::scoped_lock lock(m_mutex);
    return m_beeps;
}

std::vector<MessageBoxRecord> HeadlessHost::message_boxes() const
{
    std::scoped_lock lock(m_mutex);
    return m_message_boxes;
}

std::vector<FileDialogRecord> HeadlessHost::file_dialogs() const
{
    std::scoped_lock lock(m_mutex);
    return m_file_dialogs;
}

cairo_surface_t* HeadlessHost::surface_copy(NativeWindow window, int& width, int& height) const
{
    std::unique_lock lock(m_mutex);
    const Record* record = find(window);
    if (!record || !record->surface)
        return nullptr;
    width = record->window.client.right - record->window.client.left;
    height = record->window.client.bottom - record->window.client.top;
    cairo_surface_t* source = cairo_surface_reference(record->surface);
    lock.unlock();
    // What the desktop would show: the client area's pixels, opaque, whatever the surface holds
    // beyond it.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 0), std::max(height, 0));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    cairo_surface_flush(copy);
    return copy;
}

std::optional<std::uint32_t> HeadlessHost::pixel(NativeWindow window, Point client) const
{
    int width = 0;
    int height = 0;
    cairo_surface_t* copy = surface_copy(window, width, height);
    if (!copy)
        return std::nullopt;
    std::optional<std::uint32_t> result;
    if (client.x >= 0 && client.y >= 0 && client.x < width && client.y < height) {
        const unsigned char* row = cairo_image_surface_get_data(copy) + std::ptrdiff_t(client.y) * cairo_image_surface_get_stride(copy);
        result = reinterpret_cast<const std::uint32_t*>(row)[client.x] & 0xFFFFFFu;
    }
    cairo_surface_destroy(copy);
    return result;
}

bool HeadlessHost::write_png(NativeWindow window, const std::string& path) const
{
    int width = 0;
    int height = 0;
    cairo_surface_t* copy = surface_copy(window, width, height);
    if (!copy)
        return false;
    const bool written = width > 0 && height > 0 && cairo_surface_write_to_png(copy, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(copy);
    return written;
}

} // namespace platform::host
