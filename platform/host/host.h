#pragma once

// The seam between the window layer and whatever shows its windows: the GTK desktop or the
// headless renderer of tests and command-line runs. The window layer owns the window tree, the
// queues and the pixels; a host only owns native top-level windows, delivers input through the
// event sink, and runs native modal dialogs. Everything here is in device pixels of the virtual
// screen, with texts in UTF-8.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Opaque here; only gdi/ and the hosts look inside.
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace platform::host {

/// A native top-level window; 0 is none. Numbers are never reused.
using NativeWindow = std::uint64_t;

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Monitor {
    Rect bounds;
    Rect work_area;
    bool primary = false;
};

enum class NativeKind {
    Decorated, ///< a captioned top-level: the desktop draws the real caption and frame
    Popup,     ///< menus, drop-downs, tooltips, caption-less popups: placed exactly, undecorated
};

struct NativeWindowSpec {
    NativeKind kind = NativeKind::Decorated;
    /// Where the layer's client area sits on the screen and how big it is; the host shows exactly
    /// this many pixels of the surface.
    Rect client;
    std::string title;
    NativeWindow transient_for = 0;
    bool topmost = false;
};

enum class WindowState { Normal, Maximized, Minimized };

enum class CursorShape { Arrow, Hand, IBeam, Wait, AppStarting, SizeWE, SizeNS, SizeAll, No, Cross, Image, SizeNWSE, SizeNESW };

/// A cursor drawn from pixels: premultiplied ARGB rows, top-down.
struct CursorImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    Point hotspot;
};

/// Modifier and button state as the host sees it.
struct InputState {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool left_button = false;
    bool right_button = false;
    bool middle_button = false;
    bool caps_lock = false; ///< toggle states
    bool num_lock = false;
    bool scroll_lock = false;
};

/// Keyboard repeat in SystemParametersInfo's units: delay 0..3, speed 0..31.
struct KeyboardRepeat {
    int delay = 1;
    int speed = 31;
};

enum class MouseButton { None, Left, Right, Middle };
enum class MouseAction { Move, Press, Release };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    Point screen; ///< device pixels
    InputState state; ///< state before this event
};

struct ScrollEvent {
    Point screen;
    int delta = 0; ///< multiples of 120, positive away from the user (up) or to the right
    bool horizontal = false;
    InputState state;
};

/// A key press or release. The host names the key by its X keysym; the window layer maps it to a
/// virtual key. `text` is what the input method committed for this press (UTF-8, may be empty).
struct KeyEvent {
    bool press = true;
    std::uint32_t keysym = 0;           ///< the keysym as typed, with the shift level applied
    std::uint32_t unshifted_keysym = 0; ///< the key's symbol at level 0 of the active layout
    std::uint32_t scan_code = 0;        ///< hardware key code
    bool repeat = false;                ///< an auto-repeated press
    std::string text;
    InputState state; ///< state before this event
};

/// What a host delivers. The window layer implements it; every call comes on the thread that
/// runs the host's event wait, which is the UI thread.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void mouse(NativeWindow window, const MouseEvent& event) = 0;
    virtual void scroll(NativeWindow window, const ScrollEvent& event) = 0;
    virtual void key(NativeWindow window, const KeyEvent& event) = 0;
    /// Text an input method committed without a key press.
    virtual void text(NativeWindow window, const std::string& utf8) = 0;
    /// The desktop moved or resized the window: its client area now sits at `client`.
    virtual void configured(NativeWindow window, const Rect& client) = 0;
    virtual void state_changed(NativeWindow window, WindowState state) = 0;
    /// The desktop asked to close the window; the host keeps it until the layer destroys it.
    virtual void close_requested(NativeWindow window) = 0;
    virtual void focus_changed(NativeWindow window, bool focused) = 0;
};

// ---- native modal dialogs ---------------------------------------------------------------------

struct FileFilter {
    std::string name;
    std::vector<std::string> patterns; ///< "*.txt", "*.*"; matched ignoring case
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::vector<FileFilter> filters;
    int filter_index = 0; ///< 0-based into `filters`
    std::string initial_folder; ///< file-system path
    std::string proposed_name;
    bool overwrite_prompt = false;
    bool file_must_exist = false;
    bool path_must_exist = false;
    /// Checks a chosen path before the dialog closes: an error message keeps the dialog open and
    /// is shown to the user; nullopt accepts it.
    std::function<std::optional<std::string>(const std::string& path)> check;
};

struct FileDialogResult {
    bool ok = false;
    std::string path; ///< file-system path
    int filter_index = 0;
};

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned int style = 0; ///< MB_* flags
};

/// The answer is the ID* value of the pressed button.
using MessageBoxResult = int;

