#pragma once

// The desktop host: each native top-level of the window layer becomes a GTK 3 window on the X11
// backend, which shows the layer's surface and turns GDK events into sink calls. GTK is called
// only from the thread that opened the host.

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace platform::host {

struct GtkHostState;

class GtkHost final : public Host {
public:
    /// Opens the display named by $DISPLAY on the X11 backend. On failure returns null and says
    /// why in `error`. GTK can be started once per process.
    static std::unique_ptr<GtkHost> open(std::string& error);
    ~GtkHost() override;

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
    bool virtual_clock() const override;

    std::vector<Monitor> monitors() override;
    int dpi() override;
    KeyboardRepeat keyboard_repeat() override;
    InputState input_state() override;
    Point cursor_position() override;
    void set_cursor_position(Point screen) override;

    void start_file_dialog(NativeWindow owner, const FileDialogRequest& request,
        std::function<void(const FileDialogResult&)> done) override;
    void start_message_box(NativeWindow owner, const MessageBoxRequest& request,
        std::function<void(MessageBoxResult)> done) override;
    // Input grab for menu loops (gtk_grab.cpp).
    void grab_input(NativeWindow window) override;
    void release_input_grab() override;
    // Clipboard (gtk_clipboard.cpp): the CLIPBOARD selection.
    void set_clipboard(const ClipboardData& data) override;
    ClipboardData read_clipboard() override;
    bool owns_clipboard() override;
    // Printer, print and colour dialogs (gtk_print.cpp): one process-wide GtkPrintSettings and
    // GtkPageSetup.
    std::optional<PrinterSetup> printer() override;
    bool select_printer(const std::string& name, const std::string& output_path) override;
    std::unique_ptr<PrintJob> start_print_job(const PrintJobRequest& request, std::string& error) override;
    void start_print_dialog(NativeWindow owner, const PrintDialogRequest& request,
        std::function<void(const PrintDialogResult&)> done) override;
    void start_color_dialog(NativeWindow owner, const ColorDialogRequest& request,
        std::function<void(const ColorDialogResult&)> done) override;

    /// The X window id of a native window, for tools that find windows on the screen.
    unsigned long x_window_id(NativeWindow window) const;

private:
    GtkHost();

    std::unique_ptr<GtkHostState> m_state;
};

} // namespace platform::host
