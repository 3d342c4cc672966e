/*
 * Implements the host interface on GTK3 over X11. Each window is a NativeWin record kept in
 * GtkHostState::windows under a numeric id, holding its GtkWindow, input-method context and the
 * last cairo surface presented; signal handlers connected in create_window reach the layer through
 * the state's sink. The layer works in device pixels: the host divides by the integer scale before
 * calling GTK and multiplies on the way back. wait_events runs the main context until the delivery
 * counter moves, wake is called or a timer fires. open must run first, as it sets the backend and
 * locale before initialising GTK.
 */
#include "platform/host/gtk/gtk_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include <gtk/gtk.h>

#include "platform/host/gtk/conversions.h"
#include "platform/host/gtk/gtk_host_state.h"
#include "platform/host/gtk/gtk_signals.h"
#include "platform/host/gtk/x11_access.h"
#include "platform/host/utf8_character_type.h"

namespace platform::host {

namespace {

GdkDevice* pointer_device()
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

// Maps shapes to CSS cursor names; Arrow and Image fall to "default", and set_cursor uses
// GDK_LEFT_PTR when the theme lacks a name.
const char* cursor_name(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Hand: return "pointer";
    case CursorShape::IBeam: return "text";
    case CursorShape::Wait: return "wait";
    case CursorShape::AppStarting: return "progress";
    case CursorShape::SizeWE: return "ew-resize";
    case CursorShape::SizeNS: return "ns-resize";
    case CursorShape::SizeAll: return "move";
    case CursorShape::No: return "not-allowed";
    case CursorShape::Cross: return "crosshair";
    case CursorShape::SizeNWSE: return "nwse-resize";
    case CursorShape::SizeNESW: return "nesw-resize";
    case CursorShape::Arrow:
    case CursorShape::Image: break;
    }
    return "default";
}

// Sets the flag wait_events polls; G_SOURCE_REMOVE stops the timer from firing again.
gboolean on_wait_timeout(gpointer data)
{
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

} // namespace

// Null for any id not in the map, including one already destroyed.
NativeWin* GtkHostState::find(NativeWindow window) const
{
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.get();
}

// ---- GtkHost ---------------------------------------------------------------------------------

std::unique_ptr<GtkHost> GtkHost::open(std::string& error)
{
    // Placement of popups and the screen position of windows need X11; XWayland serves Wayland.
    gdk_set_allowed_backends("x11");
    // The windows show cairo image surfaces and never draw through OpenGL, yet GDK would load the
    // GL stack at start-up to pick its visuals: on a machine without a GPU that is the software
    // rasterizer and its compiler, a fifth of a second of the start. A user's own choice stays.
    g_setenv("GDK_GL", "disable", FALSE);
    // Only the character type follows the user, and it is always UTF-8, so that typed text is
    // committed whatever the environment names; every other category stays "C".
    gtk_disable_setlocale();
    // Called after GTK's own setlocale is disabled, so GTK does not override the character type.
    use_utf8_character_type();
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        // Example: with DISPLAY unset the error reads cannot open display "".
        error = std::string("cannot open display \"") + (display ? display : "") + "\"";
        return nullptr;
    }
    std::unique_ptr<GtkHost> host(new GtkHost);
    // The root window's scale, at least 1; with 2, a client 800 device pixels wide is 400 GTK
    // pixels.
    host->m_state->scale = std::max(1, gdk_window_get_scale_factor(gdk_get_default_root_window()));
    return host;
}

GtkHost::GtkHost()
    : m_state(std::make_unique<GtkHostState>())
{
}

// Releases the widgets, input contexts, surfaces and cached cursors still held; the state itself
// goes with m_state afterwards.
GtkHost::~GtkHost()
{
    for (auto& [id, window] : m_state->windows) {
        gtk_widget_destroy(window->widget);
        g_object_unref(window->im);
        if (window->surface)
            cairo_surface_destroy(window->surface);
    }
    for (auto& [shape, cursor] : m_state->named_cursors)
        g_object_unref(cursor);
}

void GtkHost::set_sink(EventSink* sink)
{
    m_state->sink = sink;
}

