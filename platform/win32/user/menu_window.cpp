// The window class of a shown menu level: it paints its level and never takes the activation.

#include <mutex>

#include "platform/win32/user/caret.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window.h"

namespace platform::user {

namespace {

// The class name of menu windows in the Windows API.
constexpr const char* k_class_name = "#32768";

LRESULT menu_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint_menu_level(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    // Clicks on a menu level never take the activation from the owner.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SYSTIMER:
        // Only the menu hover timer is handled here; other system timers reach DefWindowProcA.
        if (wParam == k_menu_hover_timer) {
            menu_hover_timer(hwnd);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

const char* menu_window_class()
{
    // Registered once per process on the first call, even when several threads call at once.
    static std::once_flag registered;
    std::call_once(registered, [] {
        WNDCLASSA window_class {};
        window_class.style = CS_SAVEBITS;
        window_class.lpfnWndProc = menu_window_proc;
        window_class.lpszClassName = k_class_name;
        RegisterClassA(&window_class);
    });
    return k_class_name;
}

void paint_menu_level(HWND window)
{
    PAINTSTRUCT paint;
    // BeginPaint validates the window even when no level matches, so an unknown window paints
    // nothing and stops getting WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    MenuLoop* loop = current_menu_loop();
    const MenuLevel* level = nullptr;
    if (loop) {
        // Only the calling thread's innermost loop is searched; outside a loop nothing matches.
        for (const MenuLevel& l : loop->levels) {
            if (l.window == window)
                level = &l;
        }
    }
    if (level) {
        // Copies: an owner's WM_DRAWITEM may run code that changes the loop.
        const LevelLayout layout = level->layout;
        const std::vector<MenuItem> items = level->items;
        const HMENU menu = level->menu;
        const int selected = level->selected;
        const HWND owner = loop->owner;
        // The frame is drawn first, then every item with ODA_DRAWENTIRE, the selected one
        // highlighted.
        draw_menu_frame(dc, layout);
        for (std::size_t i = 0; i < items.size(); ++i)
            draw_menu_item(dc, owner, menu, items[i], layout.items[i], layout, static_cast<int>(i) == selected,
                ODA_DRAWENTIRE);
    }
    EndPaint(window, &paint);
}

} // namespace platform::user
