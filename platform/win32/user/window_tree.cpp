/*
 * Keeps the process-wide table of window records and answers tree and geometry queries from it,
 * both as internal helpers and as the Win32 tree, enumeration, hit-testing and coordinate entry
 * points. Each function takes lock_user() itself or, when named _locked, expects it held, and
 * enumeration callbacks and window procedures are called only after it is released. The desktop
 * record is made on first lookup and is the root: top-levels are its children. Child rectangles
 * are stored relative to the parent's client area, so screen positions come from adding client
 * origins up the parent chain. Hit testing walks children in z-order, top first.
 */
#include "platform/win32/user/window_tree.h"

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_tables.h"

namespace platform::user {

// Never destroyed: threads and static destructors may still reach the windows.
Tables& tables()
{
    static Tables* instance = new Tables;
    return *instance;
}

HWND desktop_window_locked()
{
    Tables& t = tables();
    if (!t.desktop) {
        auto desktop = std::make_shared<Window>();
        // The desktop takes the next counter value as its handle and is entered in the table, so
        // live_window_locked finds it like any other record.
        desktop->handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(t.next_handle));
        t.next_handle += 2;
        desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
        // The screen size is read once, when the desktop is first made.
        RECT screen { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
        desktop->rect = screen;
        desktop->client = screen;
        t.windows[desktop->handle] = desktop;
        t.desktop = desktop->handle;
    }
    return t.desktop;
}

namespace {

POINT client_origin_locked(const Window* w)
{
    // Client rectangles sit in the parent's client coordinates, so adding the parent's screen
    // origin recursively gives screen coordinates: a child client at (10,20) in a top-level whose
    // client starts at (108,131) lies at (118,151).
    POINT origin { w->client.left, w->client.top };
    if (is_desktop(w->handle))
        return { 0, 0 };
    // A dead or missing parent ends the climb, leaving the origin relative to that parent.
    Window* parent = live_window_locked(w->parent);
    if (parent) {
        POINT p = client_origin_locked(parent);
        origin.x += p.x;
        origin.y += p.y;
    }
    return origin;
}

RECT rect_on_screen_locked(const Window* w)
{
    RECT r = w->rect;
    // The desktop's rectangle is already the screen; for a top-level the desktop's origin (0,0)
    // leaves the rectangle unchanged.
    if (is_desktop(w->handle))
        return r;
    Window* parent = live_window_locked(w->parent);
    if (parent) {
        POINT p = client_origin_locked(parent);
        r.left += p.x;
        r.right += p.x;
        r.top += p.y;
        r.bottom += p.y;
    }
    return r;
}

// Half-open: a point on the right or bottom edge lies outside.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

HWND descend_locked(Window* w, POINT screen, bool skip_disabled)
{
    RECT client = w->client;
    POINT origin = client_origin_locked(w);
    OffsetRect(&client, origin.x - client.left, origin.y - client.top);
    // A point on the frame or caption, outside the client area, stops the descent at this window.
    if (!contains(client, screen))
        return w->handle;
    // Children are top first, so the first one that holds the point is the topmost.
    for (HWND child_handle : w->children) {
        Window* child = live_window_locked(child_handle);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        // Only windows carrying both WS_EX_LAYERED and WS_EX_TRANSPARENT let the point through.
        if ((child->ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
            continue;
        if (!contains(rect_on_screen_locked(child), screen))
            continue;
        // A disabled child that covers the point yields the parent; windows beneath it are not
        // tried.
        if (skip_disabled && (child->style & WS_DISABLED))
            return w->handle;
        return descend_locked(child, screen, skip_disabled);
    }
    return w->handle;
}

} // namespace

std::unique_lock<std::mutex> lock_user() { return std::unique_lock<std::mutex>(tables().mutex); }

Window* live_window_locked(HWND hwnd)
{
    auto& windows = tables().windows;
    auto it = windows.find(hwnd);
    // Dead records stay in the table until forgotten but count as absent here.
    if (it == windows.end() || it->second->dead)
        return nullptr;
    return it->second.get();
}

std::shared_ptr<Window> find_window(HWND hwnd)
{
    auto lock = lock_user();
    auto& windows = tables().windows;
    auto it = windows.find(hwnd);
    // Dead records are returned too; lookup_window filters them.
    return it == windows.end() ? nullptr : it->second;
}

std::shared_ptr<Window> lookup_window(HWND hwnd)
{
    std::shared_ptr<Window> w = find_window(hwnd);
    if (!w || w->dead) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w;
}

Window* checked_window_locked(HWND hwnd)
{
    Window* w = live_window_locked(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Window* checked_window_locked(HWND hwnd, const void* output)
{
    Window* w = checked_window_locked(hwnd);
    // The output is checked only for a live window, so a bad handle reports
    // ERROR_INVALID_WINDOW_HANDLE first.
    if (w && !output) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return w;
}

std::shared_ptr<Window> own_window(HWND hwnd)
{
    std::shared_ptr<Window> w = lookup_window(hwnd);
    if (w && w->thread_id != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return w;
}

HWND desktop_window()
{
    auto lock = lock_user();
    return desktop_window_locked();
}

bool is_desktop(HWND hwnd) { return hwnd && hwnd == tables().desktop; }

bool is_top_level(HWND hwnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    return w && is_desktop(w->parent);
}

HWND top_level_of(HWND hwnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    // Climbs until the parent is the desktop; a dead ancestor on the way gives null.
    while (w && !is_desktop(w->parent)) {
        Window* parent = live_window_locked(w->parent);
        if (!parent)
            return nullptr;
        w = parent;
    }
    // The desktop itself has no top-level.
    return w && !is_desktop(w->handle) ? w->handle : nullptr;
}

POINT client_origin(HWND hwnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    return w ? client_origin_locked(w) : POINT {};
}

RECT window_rect_on_screen(HWND hwnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    return w ? rect_on_screen_locked(w) : RECT {};
}

bool visible_chain(HWND hwnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    if (!w)
        return false;
    // The desktop's own style is not checked; reaching it gives true, a dead ancestor false.
    while (w && !is_desktop(w->handle)) {
        if (!(w->style & WS_VISIBLE))
            return false;
        w = live_window_locked(w->parent);
    }
    return w != nullptr;
}

std::vector<HWND> children_of(HWND hwnd)
{
    auto lock = lock_user();
    // A null handle stands for the desktop.
    Window* w = live_window_locked(hwnd ? hwnd : desktop_window_locked());
    return w ? w->children : std::vector<HWND> {};
}

std::vector<HWND> top_levels()
{
    auto lock = lock_user();
    // desktop_window_locked makes the desktop if needed, so this lookup does not come back null.
    return live_window_locked(desktop_window_locked())->children;
}

HWND window_at_screen_point(POINT screen, bool skip_disabled)
{
    auto lock = lock_user();
    Window* desktop = live_window_locked(desktop_window_locked());
    for (HWND handle : desktop->children) {
        Window* w = live_window_locked(handle);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        if ((w->ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
            continue;
        // A top-level's rect is already in screen coordinates, so it is tested without an offset.
        if (!contains(w->rect, screen))
            continue;
        return descend_locked(w, screen, skip_disabled);
    }
    return nullptr;
}

HWND window_beneath_at_screen_point(HWND transparent, POINT screen, bool skip_disabled)
{
    auto lock = lock_user();
    Window* w = live_window_locked(transparent);
    Window* parent = w ? live_window_locked(w->parent) : nullptr;
    if (!parent)
        return nullptr;
    const std::vector<HWND>& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), transparent);
    // A window missing from its parent's children resolves to the parent.
    if (it == siblings.end())
        return parent->handle;
    // Siblings after it in the list lie lower in z-order.
    for (++it; it != siblings.end(); ++it) {
        Window* sibling = live_window_locked(*it);
        if (!sibling || !(sibling->style & WS_VISIBLE))
            continue;
        if (!contains(rect_on_screen_locked(sibling), screen))
            continue;
        if (skip_disabled && (sibling->style & WS_DISABLED))
            return parent->handle;
        return descend_locked(sibling, screen, skip_disabled);
    }
    return parent->handle;
}

LRESULT call_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        auto lock = lock_user();
        Window* w = checked_window_locked(hwnd);
        if (!w)
            return 0;
        // The procedure is read under the lock and called after it is released, so it may call
        // functions that take the lock.
        proc = w->proc;
    }
    return CallWindowProcA(proc, hwnd, message, wParam, lParam);
}

HWND parent_and_id(HWND hwnd, int& id)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hwnd);
    // id is 0 when the handle is not live.
    id = w ? int(w->id) : 0;
    if (!w)
        return nullptr;
    // A child answers its parent (null under the desktop); any other window answers its owner.
    if (w->style & WS_CHILD)
        return is_desktop(w->parent) ? nullptr : w->parent;
    return w->owner;
}

} // namespace platform::user

using namespace platform::user;

// ---- tree ---------------------------------------------------------------------------------------

HWND GetDesktopWindow() { return desktop_window(); }

HWND GetParent(HWND hWnd)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hWnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return is_desktop(w->parent) ? nullptr : w->parent;
    return w->owner;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hWnd);
    if (!w)
        return nullptr;
    // The first child is the topmost.
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (uCmd == GW_OWNER)
        return w->owner;
    if (uCmd == GW_ENABLEDPOPUP) {
        // Scans top-levels top first for a visible, enabled window owned by hWnd; hWnd itself is
        // never returned.
        for (HWND h : live_window_locked(desktop_window_locked())->children) {
            Window* popup = live_window_locked(h);
            if (popup && popup->owner == hWnd && (popup->style & WS_VISIBLE) && !(popup->style & WS_DISABLED))
                return h;
        }
        return nullptr;
    }
    Window* parent = live_window_locked(w->parent);
    if (!parent)
        return nullptr;
    const std::vector<HWND>& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    if (it == siblings.end())
        return nullptr;
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // Next means lower in z-order, previous higher.
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        // Unknown commands reach here only after the sibling lookup, so a window with no live
        // parent returns null without setting this error.
        SetLastError(ERROR_INVALID_GW_COMMAND);
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    std::vector<HWND> children = children_of(hWnd);
    return children.empty() ? nullptr : children.front();
}

