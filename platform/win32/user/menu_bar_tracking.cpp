// The menu bar as the outermost level of a menu loop: selecting its items, opening their
// pop-ups below them, moving between items with the keys and the pointer, choosing a command
// item of the bar itself.

#include "platform/win32/user/menu_bar_tracking.h"

#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menu_bar_layout.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

void select_bar_item(MenuLoop& loop, int index, bool by_mouse)
{
    MenuBarTrack& bar = *loop.bar;
    if (bar.selected == index)
        return;
    const int old = bar.selected;
    bar.selected = index;
    // Taken now: drawing and the owner's answer run the owner's code.
    const HWND window = bar.window;
    const HMENU menu = bar.menu;
    std::optional<MenuItem> item;
    if (index >= 0)
        item = bar.items[static_cast<std::size_t>(index)];
    draw_menu_bar_item(window, old, false);
    draw_menu_bar_item(window, index, true);
    notify_menu_select(loop, menu, item, index, by_mouse);
}

/// Selects a bar item and opens its pop-up below it (a grey one stays closed); with
/// `select_first` the pop-up's first item is selected, as the keyboard does.
void open_bar_item(MenuLoop& loop, int index, bool select_first, bool by_mouse)
{
    close_all_levels(loop);
    select_bar_item(loop, index, by_mouse);
    if (loop.done || index < 0)
        return;
    const MenuBarTrack& bar = *loop.bar;
    const MenuItem item = bar.items[static_cast<std::size_t>(index)];
    if (!item.submenu || item.grey())
        return;
    const RECT under = bar.rects[static_cast<std::size_t>(index)];
    loop.anchor = { under.left, under.bottom };
    loop.exclude = under;
    if (!open_menu_level(loop, item.submenu, index) || !select_first)
        return;
    const std::vector<MenuItem>& items = loop.levels.front().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].separator()) {
            select_menu_item(loop, 0, static_cast<int>(i), false);
            return;
        }
    }
}

/// A command item of the bar itself ends the loop with its id; grey ones and pop-up items do not.
void choose_bar_item(MenuLoop& loop, int index)
{
    const MenuItem& item = loop.bar->items[static_cast<std::size_t>(index)];
    if (item.submenu || item.separator() || item.grey())
        return;
    loop.chosen = item.id;
    loop.done = true;
}

/// What Enter, Down or a mnemonic does to a bar item: open its pop-up or choose it.
void activate_bar_item(MenuLoop& loop, int index)
{
    if (loop.bar->items[static_cast<std::size_t>(index)].submenu) {
        open_bar_item(loop, index, true, false);
        return;
    }
    select_bar_item(loop, index, false);
    choose_bar_item(loop, index);
}

/// The next item from `from` in a direction, skipping separators and wrapping around.
int step_from(const std::vector<MenuItem>& items, int from, int direction)
{
    const int count = static_cast<int>(items.size());
    for (int k = 1; k <= count; ++k) {
        const int i = ((from + direction * k) % count + count) % count;
        if (!items[static_cast<std::size_t>(i)].separator())
            return i;
    }
    return -1;
}

/// The bar items whose mnemonic is the typed character.
std::vector<int> mnemonic_matches(const std::vector<MenuItem>& items, char typed)
{
    const char wanted = static_cast<char>(base::fold_lower(static_cast<unsigned char>(typed)));
    std::vector<int> matches;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (wanted != 0 && !items[i].separator() && menu_mnemonic(items[i].text) == wanted)
            matches.push_back(static_cast<int>(i));
    }
    return matches;
}

void bar_mnemonic(MenuLoop& loop, char typed)
{
    MenuBarTrack& bar = *loop.bar;
    const std::vector<int> matches = mnemonic_matches(bar.items, typed);
    if (matches.empty()) {
        if (loop.notify()) {
            const LRESULT answer = SendMessageA(loop.owner, WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(typed), 0),
                reinterpret_cast<LPARAM>(bar.menu));
            const int index = LOWORD(static_cast<DWORD>(answer));
            const bool valid = index >= 0 && static_cast<std::size_t>(index) < bar.items.size();
            switch (HIWORD(static_cast<DWORD>(answer))) {
            case MNC_EXECUTE:
                if (valid)
                    activate_bar_item(loop, index);
                return;
            case MNC_SELECT:
                if (valid)
                    select_bar_item(loop, index, false);
                return;
            case MNC_CLOSE: dismiss_menu_loop(loop); return;
            default: break;
            }
        }
        MessageBeep(0);
        return;
    }
    if (matches.size() == 1) {
        activate_bar_item(loop, matches.front());
        return;
    }
    // Several items share the letter: each press moves to the next of them.
    int next = matches.front();
    for (int candidate : matches) {
        if (candidate > bar.selected) {
            next = candidate;
            break;
        }
    }
    select_bar_item(loop, next, false);
}

bool over_a_level(const MenuLoop& loop, POINT screen)
{
    for (const MenuLevel& level : loop.levels) {
        const RECT r { level.origin.x, level.origin.y, level.origin.x + level.layout.size.cx,
            level.origin.y + level.layout.size.cy };
        if (PtInRect(&r, screen))
            return true;
    }
    return false;
}

int bar_item_at(const MenuBarTrack& bar, POINT screen)
{
    for (std::size_t i = 0; i < bar.rects.size(); ++i) {
        if (PtInRect(&bar.rects[i], screen))
            return static_cast<int>(i);
    }
    return -1;
}

