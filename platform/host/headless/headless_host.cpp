/*
 * Implements the headless host. Windows are Records kept in a vector sorted by id, with a separate
 * stacking list running bottom to top. Public methods take m_mutex, and the *_locked helpers
 * expect it to be held. wait_events returns at once when another thread woke it or a script step
 * is ready, runs at most one step per call, and aborts the run rather than block forever.
 * Presented surfaces are kept by reference, so surface_copy can render a window's client area into
 * an opaque image for pixel reads and PNG files.
 */
#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <cairo.h>

namespace platform::host {

namespace {

bool contains(const Rect& rect, Point point)
{
    // Half-open bounds: a rect from 0 to 100 holds x 99 but not x 100.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

// A destroyed window keeps its record and is only flagged, so later lookups still find it.
struct HeadlessHost::Record {
    NativeWindow id = 0;
    HeadlessWindow window;
    cairo_surface_t* surface = nullptr; ///< a reference to the last presented surface
};

HeadlessHost::HeadlessHost() = default;

HeadlessHost::~HeadlessHost()
{
    // Drops the surface references that present took.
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
    // Ids start at 1 and only grow, so push_back keeps m_windows sorted for find's binary search;
    // 0 means no window.
    record.id = m_next_window++;
    record.window.spec = spec;
    record.window.client = spec.client;
    record.window.title = spec.title;
    m_windows.push_back(std::move(record));
    // A new window goes on top of the stacking even while hidden.
    m_stacking.push_back(m_windows.back().id);
    return m_windows.back().id;
}

void HeadlessHost::move_window(NativeWindow window, const Rect& client)
{
    std::scoped_lock lock(m_mutex);
    // The headless host sends no configure for a move the layer asked for.
    if (Record* record = find(window))
        record->window.client = client;
}

void HeadlessHost::show_window(NativeWindow window, bool show, bool activate)
{
    std::scoped_lock lock(m_mutex);
    Record* record = find(window);
    if (!record)
        return;
    const bool was_visible = record->window.visible;
    record->window.visible = show;
    if (show) {
        // A window is raised when it becomes visible or when it is activated; re-showing a visible
        // window without activation leaves its place alone. Hiding the active window leaves no
        // window active.
        if (!was_visible || activate)
            raise_locked(window);
        if (activate)
            m_active = window;
    } else if (m_active == window) {
        m_active = 0;
    }
}

void HeadlessHost::raise_window(NativeWindow window)
{
    std::scoped_lock lock(m_mutex);
    if (find(window))
        raise_locked(window);
}

void HeadlessHost::set_title(NativeWindow window, const std::string& title)
{
    std::scoped_lock lock(m_mutex);
    if (Record* record = find(window))
        record->window.title = title;
}

void HeadlessHost::set_state(NativeWindow window, WindowState state)
{
    // The sink is called after the lock is released, so it can call back into the host without
    // deadlocking on the non-recursive mutex.
    std::optional<Rect> filled;
    EventSink* sink = nullptr;
    {
        std::scoped_lock lock(m_mutex);
        Record* record = find(window);
        if (!record)
            return;
        record->window.state = state;
        // Only without a window manager does the host fill the work area itself: 1920 by 1080
        // minus the 40-pixel taskbar gives 0,0 to 1920,1040.
        if (state == WindowState::Maximized && !m_window_manager_maximizes) {
            filled = Rect { 0, 0, screen_width, screen_height - taskbar_height };
            record->window.client = *filled;
            sink = m_sink;
        }
    }
    if (filled && sink)
        sink->configured(window, *filled);
}

bool HeadlessHost::window_manager_maximizes()
{
    std::scoped_lock lock(m_mutex);
    return m_window_manager_maximizes;
}

void HeadlessHost::set_window_manager_maximizes(bool maximizes)
{
    std::scoped_lock lock(m_mutex);
    m_window_manager_maximizes = maximizes;
}

void HeadlessHost::destroy_window(NativeWindow window)
{
    std::scoped_lock lock(m_mutex);
    Record* record = find(window);
    if (!record)
        return;
    // The surface reference is dropped and the window leaves the stacking, activation and pointer
    // grab, but the record stays.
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
    // The new surface is referenced before the old one is released, so presenting the same surface
    // again cannot free it. The damage region is ignored.
    cairo_surface_reference(surface);
    if (record->surface)
        cairo_surface_destroy(record->surface);
    record->surface = surface;
    ++record->window.presents;
}

void HeadlessHost::set_cursor(NativeWindow, CursorShape shape, const CursorImage*)
{
    std::scoped_lock lock(m_mutex);
    // Only the shape is kept; the window and any custom image are ignored.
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
    // A pending wake or a ready step means no blocking at all.
    if (!m_woken && !step_ready_locked()) {
        // On the virtual clock a timed wait never waits: the caller moves the clock to its
        // deadline.
        if (timeout_ms)
            return WaitResult::Timeout;
        // Only another thread can still end this wait.
        const auto deadline = std::chrono::steady_clock::now() + m_stall_limit;
        // With a predicate, wait_until returns false only when the deadline passed with nothing to
        // do; fail_run then aborts.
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
        // The flag is cleared so the next wait can run a script step.
        m_woken = false;
        return WaitResult::Event;
    }
    // With no wake pending, a step is ready here, and exactly one runs per wait.
    run_next_step(lock);
    return WaitResult::Event;
}

void HeadlessHost::wake()
{
    {
        std::scoped_lock lock(m_mutex);
        m_woken = true;
    }
    // m_woken is set under the lock so the waiter's predicate sees it; the notify comes after
    // unlocking.
    m_wake_condition.notify_all();
}

std::vector<Monitor> HeadlessHost::monitors()
{
    Monitor monitor;
    monitor.bounds = { 0, 0, screen_width, screen_height };
    // The work area leaves out the taskbar at the bottom.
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
    // The pending dialog refers to its record by index into the per-kind vector (size minus one is
    // the record just appended); only the file callback is set.
    m_dialogs.push_back({ DialogKind::File, m_file_dialogs.size() - 1, {}, std::move(done) });
}

void HeadlessHost::start_message_box(NativeWindow owner, const MessageBoxRequest& request,
    std::function<void(MessageBoxResult)> done)
{
    std::scoped_lock lock(m_mutex);
    m_message_boxes.push_back({ owner, request, std::nullopt });
    // Same layout for a message box, with only the message-box callback set.
    m_dialogs.push_back({ DialogKind::MessageBox, m_message_boxes.size() - 1, std::move(done), {} });
}

void HeadlessHost::fail_run(const std::string& message)
{
    std::fprintf(stderr, "headless host: %s\n", message.c_str());
    // Flushed because abort does not flush stdio buffers.
    std::fflush(stderr);
    std::abort();
}

// ---- what happened --------------------------------------------------------------------------

HeadlessHost::Record* HeadlessHost::find(NativeWindow window)
{
    // Ids are handed out in increasing order, so the records are sorted by id.
    auto it = std::lower_bound(m_windows.begin(), m_windows.end(), window,
        [](const Record& record, NativeWindow id) { return record.id < id; });
    // lower_bound gives the first id not below the one asked for; the equality test turns a
    // missing id into nullptr.
    return it != m_windows.end() && it->id == window ? &*it : nullptr;
}

const HeadlessHost::Record* HeadlessHost::find(NativeWindow window) const
{
    // Shares the lookup with the non-const overload.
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
    // Only the newest open dialog is described.
    if (m_dialogs.empty())
        return "no dialog is open";
    const PendingDialog& dialog = m_dialogs.back();
    if (dialog.kind == DialogKind::MessageBox)
        return "a message box waits for an answer: \"" + m_message_boxes[dialog.record].request.text + "\"";
    if (dialog.kind == DialogKind::Print)
        return "a print dialog waits for an answer";
    if (dialog.kind == DialogKind::Color)
        return "a colour dialog waits for an answer";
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
    // An extra reference keeps the surface alive after unlocking, even if a present or destroy
    // replaces it meanwhile, so drawing runs without the lock.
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
    // Flushed so the pixel data can be read directly.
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
    // Points outside the client area give an empty result even when the surface is larger.
    if (client.x >= 0 && client.y >= 0 && client.x < width && client.y < height) {
        const unsigned char* row = cairo_image_surface_get_data(copy) + std::ptrdiff_t(client.y) * cairo_image_surface_get_stride(copy);
        // An RGB24 pixel is a 32-bit word whose top byte is unused, so masking gives 0x00RRGGBB;
        // pure red reads as 0xFF0000.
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
    // An empty client area writes no file and returns false.
    const bool written = width > 0 && height > 0 && cairo_surface_write_to_png(copy, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(copy);
    return written;
}

} // namespace platform::host
