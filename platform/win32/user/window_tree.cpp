#include "platform/win32/user/window_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <unordered_map>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/system_tables.h"

namespace platform::user {

namespace {

struct Tables {
    std::mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::uint64_t next_handle = 0x10000;
    HWND desktop = nullptr;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM next_atom = 0xC000;
};

// Never destroyed: threads and static destructors may still reach the windows.
Tables& tables()
{
    static Tables* instance = new Tables;
    return *instance;
}

} // namespace

HWND desktop_window_locked()
{
    Tables& t = tables();
    if (!t.desktop) {
        auto desktop = std::make_shared<Window>();
        desktop->handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(t.next_handle));
        t.next_handle += 2;
        desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
        RECT screen { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
        desktop->rect = screen;
        desktop->client = screen;
        t.windows[desktop->handle] = desktop;
        t.desktop = desktop->handle;
    }
    return t.desktop;
}

namespace {

std::shared_ptr<WindowClass> find_class_locked(LPCSTR name)
{
    for (const auto& c : tables().classes) {
        if (IS_INTRESOURCE(name) ? c->atom == ATOM(reinterpret_cast<ULONG_PTR>(name))
                                 : platform::base::equal_no_case(c->name, name))
            return c;
    }
    return nullptr;
}

POINT client_origin_locked(const Window* w)
{
    POINT origin { w->client.left, w->client.top };
    if (is_desktop(w->handle))
        return { 0, 0 };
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

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

HWND descend_locked(Window* w, POINT screen, bool skip_disabled)
{
    RECT client = w->client;
    POINT origin = client_origin_locked(w);
    OffsetRect(&client, origin.x - client.left, origin.y - client.top);
    if (!contains(client, screen))
        return w->handle;
    for (HWND child_handle : w->children) {
        Window* child = live_window_locked(child_handle);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        if ((child->ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
            continue;
        if (!contains(rect_on_screen_locked(child), screen))
            continue;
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
    if (it == windows.end() || it->second->dead)
        return nullptr;
    return it->second.get();
}

std::shared_ptr<Window> find_window(HWND hwnd)
{
    auto lock = lock_user();
    auto& windows = tables().windows;
    auto it = windows.find(hwnd);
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
    while (w && !is_desktop(w->parent)) {
        Window* parent = live_window_locked(w->parent);
        if (!parent)
            return nullptr;
        w = parent;
    }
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
    Window* w = live_window_locked(hwnd ? hwnd : desktop_window_locked());
    return w ? w->children : std::vector<HWND> {};
}

std::vector<HWND> top_levels()
{
    auto lock = lock_user();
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
        if (!contains(w->rect, screen))
            continue;
        return descend_locked(w, screen, skip_disabled);
    }
    return nullptr;
}

LRESULT call_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        auto lock = lock_user();
        Window* w = checked_window_locked(hwnd);
        if (!w)
            return 0;
        proc = w->proc;
    }
    return CallWindowProcA(proc, hwnd, message, wParam, lParam);
}

// ---- registration records (used by window_create.cpp) ---------------------------------------------

std::shared_ptr<Window> register_window(std::shared_ptr<Window> window)
{
    auto lock = lock_user();
    Tables& t = tables();
    window->handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(t.next_handle));
    t.next_handle += 2;
    t.windows[window->handle] = window;
    return window;
}

void forget_window_locked(HWND hwnd) { tables().windows.erase(hwnd); }

std::shared_ptr<WindowClass> find_class(LPCSTR name)
{
    auto lock = lock_user();
    return find_class_locked(name);
}

std::vector<std::shared_ptr<Window>> windows_of_thread_locked(DWORD thread_id)
{
    std::vector<std::shared_ptr<Window>> result;
    for (const auto& [handle, w] : tables().windows)
        if (w->thread_id == thread_id && !w->dead && !is_desktop(handle))
            result.push_back(w);
    return result;
}

} // namespace platform::user

using namespace platform::user;

// ---- classes ------------------------------------------------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    if (!wc || !wc->lpszClassName || wc->cbClsExtra < 0 || wc->cbWndExtra < 0
        || (!IS_INTRESOURCE(wc->lpszClassName) && !*wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lock = lock_user();
    Tables& t = tables();
    if (find_class_locked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = IS_INTRESOURCE(wc->lpszClassName) ? std::string("#") + std::to_string(reinterpret_cast<ULONG_PTR>(wc->lpszClassName))
                                                : std::string(wc->lpszClassName);
    c->atom = t.next_atom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->class_extra = wc->cbClsExtra;
    c->window_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->small_icon = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        c->menu_text = wc->lpszMenuName;
        c->menu_name = nullptr;
    } else {
        c->menu_name = wc->lpszMenuName;
    }
    c->extra.assign(std::size_t(wc->cbClsExtra), 0);
    t.classes.push_back(c);
    return c->atom;
}

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXA ex { sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
        wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr };
    return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    auto lock = lock_user();
    auto& classes = tables().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        const auto& c = *it;
        if (IS_INTRESOURCE(lpClassName) ? c->atom == ATOM(reinterpret_cast<ULONG_PTR>(lpClassName))
                                        : lpClassName && platform::base::equal_no_case(c->name, lpClassName)) {
            if (c->windows > 0) {
                SetLastError(ERROR_CLASS_HAS_WINDOWS);
                return FALSE;
            }
            classes.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

namespace {

/// How many bytes a value at an offset into extra bytes takes: a LONG_PTR where one fits, a LONG
/// where only that fits and `allow_long` (the last four bytes of a window), else 0.
std::size_t extra_width(const std::vector<BYTE>& extra, int offset, bool allow_long)
{
    if (offset < 0)
        return 0;
    std::size_t at = std::size_t(offset);
    if (at + sizeof(LONG_PTR) <= extra.size())
        return sizeof(LONG_PTR);
    return allow_long && at + sizeof(LONG) <= extra.size() ? sizeof(LONG) : 0;
}

/// The value at an offset into extra bytes (a LONG is sign-extended), or 0 with
/// ERROR_INVALID_INDEX outside them.
LONG_PTR get_extra(const std::vector<BYTE>& extra, int offset, bool allow_long)
{
    std::size_t width = extra_width(extra, offset, allow_long);
    if (width == sizeof(LONG)) {
        LONG value;
        std::memcpy(&value, extra.data() + offset, sizeof value);
        return value;
    }
    LONG_PTR value = 0;
    if (width == 0)
        SetLastError(ERROR_INVALID_INDEX);
    else
        std::memcpy(&value, extra.data() + offset, sizeof value);
    return value;
}

/// Stores a value at an offset into extra bytes; false with ERROR_INVALID_INDEX outside them.
bool set_extra(std::vector<BYTE>& extra, int offset, bool allow_long, LONG_PTR value)
{
    std::size_t width = extra_width(extra, offset, allow_long);
    if (width == sizeof(LONG)) {
        LONG narrow = LONG(value);
        std::memcpy(extra.data() + offset, &narrow, sizeof narrow);
    } else if (width != 0) {
        std::memcpy(extra.data() + offset, &value, sizeof value);
    } else {
        SetLastError(ERROR_INVALID_INDEX);
    }
    return width != 0;
}

} // namespace

BOOL GetClassInfoExA(HINSTANCE, LPCSTR lpszClass, LPWNDCLASSEXA wc)
{
    auto lock = lock_user();
    std::shared_ptr<WindowClass> c = find_class_locked(lpszClass);
    if (!c || !wc) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->cbSize = sizeof(WNDCLASSEXA);
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->class_extra;
    wc->cbWndExtra = c->window_extra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menu_name ? c->menu_name : (c->menu_text.empty() ? nullptr : c->menu_text.c_str());
    wc->lpszClassName = c->name.c_str();
    wc->hIconSm = c->small_icon;
    return c->atom;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA wc)
{
    WNDCLASSEXA ex {};
    BOOL result = GetClassInfoExA(hInstance, lpClassName, &ex);
    if (result && wc)
        *wc = { ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance, ex.hIcon, ex.hCursor,
            ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName };
    return result;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0)
        return 0;
    auto lock = lock_user();
    const std::string& name = w->window_class ? w->window_class->name : std::string("#32769");
    int n = std::min<int>(int(name.size()), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), std::size_t(n));
    lpClassName[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    auto lock = lock_user();
    WindowClass* c = w->window_class.get();
    if (!c) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (nIndex) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c->small_icon);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE:
        return c->style;
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(c->window_extra);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(c->class_extra);
    case GCW_ATOM:
        return c->atom;
    case GCLP_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(c->menu_name ? c->menu_name : c->menu_text.c_str());
    default:
        return ULONG_PTR(get_extra(c->extra, nIndex, false));
    }
}

ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR value)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    ULONG_PTR old = GetClassLongPtrA(hWnd, nIndex);
    auto lock = lock_user();
    WindowClass* c = w->window_class.get();
    if (!c) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    switch (nIndex) {
    case GCLP_HBRBACKGROUND:
        c->background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        c->cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        c->icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c->small_icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_WNDPROC:
        c->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c->style = UINT(value);
        break;
    default:
        if (!set_extra(c->extra, nIndex, false, value))
            return 0;
        break;
    }
    return old;
}