NativeWindow GtkHost::create_window(const NativeWindowSpec& spec)
{
    // GTK belongs to one thread; the layer refuses visible top-levels elsewhere.
    if (std::this_thread::get_id() != m_state->thread)
        return 0;
    auto window = std::make_unique<NativeWin>();
    window->host = m_state.get();
    // Ids come from a counter in the state and are not reused within a run.
    window->id = m_state->next_id++;
    window->kind = spec.kind;
    window->client = spec.client;
    // Popups are GTK_WINDOW_POPUP, which the window manager neither decorates nor manages.
    GtkWidget* widget = gtk_window_new(spec.kind == NativeKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    window->widget = widget;
    gtk_widget_set_app_paintable(widget, TRUE);
    gtk_window_set_title(GTK_WINDOW(widget), spec.title.c_str());
    // The layer places the client area; the desktop's frame goes around it.
    if (spec.kind == NativeKind::Decorated)
        gtk_window_set_gravity(GTK_WINDOW(widget), GDK_GRAVITY_STATIC);
    if (NativeWin* owner = m_state->find(spec.transient_for))
        gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(owner->widget));
    gtk_window_set_keep_above(GTK_WINDOW(widget), spec.topmost);
    // Smooth scroll makes GTK report fractional deltas instead of only whole notches.
    gtk_widget_add_events(widget,
        GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK
            | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK
            | GDK_STRUCTURE_MASK);
    // Handlers get the raw record; destroy_window destroys the widget before the record is freed,
    // so no handler sees a freed NativeWin.
    NativeWin* raw = window.get();
    g_signal_connect(widget, "draw", G_CALLBACK(on_draw), raw);
    g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), raw);
    g_signal_connect(widget, "configure-event", G_CALLBACK(on_configure), raw);
    g_signal_connect(widget, "window-state-event", G_CALLBACK(on_window_state), raw);
    g_signal_connect(widget, "motion-notify-event", G_CALLBACK(on_motion), raw);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(on_button), raw);
    g_signal_connect(widget, "button-release-event", G_CALLBACK(on_button), raw);
    g_signal_connect(widget, "scroll-event", G_CALLBACK(on_scroll), raw);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(on_key), raw);
    g_signal_connect(widget, "key-release-event", G_CALLBACK(on_key), raw);
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(on_focus), raw);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(on_focus), raw);
    // Records the client rectangle and gives GTK the initial position and size before the window
    // is realized.
    move_window(raw->id, spec.client);
    // Realizing creates the GdkWindow that the input context needs as its client window.
    gtk_widget_realize(widget);
    // A multicontext follows the input method the user has chosen.
    window->im = gtk_im_multicontext_new();
    gtk_im_context_set_client_window(window->im, gtk_widget_get_window(widget));
    // The layer draws no pre-edit text; the input method shows its own.
    gtk_im_context_set_use_preedit(window->im, FALSE);
    g_signal_connect(window->im, "commit", G_CALLBACK(on_commit), raw);
    m_state->windows.emplace(raw->id, std::move(window));
    return raw->id;
}

// Example at scale 2: client {100, 50, 901, 650} moves to (50, 25) with size 401 by 300, as
// lround(400.5) rounds away from zero.
void GtkHost::move_window(NativeWindow native, const Rect& client)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    // A place the layer asks for itself ends the wait for the filled work area.
    if (window->filled && !(client == *window->filled))
        window->filled.reset();
    window->client = client;
    const double scale = m_state->scale;
    // Empty or inverted spans become 1, since GTK sizes must be positive.
    const int width = std::max(1, static_cast<int>(std::lround((client.right - client.left) / scale)));
    const int height = std::max(1, static_cast<int>(std::lround((client.bottom - client.top) / scale)));
    gtk_window_move(GTK_WINDOW(window->widget), static_cast<int>(std::lround(client.left / scale)),
        static_cast<int>(std::lround(client.top / scale)));
    // The default size applies before the window is mapped, the resize after.
    gtk_window_set_default_size(GTK_WINDOW(window->widget), width, height);
    gtk_window_resize(GTK_WINDOW(window->widget), width, height);
}

