#include "platform/host/gtk/gtk_host.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

#include <gtk/gtk.h>

#include "platform/host/gtk/conversions.h"
#include "platform/host/gtk/x11_access.h"

namespace platform::host {

struct NativeWin;

struct GtkHostState {
    std::thread::id thread = std::this_thread::get_id();
    EventSink* sink = nullptr;
    /// GDK's window scale; X11 has one for the whole screen. Layer pixels are device pixels.
    int scale = 1;
    NativeWindow next_id = 1;
    std::unordered_map<NativeWindow, std::unique_ptr<NativeWin>> windows;
    std::unordered_map<int, GdkCursor*> named_cursors;
    /// Hardware key codes held down, to tell auto-repeated presses from first ones.
    std::set<unsigned int> keys_down;
    std::atomic<bool> woken { false };
    /// Counts sink calls and dialog answers; a wait ends when it moved. A count rather than a flag,
    /// so that a nested wait inside a sink call cannot hide the outer wait's delivery.
    std::uint64_t deliveries = 0;

    NativeWin* find(NativeWindow window) const;
    int device(double logical) const { return static_cast<int>(std::lround(logical * scale)); }

    /// Calls the sink; nothing thrown by the layer may unwind into GTK.
    template <class Call>
    void deliver(Call&& call)
    {
        ++deliveries;
        if (!sink)
            return;
        try {
            call(*sink);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "scrivlo: handling a desktop event failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "scrivlo: handling a desktop event failed\n");
        }
    }
};

/// One native top-level and what its events need.
struct NativeWin {
    GtkHostState* host = nullptr;
    NativeWindow id = 0;
    NativeKind kind = NativeKind::Decorated;
    GtkWidget* widget = nullptr;
    GtkIMContext* im = nullptr;
    cairo_surface_t* surface = nullptr;
    Rect client;
    WindowState state = WindowState::Normal;
    /// While a key press goes through the input method, its commits belong to that press.
    bool in_key_press = false;
    std::string commit;
    ScrollAccumulator scroll;
};

namespace {

bool operator==(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

InputState input_state_of(guint modifiers)
{
    InputState state;
    state.shift = (modifiers & GDK_SHIFT_MASK) != 0;
    state.control = (modifiers & GDK_CONTROL_MASK) != 0;
    state.alt = (modifiers & GDK_MOD1_MASK) != 0;
    state.left_button = (modifiers & GDK_BUTTON1_MASK) != 0;
    state.middle_button = (modifiers & GDK_BUTTON2_MASK) != 0;
    state.right_button = (modifiers & GDK_BUTTON3_MASK) != 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    state.caps_lock = gdk_keymap_get_caps_lock_state(keymap);
    state.num_lock = gdk_keymap_get_num_lock_state(keymap);
    state.scroll_lock = gdk_keymap_get_scroll_lock_state(keymap);
    return state;
}

GdkDevice* pointer_device()
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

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
    case CursorShape::Arrow:
    case CursorShape::Image: break;
    }
    return "default";
}

// ---- window signals ----------------------------------------------------------------------------

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    if (!window->surface)
        return FALSE;
    const int scale = window->host->scale;
    cairo_surface_t* source = window->surface;
    cairo_surface_t* scaled = nullptr;
    if (scale != 1) {
        // A view of the layer's surface whose device pixels fall one to one on the window's.
        scaled = cairo_surface_create_for_rectangle(window->surface, 0, 0,
            window->client.right - window->client.left, window->client.bottom - window->client.top);
        cairo_surface_set_device_scale(scaled, scale, scale);
        source = scaled;
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    if (scaled)
        cairo_surface_destroy(scaled);
    return TRUE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    window->host->deliver([&](EventSink& sink) { sink.close_requested(window->id); });
    return TRUE;
}

gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    GtkHostState& host = *window->host;
    gint x = event->x;
    gint y = event->y;
    // Under a window manager the event is relative to its frame; the origin is on the screen.
    if (GdkWindow* gdk_window = gtk_widget_get_window(widget))
        gdk_window_get_origin(gdk_window, &x, &y);
    const Rect client { host.device(x), host.device(y), host.device(x + event->width),
        host.device(y + event->height) };
    if (!(client == window->client)) {
        window->client = client;
        host.deliver([&](EventSink& sink) { sink.configured(window->id, client); });
    }
    return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    const WindowState state = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) ? WindowState::Minimized
        : (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)                    ? WindowState::Maximized
                                                                                     : WindowState::Normal;
    if (state != window->state) {
        window->state = state;
        window->host->deliver([&](EventSink& sink) { sink.state_changed(window->id, state); });
    }
    return FALSE;
}

