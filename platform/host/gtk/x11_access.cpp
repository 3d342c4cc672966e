/*
 * Wraps the X11 queries GDK lacks: XKB auto-repeat delay and interval, whether the window manager
 * advertises both maximize hints, and a GDK window's XID. On non-X11 displays and screens the
 * answers are nullopt and true.
 */
#include "platform/host/gtk/x11_access.h"

#include <gdk/gdkx.h>
#include <X11/XKBlib.h>

namespace platform::host {

std::optional<XkbRepeat> query_xkb_repeat(GdkDisplay* display)
{
    if (!GDK_IS_X11_DISPLAY(display))
        return std::nullopt;
    XkbDescPtr description = XkbAllocKeyboard();
    if (!description)
        return std::nullopt;
    std::optional<XkbRepeat> repeat;
    if (XkbGetControls(GDK_DISPLAY_XDISPLAY(display), XkbRepeatKeysMask, description) == Success
        && description->ctrls) {
        repeat = XkbRepeat { description->ctrls->repeat_delay, description->ctrls->repeat_interval };
    }
    // The description is freed whether or not the controls were read.
    XkbFreeKeyboard(description, 0, True);
    return repeat;
}

bool window_manager_maximizes(GdkScreen* screen)
{
    // Non-X11 screens are assumed to have a compositor that maximizes.
    if (!GDK_IS_X11_SCREEN(screen))
        return true;
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"))
        && gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

unsigned long x_window_of(GdkWindow* window)
{
    return GDK_WINDOW_XID(window);
}

} // namespace platform::host
