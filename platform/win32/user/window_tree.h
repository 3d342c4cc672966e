#pragma once

// The window manager's records: classes, windows and the process-wide handle table. One short
// lock guards the table, every record's fields and every thread queue (message_queue.h); it is
// never held while a window procedure, a hook or a host call runs. Code that needs several fields
// at once takes the lock itself through lock_user(); the helpers below take it on their own and
// must not be called with it held.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/gdi/window_surface.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"

namespace platform::user {

struct ThreadQueue;

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON small_icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menu_name = nullptr; ///< an ordinal, or points into `menu_text`
    std::string menu_text;
    std::vector<BYTE> extra;
    int windows = 0; ///< live windows of the class
};

struct Window {
    HWND handle = nullptr;
    DWORD thread_id = 0;
    std::shared_ptr<ThreadQueue> queue; ///< the owning thread's queue
    std::shared_ptr<WindowClass> window_class;
    DWORD style = 0;
    DWORD ex_style = 0;
    LONG id = 0;
    LONG_PTR user_data = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr; ///< a top-level's menu handle (not its id)
    std::vector<BYTE> extra;
    std::string text; ///< Windows-1252 bytes

    HWND parent = nullptr; ///< the desktop for top-levels
    HWND owner = nullptr;
    std::vector<HWND> children; ///< z-order, top first
    HWND last_active_popup = nullptr;

    RECT rect {};   ///< window rectangle in the parent's client coordinates (screen for top-levels)
    RECT client {}; ///< client rectangle in the same coordinates
    RECT restore_rect {}; ///< the normal position while minimized or maximized

    bool destroying = false; ///< DestroyWindow has started
    bool dead = false;       ///< WM_NCDESTROY was sent; the handle is gone

    // Painting.
    gdi::WindowRegion update;     ///< client coordinates
    bool erase_pending = false;
    bool frame_pending = false; ///< WM_NCPAINT needed
    bool internal_paint = false;

    // Top-levels (and layered popups): the native window and the backing surface.
    std::uint64_t native = 0;
    cairo_surface_t* surface = nullptr;
    POINT surface_origin {}; ///< where the surface's (0,0) sits in window coordinates
    gdi::WindowRegion damage;      ///< surface coordinates, not yet presented

    // Layered windows.
    DWORD layered_flags = 0;
    BYTE layered_alpha = 255;
    COLORREF layered_key = 0;
    /// BeginPaint hid the thread's caret, which EndPaint shows again.
    bool paint_hid_caret = false;
    /// A top-level's surface with the layered windows over it composited, as last presented.
    cairo_surface_t* composed = nullptr;
};

/// The lock behind every record and queue of the window manager.
std::unique_lock<std::mutex> lock_user();

/// The record behind a handle, dead or alive, or null. Takes the lock.
std::shared_ptr<Window> find_window(HWND hwnd);
/// A live window (not yet dead), or null with ERROR_INVALID_WINDOW_HANDLE. Takes the lock.
std::shared_ptr<Window> lookup_window(HWND hwnd);
/// As above with the lock held.
Window* live_window_locked(HWND hwnd);
/// A live window with the lock held, or null with ERROR_INVALID_WINDOW_HANDLE.
Window* checked_window_locked(HWND hwnd);
/// As above, and null with ERROR_INVALID_PARAMETER when the caller's output is missing.
Window* checked_window_locked(HWND hwnd, const void* output);
/// A live window of the calling thread, or null with ERROR_INVALID_WINDOW_HANDLE or (another
/// thread's) ERROR_ACCESS_DENIED. Takes the lock.
std::shared_ptr<Window> own_window(HWND hwnd);

/// Runs `read` on a live window with the lock held; false, running nothing, for a dead handle.
template <class Read>
bool read_window(HWND hwnd, Read&& read)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    if (w)
        read(*w);
    return w != nullptr;
}

/// What GetParent and GetDlgCtrlID answer for a control, under one lock: a control looks both up
/// for every notification it sends.
HWND parent_and_id(HWND hwnd, int& id);

/// The desktop window, parent of every top-level; it exists from first use.
HWND desktop_window();
/// As above with the lock held.
HWND desktop_window_locked();
bool is_desktop(HWND hwnd);

/// A top-level is a window whose parent is the desktop.
bool is_top_level(HWND hwnd);
/// The top-level a window belongs to (itself for a top-level), or null.
HWND top_level_of(HWND hwnd);
/// Where the window's client area's (0,0) lies on the screen.
POINT client_origin(HWND hwnd);
/// The window rectangle in screen coordinates.
RECT window_rect_on_screen(HWND hwnd);
/// The window and all its ancestors carry WS_VISIBLE.
bool visible_chain(HWND hwnd);
/// The children in z-order, top first.
std::vector<HWND> children_of(HWND hwnd);
/// This process's top-levels, top first.
std::vector<HWND> top_levels();

/// The deepest visible, enabled-or-not window at a screen point by geometry alone (no
/// WM_NCHITTEST): layered windows with WS_EX_TRANSPARENT are skipped, and with `skip_disabled`
/// disabled windows end the descent at their parent.
HWND window_at_screen_point(POINT screen, bool skip_disabled);
/// Where a point goes when the child window `transparent` answered HTTRANSPARENT: the first
/// visible sibling below it that holds the point (descended as above), else its parent.
HWND window_beneath_at_screen_point(HWND transparent, POINT screen, bool skip_disabled);

/// Calls the window procedure of a window on the calling thread, catching C++ exceptions
/// (written to stderr; the call returns 0). The window must belong to the calling thread.
LRESULT call_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/// Gives a new record its handle (never used before) and enters it in the table.
std::shared_ptr<Window> register_window(std::shared_ptr<Window> window);
/// Removes a dead window's handle from the table; the lock must be held.
void forget_window_locked(HWND hwnd);
/// A registered class by name (ignoring case) or atom, or null.
std::shared_ptr<WindowClass> find_class(LPCSTR name);
/// The live windows a thread owns; the lock must be held.
std::vector<std::shared_ptr<Window>> windows_of_thread_locked(DWORD thread_id);

} // namespace platform::user