void GtkHost::show_window(NativeWindow native, bool show, bool activate)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    if (!show) {
        gtk_widget_hide(window->widget);
        return;
    }
    // A position given before the window was realized does not survive it; showing applies the
    // latest one again.
    move_window(native, window->client);
    gtk_window_set_focus_on_map(GTK_WINDOW(window->widget), activate);
    // Only decorated windows take keyboard focus, so a popup never steals it from its owner.
    gtk_window_set_accept_focus(GTK_WINDOW(window->widget), window->kind == NativeKind::Decorated);
    gtk_widget_show(window->widget);
    // Presenting raises and focuses a decorated window when activation is asked for.
    if (activate && window->kind == NativeKind::Decorated)
        gtk_window_present(GTK_WINDOW(window->widget));
}

void GtkHost::set_title(NativeWindow native, const std::string& title)
{
    if (NativeWin* window = m_state->find(native))
        gtk_window_set_title(GTK_WINDOW(window->widget), title.c_str());
}

void GtkHost::raise_window(NativeWindow native)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    // An unrealized window has no GdkWindow, and nothing is raised.
    if (GdkWindow* gdk_window = gtk_widget_get_window(window->widget))
        gdk_window_raise(gdk_window);
}

namespace {

/// Moves and sizes a top-level onto the work area of the monitor it lies on (the primary one
/// before it is realized) and tells the layer at once: the configure events of the moves the layer
/// asked for before are still on their way, and the layer would size the window back to them.
void fill_work_area(NativeWin& window)
{
    GtkWindow* gtk_window = GTK_WINDOW(window.widget);
    GdkDisplay* display = gtk_widget_get_display(window.widget);
    GdkWindow* gdk_window = gtk_widget_get_window(window.widget);
    // The monitor under the window, else the primary one, else the first; with none at all nothing
    // changes.
    GdkMonitor* monitor = gdk_window != nullptr ? gdk_display_get_monitor_at_window(display, gdk_window) : nullptr;
    if (monitor == nullptr)
        monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return;
    GdkRectangle work_area;
    gdk_monitor_get_workarea(monitor, &work_area);
    const int width = std::max(1, work_area.width);
    const int height = std::max(1, work_area.height);
    gtk_window_move(gtk_window, work_area.x, work_area.y);
    gtk_window_set_default_size(gtk_window, width, height);
    gtk_window_resize(gtk_window, width, height);
    GtkHostState& host = *window.host;
    const Rect client { host.device(work_area.x), host.device(work_area.y), host.device(work_area.x + width),
        host.device(work_area.y + height) };
    window.client = client;
    window.filled = client;
    // Reported straight away rather than waiting for the configure events of these moves.
    host.deliver([&](EventSink& sink) { sink.configured(window.id, client); });
}

} // namespace

void GtkHost::set_state(NativeWindow native, WindowState state)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    GtkWindow* gtk_window = GTK_WINDOW(window->widget);
    switch (state) {
    case WindowState::Maximized:
        // Deiconifying first makes a minimized window come back maximized.
        gtk_window_deiconify(gtk_window);
        gtk_window_maximize(gtk_window);
        // Without a window manager nobody acts on the request: the window fills the work area of
        // its monitor itself.
        if (!platform::host::window_manager_maximizes(gtk_widget_get_screen(window->widget)))
            fill_work_area(*window);
        break;
    case WindowState::Minimized: gtk_window_iconify(gtk_window); break;
    case WindowState::Normal:
        gtk_window_deiconify(gtk_window);
        gtk_window_unmaximize(gtk_window);
        break;
    }
}

bool GtkHost::window_manager_maximizes()
{
    return platform::host::window_manager_maximizes(gdk_screen_get_default());
}

// The record leaves the map before teardown, so finds during destruction no longer return it; the
// input context loses its client window before the widget that owns it is destroyed.
void GtkHost::destroy_window(NativeWindow native)
{
    auto found = m_state->windows.find(native);
    if (found == m_state->windows.end())
        return;
    std::unique_ptr<NativeWin> window = std::move(found->second);
    m_state->windows.erase(found);
    gtk_im_context_set_client_window(window->im, nullptr);
    gtk_widget_destroy(window->widget);
    g_object_unref(window->im);
    if (window->surface)
        cairo_surface_destroy(window->surface);
}

