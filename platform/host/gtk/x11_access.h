#pragma once

// The few X11 calls GDK does not wrap. Kept in their own file because Xlib's macros (None,
// Status, Bool...) collide with ordinary C++ names.

#include <optional>

typedef struct _GdkDisplay GdkDisplay;
typedef struct _GdkWindow GdkWindow;
typedef struct _GdkScreen GdkScreen;

namespace platform::host {

struct XkbRepeat {
    unsigned int delay_ms = 0;
    unsigned int interval_ms = 0;
};

/// The server's keyboard repeat controls; nullopt when XKB does not answer.
std::optional<XkbRepeat> query_xkb_repeat(GdkDisplay* display);

/// Whether a window manager runs that maximizes windows on request; without one (a bare X
/// server) the request is lost.
bool window_manager_maximizes(GdkScreen* screen);

/// The X window behind a realized GDK window.
unsigned long x_window_of(GdkWindow* window);

} // namespace platform::host
