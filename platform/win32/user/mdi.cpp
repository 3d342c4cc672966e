/*
 * Implements the MDI client window class and the default frame and child procedures on top of
 * ordinary windows. Each client allocates a ClientState on WM_NCCREATE, keeps its pointer in the
 * window's one extra slot and frees it on WM_NCDESTROY; every helper reaches it through state_of
 * and returns quietly when it is gone. Frames and children reach the client only through messages:
 * DefMDIChildProcA turns closing, activation, focus and the maximize and restore commands into
 * WM_MDI* requests, and client_proc passes those requests to create_child, activate, maximize and
 * restore. register_mdi_client_class must run before any "MDIClient" window is created.
 */
#include "platform/win32/user/mdi.h"

#include <map>
#include <mutex>

#include "platform/win32/user/cursors.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/system_tables.h"

namespace platform::user {

namespace {

constexpr char k_client_class[] = "MDIClient";

/// What a client keeps beside its window record; it lives from WM_NCCREATE to WM_NCDESTROY.
struct ClientState {
    HMENU window_menu = nullptr;
    // Child window ids are this value plus the number of MDI children that exist when the child is
    // created.
    UINT first_child_id = 0;
    // Can keep a handle to a child that has been destroyed; read it through active_child, which
    // clears such a handle.
    HWND active = nullptr;
    std::map<HWND, RECT> normal_rects; ///< maximized children's rectangles before maximizing
};

// Null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it.
ClientState* state_of(HWND client)
{
    return reinterpret_cast<ClientState*>(GetWindowLongPtrA(client, 0));
}

// Accepts only live direct children marked WS_EX_MDICHILD, so other windows placed in the client
// are never activated, maximized or counted.
bool is_child_of_client(HWND client, HWND child)
{
    return child && IsWindow(child) && GetParent(child) == client
        && (DWORD(GetWindowLongA(child, GWL_EXSTYLE)) & WS_EX_MDICHILD);
}

/// The active child; a child destroyed without WM_MDIDESTROY leaves none.
HWND active_child(HWND client)
{
    ClientState* state = state_of(client);
    if (!state)
        return nullptr;
    // Clearing on read means every caller sees null once the child is gone, even though the client
    // was never told.
    if (state->active && !is_child_of_client(client, state->active))
        state->active = nullptr;
    return state->active;
}

/// The window rectangle that makes a child's client area cover the whole client.
RECT maximized_rect(HWND client, HWND child)
{
    RECT area {};
    GetClientRect(client, &area);
    // The style goes in without WS_MAXIMIZE so the frame and caption are counted, and the result
    // reaches outside the client: an 800x600 client with a 4-pixel frame and a 20-pixel caption
    // gives (-4, -24, 804, 604).
    AdjustWindowRectEx(&area, DWORD(GetWindowLongA(child, GWL_STYLE)) & ~WS_MAXIMIZE, FALSE,
        DWORD(GetWindowLongA(child, GWL_EXSTYLE)));
    return area;
}

void place_maximized(HWND client, HWND child)
{
    RECT r = maximized_rect(client, child);
    // SWP_FRAMECHANGED makes the child recompute its non-client area after its style bits have
    // changed.
    SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void maximize(HWND client, HWND child)
{
    ClientState* state = state_of(client);
    if (!state || !is_child_of_client(client, child))
        return;
    DWORD style = DWORD(GetWindowLongA(child, GWL_STYLE));
    // Only the first maximize records the normal rectangle; maximizing a child that is already
    // maximized just fits it again.
    if (!(style & WS_MAXIMIZE)) {
        RECT normal {};
        GetWindowRect(child, &normal);
        // Treating the RECT as two POINTs converts it from screen to client coordinates, which is
        // the space SetWindowPos uses for a child.
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&normal), 2);
        state->normal_rects[child] = normal;
        // WS_MINIMIZE is dropped so a minimized child becomes maximized rather than carrying both
        // bits.
        SetWindowLongA(child, GWL_STYLE, LONG((style | WS_MAXIMIZE) & ~WS_MINIMIZE));
    }
    place_maximized(client, child);
}

void restore(HWND client, HWND child)
{
    ClientState* state = state_of(client);
    if (!state || !is_child_of_client(client, child))
        return;
    DWORD style = DWORD(GetWindowLongA(child, GWL_STYLE));
    // A child that is neither maximized nor minimized is left where it is.
    if (!(style & (WS_MAXIMIZE | WS_MINIMIZE)))
        return;
    SetWindowLongA(child, GWL_STYLE, LONG(style & ~(WS_MAXIMIZE | WS_MINIMIZE)));
    RECT normal {};
    // The saved rectangle is used once and removed; without one, the child keeps its current
    // rectangle and only loses its state bits.
    if (auto found = state->normal_rects.find(child); found != state->normal_rects.end()) {
        normal = found->second;
        state->normal_rects.erase(found);
    } else {
        GetWindowRect(child, &normal);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&normal), 2);
    }
    SetWindowPos(child, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

/// Makes `child` (or nothing) the active child: the old one hears WM_MDIACTIVATE first, then the
/// new one, both with (deactivated, activated); the new one comes to the top and takes the focus
/// while its frame is the active window.
void activate(HWND client, HWND child)
{
    ClientState* state = state_of(client);
    // A null child is accepted and means that no child becomes active.
    if (!state || (child && !is_child_of_client(client, child)))
        return;
    HWND old = active_child(client);
    if (old == child)
        return;
    // The state changes before any message goes out, so a child that sends WM_MDIGETACTIVE while
    // handling them already gets the new child.
    state->active = child;
    if (old) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (!child)
        return;
    // SWP_NOACTIVATE leaves the frame's activation alone, so only the z-order changes.
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    HWND focus = GetFocus();
    // The focus moves only while the frame holding the client is the active window and the focus
    // is not already in the child or one of its descendants.
    if (GetActiveWindow() == GetAncestor(client, GA_ROOT) && focus != child && !IsChild(child, focus))
        SetFocus(child);
}

/// The next visible child in z-order other than `leaving`, or null.
HWND next_child(HWND client, HWND leaving)
{
    // GW_CHILD starts at the top of the z-order, so this finds the topmost other visible child.
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != leaving && is_child_of_client(client, c) && (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE))
            return c;
    return nullptr;
}