// Keeps a reference to the latest surface for drawing, releasing the previous one; presenting the
// same surface again changes no counts, and a null damage redraws the whole window.
void GtkHost::present(NativeWindow native, cairo_surface_t* surface, const cairo_region_t* damage)
{
    NativeWin* window = m_state->find(native);
    if (!window || !surface)
        return;
    if (surface != window->surface) {
        cairo_surface_reference(surface);
        if (window->surface)
            cairo_surface_destroy(window->surface);
        window->surface = surface;
    }
    if (!damage) {
        gtk_widget_queue_draw(window->widget);
        return;
    }
    const int scale = m_state->scale;
    // At scale 1 device pixels are GTK pixels, so the damage is used as it is.
    if (scale == 1) {
        gtk_widget_queue_draw_region(window->widget, damage);
        return;
    }
    // Damage in device pixels covers whole logical pixels once rounded outwards.
    cairo_region_t* logical = cairo_region_create();
    for (int i = 0, n = cairo_region_num_rectangles(damage); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage, i, &r);
        // Example at scale 2: x 3, width 4 covers device pixels 3 to 7 and becomes logical x 1,
        // width 3, from floor(1.5) to ceil(3.5).
        const int left = static_cast<int>(std::floor(static_cast<double>(r.x) / scale));
        const int top = static_cast<int>(std::floor(static_cast<double>(r.y) / scale));
        const int right = static_cast<int>(std::ceil(static_cast<double>(r.x + r.width) / scale));
        const int bottom = static_cast<int>(std::ceil(static_cast<double>(r.y + r.height) / scale));
        const cairo_rectangle_int_t rounded { left, top, right - left, bottom - top };
        cairo_region_union_rectangle(logical, &rounded);
    }
    gtk_widget_queue_draw_region(window->widget, logical);
    cairo_region_destroy(logical);
}

void GtkHost::set_cursor(NativeWindow native, CursorShape shape, const CursorImage* image)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    GdkWindow* gdk_window = gtk_widget_get_window(window->widget);
    GdkDisplay* display = gdk_display_get_default();
    // An image is used only when its size is positive and argb holds at least width times height
    // pixels; otherwise the arrow is shown.
    if (shape == CursorShape::Image && image && image->width > 0 && image->height > 0
        && image->argb.size() >= static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) {
        cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
        unsigned char* data = cairo_image_surface_get_data(pixels);
        const int stride = cairo_image_surface_get_stride(pixels);
        for (int y = 0; y < image->height; ++y) {
            // Copied row by row because cairo's stride may exceed width times four; values keep
            // cairo's native-endian ARGB32 layout.
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < image->width; ++x)
                row[x] = image->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)];
        }
        cairo_surface_mark_dirty(pixels);
        const double scale = m_state->scale;
        // The device scale makes GDK treat the image as scale times denser, so the hotspot is
        // divided into GTK pixels too.
        cairo_surface_set_device_scale(pixels, scale, scale);
        GdkCursor* cursor = gdk_cursor_new_from_surface(display, pixels, image->hotspot.x / scale, image->hotspot.y / scale);
        cairo_surface_destroy(pixels);
        gdk_window_set_cursor(gdk_window, cursor);
        g_object_unref(cursor);
        return;
    }
    const int key = static_cast<int>(shape == CursorShape::Image ? CursorShape::Arrow : shape);
    // Named cursors are created once per shape, cached in named_cursors and released in the
    // destructor.
    GdkCursor*& cursor = m_state->named_cursors[key];
    if (!cursor) {
        cursor = gdk_cursor_new_from_name(display, cursor_name(static_cast<CursorShape>(key)));
        if (!cursor)
            cursor = gdk_cursor_new_for_display(display, GDK_LEFT_PTR);
    }
    gdk_window_set_cursor(gdk_window, cursor);
}

void GtkHost::beep()
{
    gdk_display_beep(gdk_display_get_default());
}