DWORD GetClassLongA(HWND hWnd, int nIndex) { return DWORD(GetClassLongPtrA(hWnd, nIndex)); }

DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong) { return DWORD(SetClassLongPtrA(hWnd, nIndex, dwNewLong)); }

// ---- window data --------------------------------------------------------------------------------

BOOL IsWindow(HWND hWnd)
{
    auto lock = lock_user();
    return hWnd && live_window_locked(hWnd) != nullptr;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    if (lpdwProcessId)
        *lpdwProcessId = GetCurrentProcessId();
    return w->thread_id;
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    auto lock = lock_user();
    switch (nIndex) {
    case GWL_STYLE:
        return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(w->ex_style));
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->user_data;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(is_desktop(w->parent) ? w->owner : w->parent);
    default:
        return get_extra(w->extra, nIndex, true);
    }
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR value)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    auto lock = lock_user();
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWL_STYLE:
        old = LONG(w->style);
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        old = LONG(w->ex_style);
        w->ex_style = DWORD(value);
        break;
    case GWLP_ID:
        old = w->id;
        w->id = LONG(value);
        break;
    case GWLP_USERDATA:
        old = w->user_data;
        w->user_data = value;
        break;
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(w->owner);
        if (is_desktop(w->parent))
            w->owner = reinterpret_cast<HWND>(value);
        break;
    default:
        old = get_extra(w->extra, nIndex, true);
        if (!set_extra(w->extra, nIndex, true, value))
            return 0;
        break;
    }
    SetLastError(0);
    return old;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) { return LONG(GetWindowLongPtrA(hWnd, nIndex)); }

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) { return LONG(SetWindowLongPtrA(hWnd, nIndex, dwNewLong)); }