/// Hands a mouse event to the sink at the event's screen position, with the keys and buttons the
/// event says were held.
template <class GdkPointerEvent>
void deliver_mouse(NativeWin& window, MouseEvent mouse, const GdkPointerEvent& event)
{
    GtkHostState& host = *window.host;
    mouse.screen = { host.device(event.x_root), host.device(event.y_root) };
    mouse.state = input_state_of(event.state);
    host.deliver([&](EventSink& sink) { sink.mouse(window.id, mouse); });
}

gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    MouseEvent mouse;
    mouse.action = MouseAction::Move;
    deliver_mouse(*static_cast<NativeWin*>(data), mouse, *event);
    return TRUE;
}

gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer data)
{
    // Double clicks are the layer's own business, so both hosts agree on them.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    MouseEvent mouse;
    switch (event->button) {
    case 1: mouse.button = MouseButton::Left; break;
    case 2: mouse.button = MouseButton::Middle; break;
    case 3: mouse.button = MouseButton::Right; break;
    default: return TRUE;
    }
    mouse.action = event->type == GDK_BUTTON_PRESS ? MouseAction::Press : MouseAction::Release;
    deliver_mouse(*static_cast<NativeWin*>(data), mouse, *event);
    return TRUE;
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    GtkHostState& host = *window->host;
    const NativeWindow id = window->id;
    ScrollEvent scroll;
    scroll.screen = { host.device(event->x_root), host.device(event->y_root) };
    scroll.state = input_state_of(event->state);
    auto send = [&](int delta, bool horizontal) {
        if (delta == 0)
            return;
        scroll.delta = delta;
        scroll.horizontal = horizontal;
        host.deliver([&](EventSink& sink) { sink.scroll(id, scroll); });
    };
    switch (event->direction) {
    case GDK_SCROLL_UP: send(120, false); break;
    case GDK_SCROLL_DOWN: send(-120, false); break;
    case GDK_SCROLL_LEFT: send(-120, true); break;
    case GDK_SCROLL_RIGHT: send(120, true); break;
    case GDK_SCROLL_SMOOTH: {
        // Both sums first: the first delivery may destroy the window.
        const int vertical = window->scroll.add(event->delta_y, false);
        const int horizontal = window->scroll.add(event->delta_x, true);
        send(vertical, false);
        send(horizontal, true);
        break;
    }
    }
    return TRUE;
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    GtkHostState& host = *window->host;
    KeyEvent key;
    key.press = event->type == GDK_KEY_PRESS;
    key.keysym = event->keyval;
    key.scan_code = event->hardware_keycode;
    guint unshifted = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    key.unshifted_keysym = gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                               static_cast<GdkModifierType>(0), event->group, &unshifted, nullptr, nullptr, nullptr)
        ? unshifted
        : event->keyval;
    key.state = input_state_of(event->state);
    if (key.press)
        key.repeat = !host.keys_down.insert(event->hardware_keycode).second;
    else
        host.keys_down.erase(event->hardware_keycode);

    window->in_key_press = key.press;
    window->commit.clear();
    gtk_im_context_filter_keypress(window->im, event);
    window->in_key_press = false;
    key.text = std::move(window->commit);
    window->commit.clear();
    host.deliver([&](EventSink& sink) { sink.key(window->id, key); });
    return TRUE;
}

void on_commit(GtkIMContext*, gchar* text, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    if (window->in_key_press) {
        window->commit += text;
        return;
    }
    const std::string committed(text);
    window->host->deliver([&](EventSink& sink) { sink.text(window->id, committed); });
}

gboolean on_focus(GtkWidget*, GdkEventFocus* event, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    const bool focused = event->in != 0;
    if (focused) {
        gtk_im_context_focus_in(window->im);
    } else {
        gtk_im_context_focus_out(window->im);
        // Releases that happen elsewhere never reach us.
        window->host->keys_down.clear();
    }
    window->host->deliver([&](EventSink& sink) { sink.focus_changed(window->id, focused); });
    return FALSE;
}

// ---- dialogs ---------------------------------------------------------------------------------

