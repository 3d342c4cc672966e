#include "platform/host/gtk/gtk_host.h"

#include <gtk/gtk.h>

#include "platform/host/gtk/gtk_host_state.h"

namespace platform::host {

// The grab's owner events let presses on the program's own windows arrive there as usual; only
// what happens outside them is redirected to the popup, where the layer sees it at its screen
// position and closes the menu.
void GtkHost::grab_input(NativeWindow window)
{
    NativeWin* win = m_state->find(window);
    if (win == nullptr || win->widget == nullptr)
        return;
    GdkWindow* gdk_window = gtk_widget_get_window(win->widget);
    if (gdk_window == nullptr)
        return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
    if (seat == nullptr)
        return;
    // A grab that fails (another program holds one) leaves the menu working inside the program.
    gdk_seat_grab(seat, gdk_window, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr, nullptr);
}

void GtkHost::release_input_grab()
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return;
    if (GdkSeat* seat = gdk_display_get_default_seat(display))
        gdk_seat_ungrab(seat);
}

} // namespace platform::host
