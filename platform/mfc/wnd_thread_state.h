#pragma once

// What the window objects keep per thread: the handle maps of windows and menus, the messages
// being dispatched (innermost last) and the window whose creation is hooked.

#include <deque>
#include <memory>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/wnd.h"

namespace platform::user {
struct WindowClass;
}

namespace platform::mfc {

/// A window being created through WindowCreationHook.
struct PendingCreation {
    CWnd* window = nullptr;
    /// The class whose procedure was replaced until the first message, or null when the class
    /// already routes through AfxWndProc.
    std::shared_ptr<user::WindowClass> swapped_class;
    WNDPROC original = nullptr;
    bool holds_swap_lock = false;
    bool attached = false;
};

struct WndThreadState {
    HandleMap<HWND, CWnd> windows;
    HandleMap<HMENU, CMenu> menus;
    /// The messages AfxCallWndProc is dispatching; a deque keeps earlier entries in place.
    std::deque<MSG> messages;
    PendingCreation* pending = nullptr;
    /// The CMenu whose TrackPopupMenu runs now.
    CMenu* tracking = nullptr;
};

WndThreadState& wnd_thread_state();

/// Attaches a window being created to its object, routes it through AfxWndProc keeping
/// `previous` for DefWindowProc, and calls PreSubclassWindow.
void attach_created_window(CWnd* window, HWND hwnd, WNDPROC previous);

} // namespace platform::mfc