struct FileDialogRun {
    GtkHostState* host = nullptr;
    FileDialogRequest request;
    std::function<void(const FileDialogResult&)> done;
    std::vector<GtkFileFilter*> filters;
    /// A dialog destroyed with its owner answers as cancelled.
    FileDialogResult result;
};

gboolean filter_matches(const GtkFileFilterInfo* info, gpointer data)
{
    const auto* patterns = static_cast<const std::vector<std::string>*>(data);
    return info->display_name && matches_file_patterns(info->display_name, *patterns);
}

void free_patterns(gpointer data)
{
    delete static_cast<std::vector<std::string>*>(data);
}

void show_refusal(GtkWidget* parent, const std::string& message)
{
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(parent),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_ERROR,
        GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(parent)));
    g_signal_connect(box, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(box);
}

void on_file_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* run = static_cast<FileDialogRun*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    FileDialogResult result;
    result.filter_index = run->request.filter_index;
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        if (!chosen)
            return;
        result.path = chosen;
        g_free(chosen);
        if (run->request.check) {
            if (std::optional<std::string> refusal = run->request.check(result.path)) {
                show_refusal(GTK_WIDGET(dialog), *refusal);
                return;
            }
        }
        result.ok = true;
    }
    GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
    for (std::size_t i = 0; i < run->filters.size(); ++i) {
        if (run->filters[i] == current)
            result.filter_index = static_cast<int>(i);
    }
    run->result = result;
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

/// Hands a dialog's answer to its caller and frees the run; `dialog` names the kind in the
/// message when handling the answer fails.
template <class Run>
void deliver_answer(gpointer data, const char* dialog)
{
    std::unique_ptr<Run> run(static_cast<Run*>(data));
    ++run->host->deliveries;
    try {
        run->done(run->result);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scrivlo: handling %s answer failed: %s\n", dialog, error.what());
    }
}

// The answer goes out when the dialog is gone, however it went.
void on_file_dialog_destroyed(GtkWidget*, gpointer data)
{
    deliver_answer<FileDialogRun>(data, "a file dialog");
}

struct MessageBoxRun {
    GtkHostState* host = nullptr;
    int close_result = 0;
    std::function<void(MessageBoxResult)> done;
    /// A box destroyed with its owner answers as closed, or 0 when it cannot be closed.
    int result = 0;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data)
{
    auto* run = static_cast<MessageBoxRun*>(data);
    int result = response;
    if (response <= 0) {
        // Closing a box without a way out (Yes/No) is refused: it stays until a button is pressed.
        if (run->close_result == 0)
            return;
        result = run->close_result;
    }
    run->result = result;
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// The dialog's own handler answers a close with GTK_RESPONSE_DELETE_EVENT and then lets the
// window go; the response handler decides that instead.
gboolean keep_on_delete(GtkWidget*, GdkEvent*, gpointer)
{
    return TRUE;
}

void on_message_box_destroyed(GtkWidget*, gpointer data)
{
    deliver_answer<MessageBoxRun>(data, "a message box");
}

const char* button_label(MessageBoxLayout::Label label)
{
    using Label = MessageBoxLayout::Label;
    switch (label) {
    case Label::Ok: return "_OK";
    case Label::Cancel: return "_Cancel";
    case Label::Abort: return "_Abort";
    case Label::Retry: return "_Retry";
    case Label::Ignore: return "_Ignore";
    case Label::Yes: return "_Yes";
    case Label::No: return "_No";
    case Label::TryAgain: return "_Try Again";
    case Label::Continue: return "_Continue";
    }
    return "_OK";
}

GtkMessageType message_type(MessageBoxLayout::Icon icon)
{
    using Icon = MessageBoxLayout::Icon;
    switch (icon) {
    case Icon::Error: return GTK_MESSAGE_ERROR;
    case Icon::Question: return GTK_MESSAGE_QUESTION;
    case Icon::Warning: return GTK_MESSAGE_WARNING;
    case Icon::Information: return GTK_MESSAGE_INFO;
    case Icon::None: break;
    }
    return GTK_MESSAGE_OTHER;
}

gboolean on_wait_timeout(gpointer data)
{
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

} // namespace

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
    // The process's C locale stays "C": numbers are never formatted by the user's locale.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        error = std::string("cannot open display \"") + (display ? display : "") + "\"";
        return nullptr;
    }
    std::unique_ptr<GtkHost> host(new GtkHost);
    host->m_state->scale = std::max(1, gdk_window_get_scale_factor(gdk_get_default_root_window()));
    return host;
}

