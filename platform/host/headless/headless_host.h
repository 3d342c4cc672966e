#pragma once

// The host without a display, for tests and command-line runs. Its screen is one 1920x1080
// monitor at 96 DPI; native windows are records; presented surfaces are kept so that a window's
// pixels can be read back and written to PNG files. Input and the answers of native dialogs come
// from a script: a queue of steps that runs one step per wait, and a wait only happens when the
// UI thread has nothing else to do, so every step finds the effects of the one before processed.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"

namespace platform::host {

/// Modifier keys held around a scripted click or key; they are pressed (left-hand keys) before
/// and released after, as a user would.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

/// A native window as the layer described it.
struct HeadlessWindow {
    NativeWindowSpec spec; ///< as created
    Rect client;           ///< where the client area sits now
    std::string title;
    bool visible = false;
    WindowState state = WindowState::Normal;
    bool destroyed = false;
    int presents = 0; ///< how often a surface was presented
};

struct MessageBoxRecord {
    NativeWindow owner = 0;
    MessageBoxRequest request;
    std::optional<MessageBoxResult> answer; ///< empty while the box is open
};

struct PrintDialogRecord {
    NativeWindow owner = 0;
    PrintDialogRequest request;
    std::optional<PrintDialogResult> result; ///< empty while the dialog is open
};

struct ColorDialogRecord {
    NativeWindow owner = 0;
    ColorDialogRequest request;
    std::optional<ColorDialogResult> result; ///< empty while the dialog is open
};

struct FileDialogRecord {
    NativeWindow owner = 0;
    FileDialogRequest request;
    /// The messages of the request's check for answers it refused, in order.
    std::vector<std::string> refusals;
    std::optional<FileDialogResult> result; ///< empty while the dialog is open
};

class HeadlessHost final : public Host {
public:
    static constexpr int screen_width = 1920;
    static constexpr int screen_height = 1080;
    /// The taskbar a desktop keeps at the bottom of the screen.
    static constexpr int taskbar_height = 40;

    HeadlessHost();
    ~HeadlessHost() override;

    // ---- Host ---------------------------------------------------------------------------------
    void set_sink(EventSink* sink) override;
    NativeWindow create_window(const NativeWindowSpec& spec) override;
    void move_window(NativeWindow window, const Rect& client) override;
    void show_window(NativeWindow window, bool show, bool activate) override;
    void raise_window(NativeWindow window) override;
    void set_title(NativeWindow window, const std::string& title) override;
    void set_state(NativeWindow window, WindowState state) override;
    bool window_manager_maximizes() override;
    void destroy_window(NativeWindow window) override;
    void present(NativeWindow window, cairo_surface_t* surface, const cairo_region_t* damage) override;
    void set_cursor(NativeWindow window, CursorShape shape, const CursorImage* image) override;
    void beep() override;
    WaitResult wait_events(std::optional<std::uint32_t> timeout_ms, const char* loop_name) override;
    void wake() override;
    bool virtual_clock() const override { return true; }
    std::vector<Monitor> monitors() override;
    int dpi() override { return 96; }
    KeyboardRepeat keyboard_repeat() override { return {}; }
    InputState input_state() override;
    Point cursor_position() override;
    void set_cursor_position(Point screen) override;
    void start_file_dialog(NativeWindow owner, const FileDialogRequest& request,
        std::function<void(const FileDialogResult&)> done) override;
    void start_message_box(NativeWindow owner, const MessageBoxRequest& request,
        std::function<void(MessageBoxResult)> done) override;
    // Input grab for menu loops: recorded only, so tests can see it held and released.
    void grab_input(NativeWindow window) override;
    void release_input_grab() override;
    /// The window holding the input grab, or 0.
    NativeWindow input_grab() const;
    // Clipboard, printer and their dialogs (headless_clipboard.cpp, headless_print.cpp). The
    // clipboard is one in memory; the printer writes PDF files.
    void set_clipboard(const ClipboardData& data) override;
    ClipboardData read_clipboard() override;
    bool owns_clipboard() override;
    std::optional<PrinterSetup> printer() override;
    bool select_printer(const std::string& name, const std::string& output_path) override;
    std::unique_ptr<PrintJob> start_print_job(const PrintJobRequest& request, std::string& error) override;
    void start_print_dialog(NativeWindow owner, const PrintDialogRequest& request,
        std::function<void(const PrintDialogResult&)> done) override;
    void start_color_dialog(NativeWindow owner, const ColorDialogRequest& request,
        std::function<void(const ColorDialogResult&)> done) override;
    /// Another program takes the clipboard with this data.
    void set_foreign_clipboard(const ClipboardData& data);
    /// Stands for a desktop without a window manager (false): a maximised window then fills the
    /// work area itself and is told so at once, as the desktop host does. True by default.
    void set_window_manager_maximizes(bool maximizes);
    /// Script answers: OK with a result (a non-empty `pdf_path` becomes the file the printer
    /// writes; `keep_orientation` answers with the orientation the dialog showed), or cancel;
    /// they wait for the dialog as answer_message_box does.
    void answer_print_dialog(const PrintDialogResult& result, const std::string& pdf_path, bool keep_orientation = false);
    void cancel_print_dialog();
    void answer_color_dialog(std::uint32_t color);
    void cancel_color_dialog();
    std::vector<PrintDialogRecord> print_dialogs() const;
    std::vector<ColorDialogRecord> color_dialogs() const;