HWND GetAncestor(HWND hwnd, UINT gaFlags)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hwnd);
    if (!w)
        return nullptr;
    // The desktop has no ancestor.
    if (is_desktop(hwnd))
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
    case GA_ROOTOWNER:
        // GA_ROOT climbs parents to the top-level, stopping early at a dead parent.
        while (!is_desktop(w->parent)) {
            Window* parent = live_window_locked(w->parent);
            if (!parent)
                break;
            w = parent;
        }
        if (gaFlags == GA_ROOTOWNER) {
            // GA_ROOTOWNER then follows owners from that top-level to the first window without a
            // live owner.
            while (w->owner) {
                Window* owner = live_window_locked(w->owner);
                if (!owner)
                    break;
                w = owner;
            }
        }
        return w->handle;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    auto lock = lock_user();
    Window* w = live_window_locked(hWnd);
    // Only WS_CHILD windows continue the climb, so owned popups never count as children.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == hWndParent)
            return TRUE;
        w = live_window_locked(w->parent);
    }
    return FALSE;
}

HWND GetLastActivePopup(HWND hWnd)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hWnd);
    if (!w)
        return nullptr;
    Window* popup = live_window_locked(w->last_active_popup);
    if (popup && (popup->style & WS_VISIBLE) && !(popup->style & WS_DISABLED))
        return popup->handle;
    // A dead, hidden or disabled last popup falls back to hWnd itself.
    return hWnd;
}