GtkHost::GtkHost()
    : m_state(std::make_unique<GtkHostState>())
{
}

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
    window->id = m_state->next_id++;
    window->kind = spec.kind;
    window->client = spec.client;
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
    gtk_widget_add_events(widget,
        GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK
            | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK
            | GDK_STRUCTURE_MASK);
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
    move_window(raw->id, spec.client);
    gtk_widget_realize(widget);
    window->im = gtk_im_multicontext_new();
    gtk_im_context_set_client_window(window->im, gtk_widget_get_window(widget));
    // The layer draws no pre-edit text; the input method shows its own.
    gtk_im_context_set_use_preedit(window->im, FALSE);
    g_signal_connect(window->im, "commit", G_CALLBACK(on_commit), raw);
    m_state->windows.emplace(raw->id, std::move(window));
    return raw->id;
}

void GtkHost::move_window(NativeWindow native, const Rect& client)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    window->client = client;
    const double scale = m_state->scale;
    const int width = std::max(1, static_cast<int>(std::lround((client.right - client.left) / scale)));
    const int height = std::max(1, static_cast<int>(std::lround((client.bottom - client.top) / scale)));
    gtk_window_move(GTK_WINDOW(window->widget), static_cast<int>(std::lround(client.left / scale)),
        static_cast<int>(std::lround(client.top / scale)));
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
    gtk_window_set_accept_focus(GTK_WINDOW(window->widget), window->kind == NativeKind::Decorated);
    gtk_widget_show(window->widget);
    if (activate && window->kind == NativeKind::Decorated)
        gtk_window_present(GTK_WINDOW(window->widget));
}

void GtkHost::set_title(NativeWindow native, const std::string& title)
{
    if (NativeWin* window = m_state->find(native))
        gtk_window_set_title(GTK_WINDOW(window->widget), title.c_str());
}

void GtkHost::set_state(NativeWindow native, WindowState state)
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return;
    GtkWindow* gtk_window = GTK_WINDOW(window->widget);
    switch (state) {
    case WindowState::Maximized:
        gtk_window_deiconify(gtk_window);
        gtk_window_maximize(gtk_window);
        break;
    case WindowState::Minimized: gtk_window_iconify(gtk_window); break;
    case WindowState::Normal:
        gtk_window_deiconify(gtk_window);
        gtk_window_unmaximize(gtk_window);
        break;
    }
}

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
    if (scale == 1) {
        gtk_widget_queue_draw_region(window->widget, damage);
        return;
    }
    // Damage in device pixels covers whole logical pixels once rounded outwards.
    cairo_region_t* logical = cairo_region_create();
    for (int i = 0, n = cairo_region_num_rectangles(damage); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage, i, &r);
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
    if (shape == CursorShape::Image && image && image->width > 0 && image->height > 0
        && image->argb.size() >= static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) {
        cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
        unsigned char* data = cairo_image_surface_get_data(pixels);
        const int stride = cairo_image_surface_get_stride(pixels);
        for (int y = 0; y < image->height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < image->width; ++x)
                row[x] = image->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)];
        }
        cairo_surface_mark_dirty(pixels);
        const double scale = m_state->scale;
        cairo_surface_set_device_scale(pixels, scale, scale);
        GdkCursor* cursor = gdk_cursor_new_from_surface(display, pixels, image->hotspot.x / scale, image->hotspot.y / scale);
        cairo_surface_destroy(pixels);
        gdk_window_set_cursor(gdk_window, cursor);
        g_object_unref(cursor);
        return;
    }
    const int key = static_cast<int>(shape == CursorShape::Image ? CursorShape::Arrow : shape);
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
    if (state.woken.exchange(false))
        return WaitResult::Event;
    GMainContext* context = g_main_context_default();
    const std::uint64_t start = state.deliveries;
    auto delivered = [&] { return state.deliveries != start; };
    // What is ready already is dispatched without blocking.
    while (!delivered() && g_main_context_iteration(context, FALSE)) {
    }
    if (delivered() || state.woken.exchange(false))
        return WaitResult::Event;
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
    return delivered() || woken || !timed_out ? WaitResult::Event : WaitResult::Timeout;
}

void GtkHost::wake()
{
    m_state->woken.store(true);
    g_main_context_wakeup(g_main_context_default());
}

