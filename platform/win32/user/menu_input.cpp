// The menu loop's keyboard and mouse: moving the selection, opening and closing levels,
// choosing items, and the press outside that ends the loop.

#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/message_queue.h"

namespace platform::user {

namespace {

/// The time the pointer rests on an item before its sub-menu opens (or the deeper levels close).
constexpr UINT k_show_delay_ms = 400;

// The result of hit_test; the default value (inside false, level 0, index -1) stands for a point
// outside every level window.
struct Hit {
    bool inside = false; ///< over one of the level windows
    std::size_t level = 0;
    int index = -1; ///< the item under the point, -1 on the frame
};

// Levels are tried from the innermost down, so where level windows overlap the deeper one wins.
// The point is made local by subtracting the level's origin: origin (100,50) and screen (130,70)
// give (30,20), then matched against the item rectangles.
Hit hit_test(const MenuLoop& loop, POINT screen)
{
    // Tests and then decrements, visiting size-1 down to 0; with no levels the body never runs.
    for (std::size_t l = loop.levels.size(); l-- > 0;) {
        const MenuLevel& level = loop.levels[l];
        const POINT local { screen.x - level.origin.x, screen.y - level.origin.y };
        if (local.x < 0 || local.y < 0 || local.x >= level.layout.size.cx || local.y >= level.layout.size.cy)
            continue;
        Hit hit { true, l, -1 };
        for (std::size_t i = 0; i < level.layout.items.size(); ++i) {
            const RECT& r = level.layout.items[i];
            if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom) {
                hit.index = static_cast<int>(i);
                break;
            }
        }
        return hit;
    }
    return {};
}

// The timer was set on the window of the hovered level, so that level must still exist before its
// window is used.
void stop_hover(MenuLoop& loop)
{
    if (loop.hover && loop.hover->first < loop.levels.size())
        kill_system_timer(loop.levels[loop.hover->first].window, k_menu_hover_timer);
    loop.hover.reset();
}

// A point on a level's frame (index -1) leaves the selection as it is.
void pointer_moved(MenuLoop& loop, const Hit& hit)
{
    if (!hit.inside) {
        // Leaving the menu takes the highlight off the innermost level only.
        select_menu_item(loop, loop.levels.size() - 1, -1, true);
        stop_hover(loop);
        return;
    }
    if (hit.index < 0)
        return;
    select_menu_item(loop, hit.level, hit.index, true);
    // Rechecked after select_menu_item so the item lookup below stays inside levels.
    if (hit.level >= loop.levels.size())
        return;
    const MenuItem& item = loop.levels[hit.level].items[static_cast<std::size_t>(hit.index)];
    const bool deeper = loop.levels.size() > hit.level + 1;
    const bool opened = item.submenu && deeper && loop.levels[hit.level + 1].menu == item.submenu;
    // A sub-menu item starts the timer only if its sub-menu is not already the next level; a plain
    // item starts it only when deeper levels are open, so they close. Example: resting on a plain
    // item of level 0 while level 1 is open gives deeper and change both true.
    const bool change = item.submenu ? !opened : deeper;
    stop_hover(loop);
    if (change) {
        loop.hover = std::make_pair(hit.level, hit.index);
        // Each move to another item restarts the timer, so it fires only after the pointer rests
        // k_show_delay_ms on one item.
        set_system_timer(loop.levels[hit.level].window, k_menu_hover_timer, k_show_delay_ms);
    }
}

} // namespace

// Presses and double-clicks of all three buttons, client and non-client; button releases are not
// presses.
bool is_menu_press(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: return true;
    default: return false;
    }
}

namespace {

/// Moves the selection of a level by one item, skipping separators and wrapping around.
void step_selection(MenuLoop& loop, std::size_t level, int direction)
{
    const MenuLevel& l = loop.levels[level];
    const int count = static_cast<int>(l.items.size());
    // With nothing selected, forward starts from -1 so the first step gives 0, and backward starts
    // from count so it gives count-1.
    const int base = l.selected >= 0 ? l.selected : (direction > 0 ? -1 : count);
    for (int k = 1; k <= count; ++k) {
        // The second modulo keeps the index positive: base 0, direction -1, count 5 gives ((-1 %
        // 5) + 5) % 5 = 4. With no items the loop does not run, so there is no modulo by zero.
        const int i = ((base + direction * k) % count + count) % count;
        if (!l.items[static_cast<std::size_t>(i)].separator()) {
            select_menu_item(loop, level, i, false);
            return;
        }
    }
}

void select_end(MenuLoop& loop, std::size_t level, bool last)
{
    const MenuLevel& l = loop.levels[level];
    const int count = static_cast<int>(l.items.size());
    for (int k = 0; k < count; ++k) {
        const int i = last ? count - 1 - k : k;
        if (!l.items[static_cast<std::size_t>(i)].separator()) {
            select_menu_item(loop, level, i, false);
            return;
        }
    }
}

// Typed characters are folded to lower case; a character folding to 0 matches nothing.
void mnemonic(MenuLoop& loop, std::size_t level, char typed)
{
    const char wanted = static_cast<char>(base::fold_lower(static_cast<unsigned char>(typed)));
    const MenuLevel& l = loop.levels[level];
    std::vector<int> matches;
    for (std::size_t i = 0; i < l.items.size(); ++i) {
        if (!l.items[i].separator() && wanted != 0 && menu_mnemonic(l.items[i].text) == wanted)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty()) {
        if (loop.notify()) {
            // WM_MENUCHAR carries the character in the low word, MF_POPUP in the high word and the
            // menu in lParam; the answer's high word picks the action and its low word the item.
            const LRESULT answer = SendMessageA(loop.owner, WM_MENUCHAR,
                MAKEWPARAM(static_cast<BYTE>(typed), static_cast<WORD>(MF_POPUP)), reinterpret_cast<LPARAM>(l.menu));
            const int index = LOWORD(static_cast<DWORD>(answer));
            switch (HIWORD(static_cast<DWORD>(answer))) {
            case MNC_EXECUTE: activate_menu_item(loop, level, index, true); return;
            case MNC_SELECT: select_menu_item(loop, level, index, false); return;
            case MNC_CLOSE: dismiss_menu_loop(loop); return;
            default: break;
            }
        }
        MessageBeep(0);
        return;
    }
    if (matches.size() == 1) {
        activate_menu_item(loop, level, matches.front(), true);
        return;
    }
    // Several items share the letter: each press moves to the next of them.
    int next = matches.front();
    // The first match after the current selection, wrapping to the first match: matches {1,4,6}
    // with 4 selected gives 6, with 6 selected gives 1.
    for (int candidate : matches) {
        if (candidate > l.selected) {
            next = candidate;
            break;
        }
    }
    select_menu_item(loop, level, next, false);
}

} // namespace

