/*
 * Turns the GDK signals of a native top-level into EventSink calls, each made through the host's
 * deliver. Every handler casts `data` to the window's NativeWin and reads shared host state
 * (scale, device conversion, keys_down) along with the window's cached client rect, state, scroll
 * sums and input-method commit buffer. Configure and window-state events are reported only when
 * they change the cached value. During a key press the input method runs synchronously, so the
 * text it commits travels on the key event. Commits outside a key press become separate text
 * events.
 */
#include "platform/host/gtk/gtk_signals.h"

#include <string>
#include <utility>

#include "platform/host/gtk/gtk_host_state.h"

namespace platform::host {

// Shift, Control, Alt and the three buttons come from the event's mask; the lock keys are read
// from the default display's keymap at call time.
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

// ---- window signals ----------------------------------------------------------------------------

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    // Before the layer first presents there is nothing to copy, so FALSE leaves drawing to GTK.
    if (!window->surface)
        return FALSE;
    const int scale = window->host->scale;
    cairo_surface_t* source = window->surface;
    cairo_surface_t* scaled = nullptr;
    if (scale != 1) {
        // A view of the layer's surface whose device pixels fall one to one on the window's.
        scaled = cairo_surface_create_for_rectangle(window->surface, 0, 0,
            window->client.right - window->client.left, window->client.bottom - window->client.top);
        // For example, at scale 2 a client rect 800 device pixels wide becomes a 400-unit-wide
        // user space, so painting at 0,0 fills the widget exactly.
        cairo_surface_set_device_scale(scaled, scale, scale);
        source = scaled;
    }
    cairo_save(cr);
    // SOURCE replaces the window's pixels, alpha included, rather than blending over what was
    // drawn before.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Only the temporary view is released; the window's own surface stays with the window.
    if (scaled)
        cairo_surface_destroy(scaled);
    return TRUE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    // Returning TRUE keeps GTK from destroying the window; the sink decides whether it closes.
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
    // Both corners go through device(), so the rect is in the layer's device pixels.
    const Rect client { host.device(x), host.device(y), host.device(x + event->width),
        host.device(y + event->height) };
    // While a rect the host expects is pending, configures that do not match it are dropped as
    // stale; the matching one clears it and goes on.
    if (window->filled) {
        if (!(client == *window->filled))
            return FALSE;
        window->filled.reset();
    }
    // Only a real change reaches the sink; FALSE lets GTK's default handling go on.
    if (!(client == window->client)) {
        window->client = client;
        host.deliver([&](EventSink& sink) { sink.configured(window->id, client); });
    }
    return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    auto* window = static_cast<NativeWin*>(data);
    // Iconified is tested first, so a maximized window that gets minimized reports Minimized.
    const WindowState state = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) ? WindowState::Minimized
        : (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)                    ? WindowState::Maximized
                                                                                     : WindowState::Normal;
    if (state != window->state) {
        window->state = state;
        window->host->deliver([&](EventSink& sink) { sink.state_changed(window->id, state); });
    }
    return FALSE;
}

namespace {

/// Hands a mouse event to the sink at the event's screen position, with the keys and buttons the
/// event says were held.
template <class GdkPointerEvent>
void deliver_mouse(NativeWin& window, MouseEvent mouse, const GdkPointerEvent& event)
{
    GtkHostState& host = *window.host;
    // Root coordinates keep the position screen-relative whichever window the event came through.
    mouse.screen = { host.device(event.x_root), host.device(event.y_root) };
    mouse.state = input_state_of(event.state);
    host.deliver([&](EventSink& sink) { sink.mouse(window.id, mouse); });
}

} // namespace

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
    // Only the first three buttons are reported; any other button is swallowed with TRUE.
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
    // The id is copied so that send never reads the window after a delivery that may have
    // destroyed it.
    const NativeWindow id = window->id;
    ScrollEvent scroll;
    scroll.screen = { host.device(event->x_root), host.device(event->y_root) };
    scroll.state = input_state_of(event->state);
    auto send = [&](int delta, bool horizontal) {
        // Zero deltas are dropped, for example when a smooth scroll axis has not yet built up a
        // step.
        if (delta == 0)
            return;
        scroll.delta = delta;
        scroll.horizontal = horizontal;
        host.deliver([&](EventSink& sink) { sink.scroll(id, scroll); });
    };
    switch (event->direction) {
    // One notch is 120; up and right are positive, down and left negative.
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
    // Translates the hardware keycode with no modifiers in the event's group: Shift+a gives keyval
    // A but unshifted a. If translation fails, the event's keyval is used.
    key.unshifted_keysym = gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                               static_cast<GdkModifierType>(0), event->group, &unshifted, nullptr, nullptr, nullptr)
        ? unshifted
        : event->keyval;
    key.state = input_state_of(event->state);
    // insert reports false when the keycode is already down, so an auto-repeated press is flagged
    // as a repeat; a release forgets the key.
    if (key.press)
        key.repeat = !host.keys_down.insert(event->hardware_keycode).second;
    else
        host.keys_down.erase(event->hardware_keycode);

    // While the flag is set, on_commit appends to `commit` instead of delivering. Clearing before
    // filtering keeps earlier text from riding on this key.
    window->in_key_press = key.press;
    window->commit.clear();
    gtk_im_context_filter_keypress(window->im, event);
    window->in_key_press = false;
    // Cleared after the move because a moved-from string has unspecified contents.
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
    // The text is copied into a std::string before the sink sees it.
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
    // FALSE lets GTK's own focus handling run as well.
    return FALSE;
}

} // namespace platform::host