bool GtkHost::virtual_clock() const
{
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
        const int scale = gdk_monitor_get_scale_factor(monitor);
        auto device = [scale](const GdkRectangle& r) {
            return Rect { r.x * scale, r.y * scale, (r.x + r.width) * scale, (r.y + r.height) * scale };
        };
        GdkRectangle bounds;
        GdkRectangle work_area;
        gdk_monitor_get_geometry(monitor, &bounds);
        gdk_monitor_get_workarea(monitor, &work_area);
        result.push_back({ device(bounds), device(work_area), primary ? monitor == primary : i == 0 });
    }
    return result;
}

int GtkHost::dpi()
{
    if (const char* forced = std::getenv("SCRIVLO_DPI")) {
        char* end = nullptr;
        const long value = std::strtol(forced, &end, 10);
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
    return KeyboardRepeat {};
}

InputState GtkHost::input_state()
{
    GdkModifierType modifiers = static_cast<GdkModifierType>(0);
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
    gdk_device_warp(pointer_device(), gdk_screen_get_default(), screen.x / m_state->scale, screen.y / m_state->scale);
}

void GtkHost::start_file_dialog(NativeWindow owner, const FileDialogRequest& request,
    std::function<void(const FileDialogResult&)> done)
{
    NativeWin* parent = m_state->find(owner);
    const bool save = request.save;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? nullptr : request.title.c_str(),
        parent ? GTK_WINDOW(parent->widget) : nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, save && request.overwrite_prompt);

    auto run = std::make_unique<FileDialogRun>();
    run->host = m_state.get();
    run->request = request;
    run->done = std::move(done);
    run->result.filter_index = request.filter_index;
    for (std::size_t i = 0; i < run->request.filters.size(); ++i) {
        const FileFilter& filter = run->request.filters[i];
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        // GTK's own patterns match case-sensitively; files copied from elsewhere are "*.TXT".
        gtk_file_filter_add_custom(gtk_filter, GTK_FILE_FILTER_DISPLAY_NAME, filter_matches,
            new std::vector<std::string>(filter.patterns), free_patterns);
        gtk_file_chooser_add_filter(chooser, gtk_filter);
        run->filters.push_back(gtk_filter);
        if (static_cast<int>(i) == request.filter_index)
            gtk_file_chooser_set_filter(chooser, gtk_filter);
    }
    if (!request.initial_folder.empty())
        gtk_file_chooser_set_current_folder(chooser, request.initial_folder.c_str());
    if (!request.proposed_name.empty()) {
        if (save) {
            gtk_file_chooser_set_current_name(chooser, request.proposed_name.c_str());
        } else if (request.proposed_name.find_first_of("*?") == std::string::npos) {
            const std::string path = request.proposed_name.front() == '/' || request.initial_folder.empty()
                ? request.proposed_name
                : request.initial_folder + "/" + request.proposed_name;
            gtk_file_chooser_set_filename(chooser, path.c_str());
        }
    }
    g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), run.get());
    g_signal_connect(dialog, "destroy", G_CALLBACK(on_file_dialog_destroyed), run.release());
    gtk_widget_show(dialog);
}

void GtkHost::start_message_box(NativeWindow owner, const MessageBoxRequest& request,
    std::function<void(MessageBoxResult)> done)
{
    NativeWin* parent = m_state->find(owner);
    const MessageBoxLayout layout = message_box_layout(request.style);
    GtkWidget* dialog = gtk_message_dialog_new(parent ? GTK_WINDOW(parent->widget) : nullptr,
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), message_type(layout.icon),
        GTK_BUTTONS_NONE, "%s", request.text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
    for (const MessageBoxLayout::Button& button : layout.buttons)
        gtk_dialog_add_button(GTK_DIALOG(dialog), button_label(button.label), button.result);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), layout.default_result);
    auto run = std::make_unique<MessageBoxRun>();
    run->host = m_state.get();
    run->close_result = layout.close_result;
    run->result = layout.close_result;
    run->done = std::move(done);
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), run.get());
    g_signal_connect(dialog, "delete-event", G_CALLBACK(keep_on_delete), nullptr);
    g_signal_connect(dialog, "destroy", G_CALLBACK(on_message_box_destroyed), run.release());
    gtk_widget_show(dialog);
}

unsigned long GtkHost::x_window_id(NativeWindow native) const
{
    NativeWin* window = m_state->find(native);
    if (!window)
        return 0;
    GdkWindow* gdk_window = gtk_widget_get_window(window->widget);
    return gdk_window ? x_window_of(gdk_window) : 0;
}

} // namespace platform::host