// ---- clipboard, printing, colours -------------------------------------------------------------

/// The desktop clipboard's contents in the forms desktops exchange; an absent member is not there.
struct ClipboardData {
    std::optional<std::string> text; ///< UTF-8 with LF line ends
    std::optional<std::string> rtf;  ///< RTF bytes
    std::optional<std::string> png;  ///< the bytes of a PNG file
    std::optional<std::vector<std::string>> files; ///< file-system paths
};

enum class PageOrientation { Portrait, Landscape };

/// Pages counted from 1, both ends included.
struct PageRange {
    int from = 1;
    int to = 1;
};

/// The current printer: its sheet in points, upright (the orientation turns it), and the
/// resolution pages are drawn at.
struct PrinterSetup {
    std::string name;
    double paper_width = 210 * 72 / 25.4; ///< points; A4 by default
    double paper_height = 297 * 72 / 25.4;
    int dpi = 600;
    PageOrientation orientation = PageOrientation::Portrait;
};

struct PrintDialogRequest {
    std::string title;
    bool offer_pages = true;     ///< a page range may be chosen
    bool offer_selection = false;
    int min_page = 1;
    int max_page = 1;
    PageRange pages { 1, 1 };    ///< the range shown at first
    enum class Scope { All, Pages, Selection } scope = Scope::All; ///< what is chosen at first
    PageOrientation orientation = PageOrientation::Portrait;
};

struct PrintDialogResult {
    bool ok = false;
    PrintDialogRequest::Scope scope = PrintDialogRequest::Scope::All;
    std::vector<PageRange> ranges; ///< with Scope::Pages, in the order chosen
    PageOrientation orientation = PageOrientation::Portrait;
};

struct PrintJobRequest {
    std::string title;
    PageOrientation orientation = PageOrientation::Portrait;
};

/// A running print job. Destroying a job that was not finished cancels it: nothing is printed
/// and no file is left.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    /// The job's surface: one sheet per page, in points, pages ended by cairo_show_page.
    virtual cairo_surface_t* surface() = 0;
    /// Sends what was drawn to the printer; false when that failed.
    virtual bool finish() = 0;
};

/// Colours as COLORREF values, 0x00BBGGRR.
struct ColorDialogRequest {
    std::string title;
    std::uint32_t color = 0;
    bool full_open = false; ///< start with the editor open
    std::vector<std::uint32_t> custom; ///< the 16 custom colours
};

struct ColorDialogResult {
    bool ok = false;
    std::uint32_t color = 0;
    std::vector<std::uint32_t> custom;
};

// ---- the host ---------------------------------------------------------------------------------

enum class WaitResult {
    Event,   ///< something was delivered through the sink, or a wake arrived
    Timeout, ///< the time passed; on a virtual clock the caller moves the clock itself
};

class Host {
public:
    virtual ~Host() = default;

    virtual void set_sink(EventSink* sink) = 0;

    virtual NativeWindow create_window(const NativeWindowSpec& spec) = 0;
    /// Moves and resizes the client area.
    virtual void move_window(NativeWindow window, const Rect& client) = 0;
    /// Showing brings the window to the top of the desktop's stack; `activate` also activates it.
    virtual void show_window(NativeWindow window, bool show, bool activate) = 0;
    /// Brings a shown window to the top of the desktop's stack without activating it.
    virtual void raise_window(NativeWindow window) = 0;
    virtual void set_title(NativeWindow window, const std::string& title) = 0;
    virtual void set_state(NativeWindow window, WindowState state) = 0;
    /// Whether a window manager maximises top-level windows. Without one the host maximises a
    /// window itself: its client area then fills the work area of its monitor, with neither the
    /// desktop's frame nor a caption inside that area.
    virtual bool window_manager_maximizes() { return true; }
    virtual void destroy_window(NativeWindow window) = 0;
    /// Shows the damaged part of the window's surface (client coordinates). The host may keep a
    /// reference to the surface until the next present or destroy.
    virtual void present(NativeWindow window, cairo_surface_t* surface, const cairo_region_t* damage) = 0;
    virtual void set_cursor(NativeWindow window, CursorShape shape, const CursorImage* image) = 0;
    virtual void beep() = 0;

    /// Waits for native events and delivers them through the sink. Without a timeout the wait
    /// lasts until an event or a wake. On a virtual clock a wait with a timeout returns Timeout at
    /// once when nothing is scripted, and the caller advances the clock. `loop_name` names the
    /// waiting loop when a headless wait can never end.
    virtual WaitResult wait_events(std::optional<std::uint32_t> timeout_ms, const char* loop_name) = 0;
    /// Ends a wait from any thread.
    virtual void wake() = 0;
    /// Whether the layer's clock is virtual (headless) and moves only when told to.
    virtual bool virtual_clock() const = 0;