namespace {

BOOL enumerate(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM lParam)
{
    for (HWND h : handles) {
        // Runs without the lock; IsWindow skips windows destroyed by earlier callbacks, and a
        // callback returning FALSE stops the walk with FALSE.
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    }
    return TRUE;
}

void collect_descendants(HWND hwnd, std::vector<HWND>& out)
{
    // Depth-first, parent before its children; each level takes the lock separately, so the list
    // is not one snapshot.
    for (HWND child : children_of(hwnd)) {
        out.push_back(child);
        collect_descendants(child, out);
    }
}

} // namespace

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return enumerate(top_levels(), lpEnumFunc, lParam);
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> all;
    // A null parent enumerates everything under the desktop.
    collect_descendants(hWndParent ? hWndParent : desktop_window(), all);
    return enumerate(all, lpEnumFunc, lParam);
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam)
{
    std::vector<HWND> mine;
    {
        auto lock = lock_user();
        // Only top-levels are matched against the thread.
        for (HWND h : live_window_locked(desktop_window_locked())->children) {
            Window* w = live_window_locked(h);
            if (w && w->thread_id == dwThreadId)
                mine.push_back(h);
        }
    }
    return enumerate(mine, lpfn, lParam);
}

HWND WindowFromPoint(POINT Point) { return window_at_screen_point(Point, true); }

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hwnd);
    if (!w)
        return nullptr;
    // pt is in the window's client coordinates, the same ones the children's rects use.
    RECT client { 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top };
    if (!contains(client, pt))
        return nullptr;
    for (HWND h : w->children) {
        Window* child = live_window_locked(h);
        if (!child)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (child->ex_style & WS_EX_TRANSPARENT))
            continue;
        // Only direct children are tested; none holding the point yields hwnd itself, a point
        // outside the client area null.
        if (contains(child->rect, pt))
            return h;
    }
    return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