    // ---- script -------------------------------------------------------------------------------
    // Every call appends steps; a step that runs code (`then`) inserts the steps it scripts in
    // front of the remaining ones, so it can aim at windows that exist only by then.

    /// A pointer move to a screen point.
    void move_mouse(Point screen);
    /// A move to the point unless the pointer is there already, then press and release.
    void click(Point screen, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
    void double_click(Point screen, MouseButton button = MouseButton::Left, Modifiers modifiers = {});
    /// Halves of a click, for drags.
    void press_button(Point screen, MouseButton button = MouseButton::Left);
    void release_button(Point screen, MouseButton button = MouseButton::Left);
    /// Wheel notches over a point: positive away from the user (or right), one step per notch.
    void wheel(Point screen, int notches, bool horizontal = false);
    /// Presses and releases a key named by its unshifted X keysym. Shift or Caps Lock turn
    /// letters upper case; the press carries the key's character as its input-method text unless
    /// Control or Alt is held.
    void key(std::uint32_t keysym, Modifiers modifiers = {});
    /// Text an input method commits without a key press (UTF-8).
    void type_text(const std::string& utf8);
    /// Answers the message box open when the step comes; the script waits for one to open (and
    /// timers keep running) if none is, and the run fails when another kind of dialog is open.
    void answer_message_box(MessageBoxResult result);
    /// Chooses a path in the file dialog open when the step comes, waiting as above; a relative
    /// path lies in the dialog's initial folder. The request's check may refuse it, which keeps
    /// the dialog open for the next answer.
    void answer_file_dialog(const std::string& path, std::optional<int> filter_index = std::nullopt);
    void cancel_file_dialog();
    /// The desktop asks to close a window, or moves the keyboard focus.
    void request_close(NativeWindow window);
    void change_focus(NativeWindow window, bool focused);
    /// Runs code on the UI thread as a step.
    void then(std::function<void()> action);

    std::size_t pending_steps() const;
    void clear_script();
    /// How long a wait without a timeout may block for real before the run fails.
    void set_stall_limit(std::chrono::milliseconds limit);

    /// Ends the run with a message on stderr: what a test cannot go on from (a wait that can never
    /// end, an answer for another kind of dialog) must not hang or pass quietly.
    [[noreturn]] static void fail_run(const std::string& message);

    // ---- what happened ------------------------------------------------------------------------
    std::optional<HeadlessWindow> window(NativeWindow window) const;
    /// The topmost visible window whose client area holds the screen point, or 0.
    NativeWindow window_at(Point screen) const;
    CursorShape cursor_shape() const;
    int beeps() const;
    std::vector<MessageBoxRecord> message_boxes() const;
    std::vector<FileDialogRecord> file_dialogs() const;

    /// The pixel of the last presented surface at a point of the window's client area, as
    /// 0x00RRGGBB; empty outside it or before the first present.
    std::optional<std::uint32_t> pixel(NativeWindow window, Point client) const;
    /// Writes the client area of the last presented surface as a PNG file.
    bool write_png(NativeWindow window, const std::string& path) const;

private:
    struct Record;
    enum class DialogKind { MessageBox, File, Print, Color };
    struct Step {
        std::string description;
        std::function<void()> run;
        /// An answer waits until some dialog is open; meanwhile the script counts as exhausted.
        bool answers_dialog = false;
    };
    struct PendingDialog {
        DialogKind kind;
        std::size_t record;
        std::function<void(MessageBoxResult)> message_box_done;
        std::function<void(const FileDialogResult&)> file_done;
        std::function<void(const PrintDialogResult&)> print_done {};
        std::function<void(const ColorDialogResult&)> color_done {};
    };

    void add_step(std::string description, std::function<void()> run, bool answers_dialog = false);
    bool step_ready_locked() const;
    void run_next_step(std::unique_lock<std::mutex>& lock);
    void deliver_mouse(MouseAction action, MouseButton button, Point screen, bool only_if_elsewhere);
    void deliver_key(bool press, std::uint32_t keysym);
    void press_modifiers(Modifiers modifiers);
    void release_modifiers(Modifiers modifiers);
    void answer_file_dialog_now(const std::string& path, std::optional<int> filter_index);
    void answer_message_box_now(MessageBoxResult result);
    void cancel_file_dialog_now();
    Record* find(NativeWindow window);
    const Record* find(NativeWindow window) const;
    NativeWindow window_at_locked(Point screen) const;
    void raise_locked(NativeWindow window);
    std::string open_dialog_text_locked() const;
    cairo_surface_t* surface_copy(NativeWindow window, int& width, int& height) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake_condition;
    EventSink* m_sink = nullptr;
    std::vector<Record> m_windows;
    std::vector<NativeWindow> m_stacking; ///< bottom to top
    NativeWindow m_next_window = 1;
    NativeWindow m_active = 0; ///< keys go here: the last window shown with activation, while visible
    NativeWindow m_grab = 0; ///< the window that got the press while a button is down
    InputState m_input;
    Point m_cursor;
    CursorShape m_cursor_shape = CursorShape::Arrow;
    int m_beeps = 0;
    bool m_woken = false;
    std::deque<Step> m_steps;
    std::thread::id m_stepping_thread; ///< the thread inside a `then` step
    std::size_t m_inserted = 0; ///< steps that step inserted so far
    std::vector<MessageBoxRecord> m_message_boxes;
    std::vector<FileDialogRecord> m_file_dialogs;
    std::vector<PendingDialog> m_dialogs; ///< open dialogs, newest last
    std::chrono::milliseconds m_stall_limit { 10000 };
    NativeWindow m_input_grab = 0; ///< the menu popup holding the input grab
    bool m_window_manager_maximizes = true;
    // Clipboard, printer and their dialogs.
    void finish_print_dialog(const PrintDialogResult& result, const std::string& pdf_path, bool keep_orientation);
    void finish_color_dialog(const ColorDialogResult& result);
    ClipboardData m_clipboard;
    bool m_clipboard_ours = false;
    std::string m_print_output; ///< the PDF file the printer writes
    PageOrientation m_print_orientation = PageOrientation::Portrait;
    std::vector<PrintDialogRecord> m_print_dialogs;
    std::vector<ColorDialogRecord> m_color_dialogs;
};

} // namespace platform::host