/// Runs the loop on a window's bar; `start` selects or opens what the loop begins with. A
/// command chosen is posted to the window as WM_COMMAND once the loop has ended.
template <class Start>
void track_menu_bar(HWND window, Start start)
{
    const MenuBarLayout layout = layout_menu_bar(window);
    if (layout.menu == nullptr || layout.items.empty())
        return;
    MenuLoop loop;
    loop.owner = window;
    loop.flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON;
    MenuBarTrack bar;
    bar.window = window;
    bar.menu = layout.menu;
    bar.items = layout.items;
    const RECT on_screen = window_rect_on_screen(window);
    for (RECT r : layout.rects) {
        OffsetRect(&r, on_screen.left, on_screen.top);
        bar.rects.push_back(r);
    }
    loop.bar = std::move(bar);
    if (!run_menu_session(loop, layout.menu, [&loop, &start] {
            start(loop);
            return !loop.done;
        }))
        return;
    // The loop is over: the highlight goes.
    if (IsWindow(window))
        draw_menu_bar_item(window, loop.bar->selected, false);
    if (loop.chosen && IsWindow(window))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(*loop.chosen), 0), 0);
}

} // namespace

bool handle_menu_bar_key(MenuLoop& loop, const MSG& msg)
{
    if (!loop.bar)
        return false;
    const bool key_down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    MenuBarTrack& bar = *loop.bar;
    if (loop.levels.empty()) {
        // Only the bar is shown: every key is the bar's.
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            bar_mnemonic(loop, static_cast<char>(msg.wParam));
            return true;
        }
        if (!key_down)
            return true;
        switch (msg.wParam) {
        case VK_LEFT: select_bar_item(loop, step_from(bar.items, bar.selected, -1), false); break;
        case VK_RIGHT: select_bar_item(loop, step_from(bar.items, bar.selected, 1), false); break;
        case VK_DOWN:
        case VK_UP:
            if (bar.selected >= 0 && bar.items[static_cast<std::size_t>(bar.selected)].submenu)
                open_bar_item(loop, bar.selected, true, false);
            break;
        case VK_RETURN:
            if (bar.selected >= 0)
                activate_bar_item(loop, bar.selected);
            break;
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10: dismiss_menu_loop(loop); break;
        default: break;
        }
        return true;
    }
    if (!key_down)
        return false;
    switch (msg.wParam) {
    case VK_LEFT:
        // Left in the bar's own pop-up goes to the pop-up of the item before.
        if (loop.levels.size() != 1)
            return false;
        open_bar_item(loop, step_from(bar.items, bar.selected, -1), true, false);
        return true;
    case VK_RIGHT: {
        // Right where no sub-menu opens goes to the pop-up of the next item.
        const MenuLevel& level = loop.levels.back();
        if (level.selected >= 0) {
            const MenuItem& item = level.items[static_cast<std::size_t>(level.selected)];
            if (item.submenu && !item.grey())
                return false;
        }
        open_bar_item(loop, step_from(bar.items, bar.selected, 1), true, false);
        return true;
    }
    case VK_ESCAPE:
        // Esc closes the bar's pop-up and leaves its item selected.
        if (loop.levels.size() != 1)
            return false;
        close_all_levels(loop);
        return true;
    default: return false;
    }
}

bool handle_menu_bar_mouse(MenuLoop& loop, const MSG& msg)
{
    if (!loop.bar)
        return false;
    MenuBarTrack& bar = *loop.bar;
    const int index = over_a_level(loop, msg.pt) ? -1 : bar_item_at(bar, msg.pt);
    if (index < 0) {
        if (!loop.levels.empty())
            return false;
        // Only the bar is shown: a press elsewhere ends the loop and goes on to its window.
        if (is_menu_press(msg.message)) {
            loop.outside_press = msg;
            dismiss_menu_loop(loop);
        }
        return true;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.pt.x == loop.last_pointer.x && msg.pt.y == loop.last_pointer.y)
            return true;
        loop.last_pointer = msg.pt;
        if (index == bar.selected)
            return true;
        if (!loop.levels.empty() || bar.follow_pointer)
            open_bar_item(loop, index, false, true);
        else
            select_bar_item(loop, index, true);
        return true;
    }
    if (is_menu_press(msg.message)) {
        // A press on the item whose pop-up is open closes the menu.
        if (index == bar.selected && !loop.levels.empty()) {
            dismiss_menu_loop(loop);
            return true;
        }
        bar.follow_pointer = true;
        open_bar_item(loop, index, false, true);
        return true;
    }
    if (msg.message == WM_LBUTTONUP && index == bar.selected)
        choose_bar_item(loop, index);
    return true;
}

void track_menu_bar_with_mouse(HWND window, POINT screen)
{
    const MenuBarLayout layout = layout_menu_bar(window);
    const RECT on_screen = window_rect_on_screen(window);
    const int index = menu_bar_item_at(layout, POINT { screen.x - on_screen.left, screen.y - on_screen.top });
    if (index < 0)
        return;
    track_menu_bar(window, [index](MenuLoop& loop) {
        loop.bar->follow_pointer = true;
        open_bar_item(loop, index, false, true);
    });
}

void track_menu_bar_with_key(HWND window, char key)
{
    const MenuBarLayout layout = layout_menu_bar(window);
    if (layout.menu == nullptr || layout.items.empty())
        return;
    if (key == 0) {
        const int first = step_from(layout.items, -1, 1);
        track_menu_bar(window, [first](MenuLoop& loop) { select_bar_item(loop, first, false); });
        return;
    }
    if (mnemonic_matches(layout.items, key).empty()) {
        MessageBeep(0);
        return;
    }
    track_menu_bar(window, [key](MenuLoop& loop) { bar_mnemonic(loop, key); });
}

} // namespace platform::user