// ---- geometry queries ---------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hWnd, lpRect);
    if (!w)
        return FALSE;
    *lpRect = rect_on_screen_locked(w);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hWnd, lpRect);
    if (!w)
        return FALSE;
    *lpRect = { 0, 0, std::max<LONG>(0, w->client.right - w->client.left), std::max<LONG>(0, w->client.bottom - w->client.top) };
    // Widths and heights are clamped at 0, so an inverted client rectangle reports as empty.
    return TRUE;
}

namespace {

/// Moves a point by a window's client origin: +1 from client to screen, -1 back.
BOOL shift_by_client_origin(HWND hwnd, LPPOINT point, int direction)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hwnd, point);
    if (!w)
        return FALSE;
    // direction is +1 for client to screen and -1 for screen to client.
    POINT origin = client_origin_locked(w);
    point->x += direction * origin.x;
    point->y += direction * origin.y;
    return TRUE;
}

} // namespace

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) { return shift_by_client_origin(hWnd, lpPoint, 1); }

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) { return shift_by_client_origin(hWnd, lpPoint, -1); }

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    auto lock = lock_user();
    // A null window stands for the screen.
    auto origin = [](HWND hwnd, POINT& at) {
        // A null handle keeps the origin at (0,0), the screen; a handle that is not live fails the
        // call.
        Window* w = hwnd ? checked_window_locked(hwnd) : nullptr;
        if (w)
            at = client_origin_locked(w);
        return w || !hwnd;
    };
    POINT from {};
    POINT to {};
    if (!origin(hWndFrom, from) || !origin(hWndTo, to))
        return 0;
    // From a client origin at (100,50) to one at (30,20), dx=70 and dy=30, so a point (5,5)
    // becomes (75,35).
    LONG dx = from.x - to.x;
    LONG dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // Clearing the error lets a caller tell a zero offset from a failure.
    SetLastError(0);
    // dx goes in the low word and dy in the high word, each cut to 16 bits through SHORT so
    // negative offsets keep their sign.
    return int(MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy))));
}