WaitResult GtkHost::wait_events(std::optional<std::uint32_t> timeout_ms, const char*)
{
    GtkHostState& state = *m_state;
    // A wake that came before this call ends it at once and is consumed.
    if (state.woken.exchange(false))
        return WaitResult::Event;
    GMainContext* context = g_main_context_default();
    // Anything that raises deliveries during the wait counts as an event for the layer.
    const std::uint64_t start = state.deliveries;
    auto delivered = [&] { return state.deliveries != start; };
    // What is ready already is dispatched without blocking.
    while (!delivered() && g_main_context_iteration(context, FALSE)) {
    }
    if (delivered() || state.woken.exchange(false))
        return WaitResult::Event;
    // A zero timeout only dispatches what is ready and never blocks.
    if (timeout_ms && *timeout_ms == 0)
        return WaitResult::Timeout;

    bool timed_out = false;
    GSource* timer = nullptr;
    if (timeout_ms) {
        timer = g_timeout_source_new(*timeout_ms);
        g_source_set_callback(timer, on_wait_timeout, &timed_out, nullptr);
        g_source_attach(timer, context);
    }
    // Redraws and other events the layer never hears of do not end the wait.
    while (!delivered() && !timed_out && !state.woken.load())
        g_main_context_iteration(context, TRUE);
    if (timer) {
        g_source_destroy(timer);
        g_source_unref(timer);
    }
    const bool woken = state.woken.exchange(false);
    // Timeout only when the timer fired and neither a delivery nor a wake happened.
    return delivered() || woken || !timed_out ? WaitResult::Event : WaitResult::Timeout;
}

void GtkHost::wake()
{
    // woken is atomic and g_main_context_wakeup may be called from any thread, so another thread
    // can end a blocked wait.
    m_state->woken.store(true);
    g_main_context_wakeup(g_main_context_default());
}

bool GtkHost::virtual_clock() const
{
    // Waits and timeouts follow real time.
    return false;
}

std::vector<Monitor> GtkHost::monitors()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    std::vector<Monitor> result;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        // Each monitor converts with its own scale: at scale 2, geometry {0, 0, 1920, 1080}
        // becomes {0, 0, 3840, 2160}.
        const int scale = gdk_monitor_get_scale_factor(monitor);
        auto device = [scale](const GdkRectangle& r) {
            return Rect { r.x * scale, r.y * scale, (r.x + r.width) * scale, (r.y + r.height) * scale };
        };
        GdkRectangle bounds;
        GdkRectangle work_area;
        gdk_monitor_get_geometry(monitor, &bounds);
        gdk_monitor_get_workarea(monitor, &work_area);
        // Without a primary monitor the first one counts as primary.
        result.push_back({ device(bounds), device(work_area), primary ? monitor == primary : i == 0 });
    }
    return result;
}

int GtkHost::dpi()
{
    if (const char* forced = std::getenv("SCRIVLO_DPI")) {
        char* end = nullptr;
        const long value = std::strtol(forced, &end, 10);
        // Example: "144" gives 144; "144dpi" fails the end check, and 0 or more than 10000 is
        // ignored.
        if (end != forced && *end == '\0' && value > 0 && value <= 10000)
            return static_cast<int>(value);
    }
    gint xft_dpi = -1;
    g_object_get(gtk_settings_get_default(), "gtk-xft-dpi", &xft_dpi, nullptr);
    // The setting counts 1024ths of a dot per inch; -1 means unset.
    const int base = xft_dpi > 0 ? static_cast<int>(std::lround(xft_dpi / 1024.0)) : 96;
    return base * m_state->scale;
}

KeyboardRepeat GtkHost::keyboard_repeat()
{
    if (std::optional<XkbRepeat> repeat = query_xkb_repeat(gdk_display_get_default()))
        return keyboard_repeat_from_xkb(repeat->delay_ms, repeat->interval_ms);
    // A default KeyboardRepeat when XKB gives no answer.
    return KeyboardRepeat {};
}

InputState GtkHost::input_state()
{
    GdkModifierType modifiers = static_cast<GdkModifierType>(0);
    // Read against the root window, so buttons and modifiers count wherever the pointer is.
    gdk_device_get_state(pointer_device(), gdk_get_default_root_window(), nullptr, &modifiers);
    return input_state_of(modifiers);
}

Point GtkHost::cursor_position()
{
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer_device(), nullptr, &x, &y);
    return { x * m_state->scale, y * m_state->scale };
}

void GtkHost::set_cursor_position(Point screen)
{
    // Integer division truncates: device x 301 at scale 2 warps to 150.
    gdk_device_warp(pointer_device(), gdk_screen_get_default(), screen.x / m_state->scale, screen.y / m_state->scale);
}

unsigned long GtkHost::x_window_id(NativeWindow native) const
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return 0;
    GdkWindow* gdk_window = gtk_widget_get_window(window->widget);
    // 0 when the window is unknown or not yet realized.
    return gdk_window ? x_window_of(gdk_window) : 0;
}

} // namespace platform::host