void handle_menu_key(MenuLoop& loop, const MSG& msg)
{
    // The menu bar gets the message first; everything else acts on the innermost level.
    if (handle_menu_bar_key(loop, msg) || loop.levels.empty())
        return;
    const std::size_t level = loop.levels.size() - 1;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (msg.wParam) {
        case VK_DOWN: step_selection(loop, level, 1); break;
        case VK_UP: step_selection(loop, level, -1); break;
        case VK_HOME: select_end(loop, level, false); break;
        case VK_END: select_end(loop, level, true); break;
        case VK_RIGHT: open_selected_submenu(loop, level, true); break;
        // On the outermost level Left does nothing here.
        case VK_LEFT:
            if (level > 0)
                close_levels_after(loop, level - 1);
            break;
        case VK_ESCAPE:
            if (level > 0)
                close_levels_after(loop, level - 1);
            else
                dismiss_menu_loop(loop);
            break;
        case VK_RETURN:
            if (loop.levels[level].selected >= 0)
                activate_menu_item(loop, level, loop.levels[level].selected, true);
            break;
        case VK_MENU:
        case VK_F10: dismiss_menu_loop(loop); break;
        default: break;
        }
        return;
    case WM_CHAR:
    case WM_SYSCHAR: mnemonic(loop, level, static_cast<char>(msg.wParam)); return;
    default: return;
    }
}

void handle_menu_mouse(MenuLoop& loop, const MSG& msg)
{
    // Keys and the mouse are handled the same way: menu bar first, then the open levels.
    if (handle_menu_bar_mouse(loop, msg) || loop.levels.empty())
        return;
    const Hit hit = hit_test(loop, msg.pt);
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        // Repeated move messages at an unchanged position are ignored, so they cannot restart the
        // hover timer.
        if (msg.pt.x == loop.last_pointer.x && msg.pt.y == loop.last_pointer.y)
            return;
        loop.last_pointer = msg.pt;
        pointer_moved(loop, hit);
        return;
    }
    if (is_menu_press(msg.message)) {
        if (!hit.inside) {
            // The press is kept in outside_press before the loop is dismissed.
            loop.outside_press = msg;
            dismiss_menu_loop(loop);
            return;
        }
        if (hit.index < 0)
            return;
        select_menu_item(loop, hit.level, hit.index, true);
        stop_hover(loop);
        // A press on a sub-menu item opens it at once, without waiting for the hover delay.
        if (hit.level < loop.levels.size() && loop.levels[hit.level].items[static_cast<std::size_t>(hit.index)].submenu)
            open_selected_submenu(loop, hit.level, false);
        return;
    }
    // The right button chooses items only when the loop runs with TPM_RIGHTBUTTON.
    const bool release = msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (loop.flags & TPM_RIGHTBUTTON));
    if (!release || !hit.inside || hit.index < 0)
        return;
    // A sub-menu item opened on the press or the hover; releasing over it keeps it open.
    if (loop.levels[hit.level].items[static_cast<std::size_t>(hit.index)].submenu)
        return;
    activate_menu_item(loop, hit.level, hit.index, false);
}

// The timer is killed first, so each arming fires once. A firing is ignored when the hovered level
// has closed, belongs to another window or has since moved its selection.
void menu_hover_timer(HWND window)
{
    kill_system_timer(window, k_menu_hover_timer);
    MenuLoop* loop = current_menu_loop();
    if (loop == nullptr || !loop->hover)
        return;
    const auto [level, index] = *loop->hover;
    loop->hover.reset();
    if (level >= loop->levels.size() || loop->levels[level].window != window || loop->levels[level].selected != index)
        return;
    const MenuItem& item = loop->levels[level].items[static_cast<std::size_t>(index)];
    // A greyed sub-menu item does not open; like a plain item it closes the deeper levels.
    if (item.submenu && !item.grey())
        open_selected_submenu(*loop, level, false);
    else
        close_levels_after(*loop, level);
}

} // namespace platform::user
