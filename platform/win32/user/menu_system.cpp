// The window menu of a top-level (GetSystemMenu): a small pop-up of the window commands, made at
// the first request, destroyed with the window, shown by Alt+Space.

#include <mutex>
#include <unordered_map>

#include "platform/win32/user/menu_bar_tracking.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/window_manager.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

// The window menus made so far, one per window, guarded by a lock of their own apart from the menu
// store's.
struct SystemMenus {
    std::mutex mutex;
    std::unordered_map<HWND, HMENU> menus;
};

SystemMenus& system_menus()
{
    static SystemMenus* instance = new SystemMenus; // outlives every static that may destroy windows
    return *instance;
}

HMENU make_system_menu()
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // Close is the default, chosen by command.
    SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    return menu;
}

/// Greys what the window's state and style do not allow, as the menu is about to show.
void update_states(HWND window, HMENU menu)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const bool zoomed = (style & WS_MAXIMIZE) != 0;
    const bool iconic = (style & WS_MINIMIZE) != 0;
    // MF_ENABLED is 0, so enabling clears the grey bits that EnableMenuItem keeps.
    auto enable = [menu](WPARAM command, bool on) {
        EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    enable(SC_RESTORE, zoomed || iconic);
    enable(SC_MOVE, !zoomed);
    // Size also needs a sizing frame.
    enable(SC_SIZE, !zoomed && !iconic && (style & WS_THICKFRAME));
    enable(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX));
    enable(SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX));
}

} // namespace

void track_system_menu(HWND window)
{
    // The menu is made here on the first use.
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr)
        return;
    update_states(window, menu);
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect {};
    // A window that is gone by now shows no menu.
    if (!read_window(window, [&](const Window& w) {
            style = w.style;
            ex_style = w.ex_style;
            rect = w.rect;
        }))
        return;
    // Under the caption's left end, where the window's icon would be.
    const RECT whole { 0, 0, rect.right - rect.left, rect.bottom - rect.top };
    // The client rectangle as if the window had no scroll bars or client edges, so these cannot
    // move the anchor.
    const RECT inside = default_client_rect(whole, style & ~(WS_VSCROLL | WS_HSCROLL),
        ex_style & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), true, false);
    const RECT on_screen = window_rect_on_screen(window);
    MenuLoop loop;
    loop.owner = window;
    loop.flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON;
    loop.system_menu = true;
    loop.anchor = { on_screen.left + inside.left, on_screen.top + inside.top };
    // When another loop runs and this one may not nest, nothing is shown and nothing is posted.
    if (!run_menu_session(loop, menu, [&loop, menu] { return open_menu_level(loop, menu, 0); }))
        return;
    // The command is posted after the loop has ended, and only while the window still exists.
    if (loop.chosen && IsWindow(window))
        PostMessageA(window, WM_SYSCOMMAND, *loop.chosen, 0);
}

void forget_window_menus(HWND window)
{
    HMENU menu = nullptr;
    {
        SystemMenus& table = system_menus();
        std::scoped_lock lock(table.mutex);
        auto it = table.menus.find(window);
        if (it == table.menus.end())
            return;
        // The entry is taken out under the table's lock, and DestroyMenu runs after that lock is
        // let go, so the two locks are never held together.
        menu = it->second;
        table.menus.erase(it);
    }
    DestroyMenu(menu);
}

} // namespace platform::user

using namespace platform::user;

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Reverting destroys the current menu and returns null; the next request makes a fresh one.
    if (bRevert) {
        forget_window_menus(hWnd);
        return nullptr;
    }
    SystemMenus& table = system_menus();
    {
        std::scoped_lock lock(table.mutex);
        if (auto it = table.menus.find(hWnd); it != table.menus.end())
            return it->second;
    }
    // The menu is made outside the table's lock, because making it takes the store's lock.
    HMENU made = make_system_menu();
    std::scoped_lock lock(table.mutex);
    // Another thread may have made one meanwhile; the first one stays.
    auto [it, added] = table.menus.emplace(hWnd, made);
    if (!added)
        DestroyMenu(made);
    return it->second;
}
