/*
 * Connects the window manager to the host that shows native windows. It picks the host, gives it
 * the input sink and the primary monitor once per host, and maps between HWNDs and native windows.
 * The top_level_* functions turn a desktop move, state change, close request or focus change into
 * the messages and activation the window would get from the matching Win32 calls, without pushing
 * the change back to the host. Whether the application as a whole is active is kept in
 * g_application_active under lock_user().
 */
#include "platform/win32/user/window_host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/win32/base/system.h"
#include "platform/win32/user/input_sink.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// The host whose sink and monitor were last set up; comparing it with the current host reruns the
// wiring when a different host is installed.
std::atomic<platform::host::Host*> g_wired { nullptr };
bool g_application_active = false; ///< guarded by lock_user()

} // namespace

platform::host::Host& window_host()
{
    platform::host::Host* host = platform::host::current_host_or_fallback();
    if (host == nullptr) {
        // A program that shows windows installs a host, or a fallback for runs without a desktop,
        // before its first window.
        std::fputs("no host shows the windows: neither a host nor a fallback host was installed\n", stderr);
        std::abort();
    }
    // Double-checked: the acquire load is the fast path, the mutex lets one thread wire a host,
    // and the release store comes only after the sink and monitor are set, so a thread that sees
    // the host here also sees it wired.
    if (g_wired.load(std::memory_order_acquire) != host) {
        static std::mutex wiring;
        std::scoped_lock lock(wiring);
        if (g_wired.load() != host) {
            host->set_sink(&input_event_sink());
            // The work area comes along, or centring a dialog would aim at a screen that is not there.
            for (const platform::host::Monitor& m : host->monitors())
                if (m.primary)
                    set_primary_monitor({ m.bounds.right - m.bounds.left, m.bounds.bottom - m.bounds.top,
                                          { m.work_area.left, m.work_area.top, m.work_area.right, m.work_area.bottom },
                                          host->dpi() });
            g_wired.store(host, std::memory_order_release);
        }
    }
    return *host;
}

HWND window_of_native(platform::host::NativeWindow native)
{
    if (!native)
        return nullptr;
    auto lock = lock_user();
    // Only the desktop's direct children are searched, so a native handle is matched against
    // top-levels alone.
    for (HWND h : live_window_locked(desktop_window_locked())->children) {
        Window* w = live_window_locked(h);
        if (w && w->native == native)
            return h;
    }
    return nullptr;
}

platform::host::NativeWindow native_of_window(HWND hwnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    return w ? w->native : 0;
}

void raise_native_window(HWND top_level)
{
    // native_of_window has released the lock before the host is called, and 0 for a dead or
    // unknown handle skips the raise.
    if (platform::host::NativeWindow native = native_of_window(top_level))
        if (IsWindowVisible(top_level))
            window_host().show_window(native, true, true);
}

void top_level_configured(HWND hwnd, const platform::host::Rect& client)
{
    RECT frame;
    RECT rect;
    bool alive = read_window(hwnd, [&](const Window& w) {
        rect = w.rect;
        frame = host_frame(w.style, w.ex_style);
        if (!w.surface)
            return;
        // What lies around the surface inside the window rectangle.
        SIZE size = gdi::window_surface_size(w.surface);
        // The frame becomes the margins between surface and window rectangle: an 800x600 window
        // with origin (8,31) and a 784x561 surface gives {8,31,8,8}.
        frame = { w.surface_origin.x, w.surface_origin.y, rect.right - rect.left - w.surface_origin.x - size.cx,
            rect.bottom - rect.top - w.surface_origin.y - size.cy };
    });
    if (!alive)
        return;
    // With client {100,100,884,661} and frame {8,31,8,8}, this gives x=92, y=69, cx=800, cy=600.
    int x = client.left - frame.left;
    int y = client.top - frame.top;
    int cx = client.right - client.left + frame.left + frame.right;
    int cy = client.bottom - client.top + frame.top + frame.bottom;
    // A configure that matches the record sends no WM_WINDOWPOSCHANGING/CHANGED.
    if (x == rect.left && y == rect.top && cx == rect.right - rect.left && cy == rect.bottom - rect.top)
        return;
    set_window_pos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE, true);
}

void top_level_state_changed(HWND hwnd, platform::host::WindowState state)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    switch (state) {
    case platform::host::WindowState::Maximized:
        // Each case calls ShowWindow only when the style does not already match, so the host's
        // report of a state the window already has sends no messages.
        if (!(style & WS_MAXIMIZE))
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    case platform::host::WindowState::Minimized:
        if (!(style & WS_MINIMIZE))
            ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
        break;
    case platform::host::WindowState::Normal:
        if (style & (WS_MAXIMIZE | WS_MINIMIZE))
            ShowWindow(hwnd, SW_RESTORE);
        break;
    }
}

void top_level_close_requested(HWND hwnd) { SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

void top_level_focus_changed(HWND hwnd, bool focused)
{
    bool was_active;
    {
        // Read and replace under one lock, so only one caller sees each transition of application
        // activity.
        auto lock = lock_user();
        was_active = g_application_active;
        g_application_active = focused;
    }
    if (focused != was_active) {
        for (HWND top : top_levels()) {
            std::shared_ptr<Window> w = find_window(top);
            // WM_ACTIVATEAPP goes only to top-levels of the calling thread, and only when activity
            // flips.
            if (w && w->thread_id == GetCurrentThreadId())
                SendMessageA(top, WM_ACTIVATEAPP, focused ? TRUE : FALSE, 0);
        }
    }
    if (focused) {
        // Focus lands on the last active popup, such as an open dialog owned by hwnd, else on
        // hwnd.
        HWND target = GetLastActivePopup(hwnd);
        if (GetActiveWindow() != target)
            activate_window(target ? target : hwnd, WA_ACTIVE);
    } else if (GetActiveWindow() == hwnd) {
        activate_window(nullptr, WA_INACTIVE);
    }
}

} // namespace platform::user