int child_count(HWND client)
{
    int n = 0;
    // Hidden children are counted too, unlike in next_child.
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        n += is_child_of_client(client, c) ? 1 : 0;
    return n;
}

HWND create_child(HWND client, const MDICREATESTRUCTA& mcs)
{
    ClientState* state = state_of(client);
    if (!state)
        return nullptr;
    DWORD style = mcs.style;
    // Without MDIS_ALLCHILDSTYLES a child is a captioned, sizable window that is always shown;
    // only its minimized, maximized and scroll-bar states come from the caller.
    if (!(GetWindowLongA(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL)) | WS_VISIBLE | WS_CLIPSIBLINGS
            | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    style |= WS_CHILD;
    style &= ~WS_POPUP;
    RECT area {};
    GetClientRect(client, &area);
    int x = mcs.x == CW_USEDEFAULT ? 0 : mcs.x;
    // As with CreateWindow, CW_USEDEFAULT in x also discards y, and in cx also discards cy; the
    // default size is three quarters of the client, e.g. 600x450 in an 800x600 client.
    int y = mcs.x == CW_USEDEFAULT ? 0 : mcs.y;
    int cx = mcs.cx == CW_USEDEFAULT ? area.right * 3 / 4 : mcs.cx;
    int cy = mcs.cx == CW_USEDEFAULT ? area.bottom * 3 / 4 : mcs.cy;
    // The requested rectangle is kept so that restoring a child created maximized returns it
    // there.
    RECT normal { x, y, x + cx, y + cy };
    if (style & WS_MAXIMIZE) {
        RECT full = area;
        // This is the same computation as maximized_rect, but it uses the requested style because
        // the child does not exist yet.
        AdjustWindowRectEx(&full, style & ~WS_MAXIMIZE, FALSE, WS_EX_MDICHILD);
        x = full.left;
        y = full.top;
        cx = full.right - full.left;
        cy = full.bottom - full.top;
    }
    // Example: idFirstChild 100 with two existing MDI children gives the new child id 102; for a
    // WS_CHILD window the menu argument carries this id.
    UINT id = state->first_child_id + UINT(child_count(client));
    HWND child = CreateWindowExA(WS_EX_MDICHILD, mcs.szClass, mcs.szTitle, style, x, y, cx, cy, client,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), static_cast<HINSTANCE>(mcs.hOwner),
        const_cast<MDICREATESTRUCTA*>(&mcs));
    if (!child)
        return nullptr;
    // The state may be gone when the client died while the child was being created.
    state = state_of(client);
    if (!state)
        return child;
    if (style & WS_MAXIMIZE)
        state->normal_rects[child] = normal;
    // A child created hidden stays inactive until something activates it.
    if (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)
        activate(client, child);
    return child;
}