int GetDlgCtrlID(HWND hWnd) { return int(GetWindowLongPtrA(hWnd, GWLP_ID)); }

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hDlg);
    if (!w)
        return nullptr;
    for (HWND child : w->children) {
        Window* c = live_window_locked(child);
        if (c && c->id == LONG(nIDDlgItem))
            return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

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
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (uCmd == GW_OWNER)
        return w->owner;
    if (uCmd == GW_ENABLEDPOPUP) {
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
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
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
    if (is_desktop(hwnd))
        return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
    case GA_ROOTOWNER:
        while (!is_desktop(w->parent)) {
            Window* parent = live_window_locked(w->parent);
            if (!parent)
                break;
            w = parent;
        }
        if (gaFlags == GA_ROOTOWNER) {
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
    return hWnd;
}

namespace {

BOOL enumerate(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM lParam)
{
    for (HWND h : handles) {
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    }
    return TRUE;
}

void collect_descendants(HWND hwnd, std::vector<HWND>& out)
{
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
    collect_descendants(hWndParent ? hWndParent : desktop_window(), all);
    return enumerate(all, lpEnumFunc, lParam);
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam)
{
    std::vector<HWND> mine;
    {
        auto lock = lock_user();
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
        Window* w = hwnd ? checked_window_locked(hwnd) : nullptr;
        if (w)
            at = client_origin_locked(w);
        return w || !hwnd;
    };
    POINT from {};
    POINT to {};
    if (!origin(hWndFrom, from) || !origin(hWndTo, to))
        return 0;
    LONG dx = from.x - to.x;
    LONG dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    SetLastError(0);
    return int(MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy))));
}

// ---- window text --------------------------------------------------------------------------------

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w || !lpString || nMaxCount <= 0)
        return 0;
    if (w->thread_id == GetCurrentThreadId())
        return int(SendMessageA(hWnd, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
    // Another thread's window: its text is read directly, so a busy thread cannot block the call.
    auto lock = lock_user();
    std::size_t n = std::min<std::size_t>(w->text.size(), std::size_t(nMaxCount - 1));
    std::memcpy(lpString, w->text.data(), n);
    lpString[n] = 0;
    return int(n);
}

int GetWindowTextLengthA(HWND hWnd)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    if (w->thread_id == GetCurrentThreadId())
        return int(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
    auto lock = lock_user();
    return int(w->text.size());
}
