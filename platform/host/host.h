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

enum class CursorShape { Arrow, Hand, IBeam, Wait, AppStarting, SizeWE, SizeNS, SizeAll, No, Cross, Image };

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
};

/// The host in use. The window layer installs the headless host on first use unless the program
/// installed another before.
Host* current_host();
/// Makes `host` the one in use. A host it replaces stays alive until the process ends, since other
/// threads may still hold it.
void install_host(std::unique_ptr<Host> host);
/// The host in use; when there is none yet, installs the one `make` gives. Threads racing here
/// all get the same host and `make` runs once.
Host* current_host_or_install(const std::function<std::unique_ptr<Host>()>& make);

} // namespace platform::host
