#pragma once

// The desktop host's state and its native windows, shared by the host, its window signals and
// its dialogs; nothing outside this folder sees them.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include <gtk/gtk.h>

#include "platform/host/gtk/conversions.h"
#include "platform/host/host.h"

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

inline bool operator==(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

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
    /// Where the host placed a window that no window manager maximized, until the desktop
    /// reports it there: configure events of earlier moves still arrive meanwhile, and the layer
    /// must not take the window back to them.
    std::optional<Rect> filled;
    /// While a key press goes through the input method, its commits belong to that press.
    bool in_key_press = false;
    std::string commit;
    ScrollAccumulator scroll;
};

} // namespace platform::host