LRESULT client_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // The state is allocated before DefWindowProcA so that WM_CREATE and every later message
        // find it.
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new ClientState));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // lpCreateParams is read as a CLIENTCREATESTRUCT; without one, the window menu stays null
        // and ids start at 0.
        const auto* ccs = create ? static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams) : nullptr;
        if (ClientState* state = state_of(hwnd); state && ccs) {
            state->window_menu = static_cast<HMENU>(ccs->hWindowMenu);
            state->first_child_id = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_NCDESTROY:
        // The slot is cleared so that messages arriving after this see no state rather than the
        // deleted object.
        delete state_of(hwnd);
        SetWindowLongPtrA(hwnd, 0, 0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MDICREATE:
        if (!lParam)
            return 0;
        return reinterpret_cast<LRESULT>(create_child(hwnd, *reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (!is_child_of_client(hwnd, child))
            return 0;
        // The next child is activated first, so the dying child still receives its deactivation
        // messages.
        if (active_child(hwnd) == child)
            activate(hwnd, next_child(hwnd, child));
        if (ClientState* state = state_of(hwnd))
            state->normal_rects.erase(child);
        DestroyWindow(child);
        return 0;
    }
    case WM_MDIACTIVATE:
        activate(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE: {
        HWND active = active_child(hwnd);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active);
        return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIMAXIMIZE:
        maximize(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIRESTORE:
        restore(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDISETMENU: {
        HWND frame = GetParent(hwnd);
        HMENU previous = GetMenu(frame);
        // A zero lParam keeps the current window menu and a zero wParam keeps the frame's menu;
        // either way the result is the frame menu from before the call.
        if (ClientState* state = state_of(hwnd); state && lParam)
            state->window_menu = reinterpret_cast<HMENU>(lParam);
        if (wParam)
            SetMenu(frame, reinterpret_cast<HMENU>(wParam));
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MDIREFRESHMENU:
        return reinterpret_cast<LRESULT>(GetMenu(GetParent(hwnd)));
    case WM_SETFOCUS:
        // An iconic active child is not given the focus, so the client keeps it.
        if (HWND active = active_child(hwnd); active && !IsIconic(active))
            SetFocus(active);
        return 0;
    case WM_SIZE: {
        // The client's own size is settled first, so maximized children are fitted to the new
        // client rectangle.
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (is_child_of_client(hwnd, c) && IsZoomed(c))
                place_maximized(hwnd, c);
        return result;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void register_mdi_client_class()
{
    // call_once ensures that first calls made at the same time register the class exactly once.
    static std::once_flag registered;
    std::call_once(registered, [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = client_proc;
        // One pointer-sized slot at offset 0 holds the ClientState pointer.
        wc.cbWndExtra = int(sizeof(LONG_PTR));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        wc.lpszClassName = k_client_class;
        RegisterClassA(&wc);
    });
}

} // namespace platform::user

LRESULT DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (hWndMDIClient && IsWindow(hWndMDIClient)) {
        switch (uMsg) {
        case WM_SIZE:
            // For WM_SIZE, lParam carries the frame's new client width and height, so the client
            // comes to cover the frame's whole client area.
            MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            // The client's WM_SETFOCUS then hands the focus on to the active child.
            SetFocus(hWndMDIClient);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HWND client = GetParent(hWnd);
    switch (uMsg) {
    case WM_CLOSE:
        // Closing goes through WM_MDIDESTROY so the client can activate another child and drop the
        // saved rectangle before destroying this one.
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
    case WM_CHILDACTIVATE:
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
    case WM_SETFOCUS:
        // Activating only when not already active avoids calling activate again, since activate
        // itself can set the focus here.
        if (SendMessageA(client, WM_MDIGETACTIVE, 0, 0) != reinterpret_cast<LRESULT>(hWnd))
            SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before it is compared.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0);
            return 0;
        case SC_RESTORE:
            SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0);
            return 0;
        default:
            break;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

HWND CreateMDIWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
    HWND hWndParent, HINSTANCE hInstance, LPARAM lParam)
{
    // The initializers follow the field order of MDICREATESTRUCTA: class, title, owner instance,
    // position, size, style, lParam.
    MDICREATESTRUCTA mcs { lpClassName, lpWindowName, hInstance, X, Y, nWidth, nHeight, dwStyle, lParam };
    // hWndParent must be the client window, because only the client handles WM_MDICREATE.
    return reinterpret_cast<HWND>(SendMessageA(hWndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
