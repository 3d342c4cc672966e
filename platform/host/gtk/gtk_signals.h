#pragma once

// The signal handlers of a native top-level, which GtkHost::create_window connects: each turns a
// GDK event into a sink call. `data` is the window's NativeWin.

#include <gtk/gtk.h>

#include "platform/host/host.h"

namespace platform::host {

/// The keys and buttons a GDK modifier mask holds down, with the lock keys' current state.
InputState input_state_of(guint modifiers);

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer data);
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data);
gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data);
gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer data);
gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer data);
gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer data);
gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data);
void on_commit(GtkIMContext*, gchar* text, gpointer data);
gboolean on_focus(GtkWidget*, GdkEventFocus* event, gpointer data);

} // namespace platform::host