    virtual std::vector<Monitor> monitors() = 0;
    virtual int dpi() = 0;
    virtual KeyboardRepeat keyboard_repeat() = 0;
    virtual InputState input_state() = 0;
    virtual Point cursor_position() = 0;
    virtual void set_cursor_position(Point screen) = 0;

    /// Starts a native modal dialog and returns at once; `done` runs on the UI thread from inside
    /// a later wait_events, and the layer runs its own nested loop until then.
    virtual void start_file_dialog(NativeWindow owner, const FileDialogRequest& request,
        std::function<void(const FileDialogResult&)> done) = 0;
    virtual void start_message_box(NativeWindow owner, const MessageBoxRequest& request,
        std::function<void(MessageBoxResult)> done) = 0;

    // ---- input grab for menu loops --------------------------------------------------------------
    // While a menu is open, every pointer and keyboard event of the desktop is delivered to the
    // program, so that a press outside its windows closes the menu instead of reaching another
    // program, and keys reach the menu although its popups never take the focus. A host without
    // other programs on its screen has nothing to hold back and keeps these defaults.

    /// Holds the pointer and keyboard for `window` (a shown popup) until released; events still
    /// arrive through the sink for the native window under the pointer, or this one.
    virtual void grab_input(NativeWindow window) { (void)window; }
    virtual void release_input_grab() {}

    // ---- clipboard ------------------------------------------------------------------------------
    // The desktop's clipboard in the desktop's own forms. The window layer turns them into the
    // Win32 formats and back; a host without a desktop keeps one clipboard in memory.

    /// Hands the data to the desktop's clipboard; the program owns it until another program
    /// takes it.
    virtual void set_clipboard(const ClipboardData& data) { (void)data; }
    /// What the desktop's clipboard holds now. Desktop events arriving meanwhile are held back
    /// and delivered in a later wait, so no window procedure runs during a read.
    virtual ClipboardData read_clipboard() { return {}; }
    /// Whether the desktop's clipboard still holds what this program set last. A desktop host
    /// leaves that data with the desktop at exit, so that it outlives the process.
    virtual bool owns_clipboard() { return false; }

    // ---- printing and colours -------------------------------------------------------------------
    // One process-wide printer setting: the print dialog starts from it and changes it, and every
    // job prints with it. A job's surface is the whole sheet in points (1/72 inch), page after
    // page; nothing reaches the printer before the job is finished.

    /// The printer jobs go to and its sheet; nullopt when there is none.
    virtual std::optional<PrinterSetup> printer() { return std::nullopt; }
    /// Chooses the printer (by name; empty keeps the current one) and, for printers that write
    /// files, the file, without a dialog: for unattended runs and tests.
    virtual bool select_printer(const std::string& name, const std::string& output_path)
    {
        (void)name;
        (void)output_path;
        return false;
    }
    /// Starts a job on the current printer; null (with a reason in `error`) when it cannot start.
    virtual std::unique_ptr<PrintJob> start_print_job(const PrintJobRequest& request, std::string& error)
    {
        (void)request;
        error = "no printer";
        return nullptr;
    }
    /// Native modal dialogs as start_file_dialog. A host without them cancels at once.
    virtual void start_print_dialog(NativeWindow owner, const PrintDialogRequest& request,
        std::function<void(const PrintDialogResult&)> done)
    {
        (void)owner;
        (void)request;
        done(PrintDialogResult {});
    }
    virtual void start_color_dialog(NativeWindow owner, const ColorDialogRequest& request,
        std::function<void(const ColorDialogResult&)> done)
    {
        (void)owner;
        (void)request;
        done(ColorDialogResult {});
    }
};

/// The host in use. The window layer installs the fallback host on first use unless the program
/// installed another before.
Host* current_host();
/// Makes `host` the one in use. A host it replaces stays alive until the process ends, since other
/// threads may still hold it.
void install_host(std::unique_ptr<Host> host);
/// The host in use; when there is none yet, installs the one `make` gives. Threads racing here
/// all get the same host and `make` runs once.
Host* current_host_or_install(const std::function<std::unique_ptr<Host>()>& make);

/// Makes the host that is installed when the window layer needs one and none is installed yet.
/// The program installs a fallback that runs without a desktop, so that its command-line modes
/// work anywhere; the window layer names no host of its own.
void set_fallback_host_factory(std::function<std::unique_ptr<Host>()> make);
/// The host in use; when there is none yet, installs the fallback factory's. Null when there is
/// neither a host nor a fallback factory.
Host* current_host_or_fallback();

} // namespace platform::host
