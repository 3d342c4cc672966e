/*
 * Keeps each window's update region and its pending erase, frame and internal-paint flags, and
 * turns them into WM_NCPAINT, WM_ERASEBKGND and WM_PAINT. It also hands out DCs that draw into the
 * backing surface of the window's top-level. Invalidation marks this state under the user lock and
 * returns the queues of other threads, which are woken once the lock is dropped. Each DC handed
 * out is recorded with the surface area it may touch, and ReleaseDC turns that area into damage.
 * present_pending composites that damage with any layered windows and gives it to the host window.
 * Messages are sent only with the lock released.
 */
#include "platform/win32/user/painting.h"

#include <map>

#include "platform/win32/base/rect.h"
#include "platform/win32/base/system.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// One handed-out DC: the window it was made for (null for the screen DC of GetDC(NULL)) and the
// surface area it was clipped to, which ReleaseDC adds to the top-level's damage. A DC made
// without a surface keeps an empty area, so releasing it damages nothing.
struct DcRecord {
    HWND hwnd = nullptr;
    gdi::WindowRegion area; ///< surface coordinates the DC may have drawn on
};

// Registry of every DC handed out and not yet released, keyed by handle. It is read and written
// only with the user lock held, and it is allocated once and never freed.
std::map<HDC, DcRecord>& dcs_locked()
{
    static auto* dcs = new std::map<HDC, DcRecord>;
    return *dcs;
}

// The client area in the window's own client coordinates, with its origin at 0,0.
RECT client_size(const Window* w) { return { 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top }; }

// True when the window has a non-client part. That is, its client and window rectangles, both kept
// in the parent's client coordinates, differ on some side.
bool has_nonclient(const Window* w)
{
    return w->client.left != w->rect.left || w->client.top != w->rect.top || w->client.right != w->rect.right
        || w->client.bottom != w->rect.bottom;
}

// A window needs painting while it has any update area, an internal paint request or a pending
// frame paint; paint searches and paint_now both test this.
bool needs_paint(const Window* w) { return !w->update.empty() || w->internal_paint || w->frame_pending; }

// Converts the window or client rectangle to screen coordinates by adding the client origin of
// each ancestor below the desktop, since each rectangle is kept in its parent's client
// coordinates. Example: a child client at (5,5) inside a top-level whose client sits at (120,80)
// on screen comes out at (125,85).
RECT screen_rect_locked(const Window* w, bool client)
{
    RECT r = client ? w->client : w->rect;
    const Window* parent = live_window_locked(w->parent);
    while (parent && !is_desktop(parent->handle)) {
        OffsetRect(&r, parent->client.left, parent->client.top);
        parent = live_window_locked(parent->parent);
    }
    return r;
}

// True only when the window and every ancestor up to the desktop carry WS_VISIBLE. A chain that
// ends at a dead parent before reaching the desktop also counts as hidden.
bool visible_chain_locked(const Window* w)
{
    while (w && !is_desktop(w->handle)) {
        if (!(w->style & WS_VISIBLE))
            return false;
        w = live_window_locked(w->parent);
    }
    return w != nullptr;
}

// Depth-first search for a window of `thread_id` that needs painting, parent before children, in
// the parent's child order. A hidden window hides its whole subtree. With a `filter`, only the
// filter window and its descendants qualify; `inside_filter` carries that down once the filter is
// passed, while the ancestors above it are still walked.
HWND paint_search_locked(Window* w, DWORD thread_id, HWND filter, bool inside_filter)
{
    if (!(w->style & WS_VISIBLE))
        return nullptr;
    bool inside = inside_filter || !filter || w->handle == filter;
    if (inside && w->thread_id == thread_id && needs_paint(w))
        return w->handle;
    for (HWND child : w->children) {
        if (Window* c = live_window_locked(child))
            if (HWND found = paint_search_locked(c, thread_id, filter, inside))
                return found;
    }
    return nullptr;
}

// Builds a DC on the top-level's surface for the window's client or whole area, or returns null
// when there is no surface. The clip is the visible region in surface coordinates, optionally cut
// to `limit`. `limit` is given in the window's own coordinates, so it is first moved by the
// origin. The DC gets the same area shifted back by the origin, while the record keeps it in
// surface coordinates.
HDC make_dc_locked(Window* w, bool client, const gdi::WindowRegion* limit)
{
    Window* top = surface_owner_locked(w);
    if (!top || !top->surface)
        return nullptr;
    POINT origin = surface_position_locked(w, client);
    gdi::WindowRegion area = visible_region_locked(w, client);
    if (limit) {
        gdi::WindowRegion bounded = *limit;
        bounded.offset(origin.x, origin.y);
        area.intersect(bounded);
    }
    gdi::WindowRegion device = area;
    device.offset(-origin.x, -origin.y);
    HDC hdc = gdi::create_surface_dc(top->surface, origin, device.get());
    if (hdc)
        dcs_locked()[hdc] = { w->handle, area };
    return hdc;
}

// Returns null for an invalid handle, otherwise a surface DC. When the top-level has no surface,
// it returns a screen DC recorded with an empty area, so its release adds no damage. The screen DC
// is made after the lock is released, and its record is added under a fresh lock.
HDC window_dc(HWND hwnd, bool client, const gdi::WindowRegion* limit)
{
    HDC hdc = nullptr;
    {
        auto lock = lock_user();
        Window* w = checked_window_locked(hwnd);
        if (!w)
            return nullptr;
        hdc = make_dc_locked(w, client, limit);
        if (hdc)
            return hdc;
    }
    // Without a surface (hidden top-level) drawing goes nowhere, as on a hidden window.
    hdc = gdi::create_screen_dc();
    auto lock = lock_user();
    dcs_locked()[hdc] = { hwnd, gdi::WindowRegion() };
    return hdc;
}

/// Sends WM_NCPAINT and WM_ERASEBKGND where they are pending, as BeginPaint would.
void erase_now(HWND hwnd)
{
    // The flags are taken and cleared under the lock, and the messages are sent after it is
    // dropped, so a handler that calls back into this layer does not run inside it. The update
    // region is left for the WM_PAINT that follows; only the erase DC is clipped to it.
    bool frame = false;
    bool erase = false;
    gdi::WindowRegion region;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hwnd);
        if (!w)
            return;
        frame = w->frame_pending;
        w->frame_pending = false;
        erase = w->erase_pending;
        w->erase_pending = false;
        region = w->update;
    }
    if (frame)
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    if (erase) {
        HDC hdc = window_dc(hwnd, true, &region);
        SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ReleaseDC(hwnd, hdc);
    }
}

// Sends WM_PAINT, or with `erase_only` just the pending frame and erase messages, when the window
// is visible and needs painting. It then repeats for each child when `children` is set. A window
// hidden anywhere up its chain stops the walk for itself and its whole subtree, since every child
// would fail the same test.
void paint_now(HWND hwnd, bool children, bool erase_only)
{
    bool pending = false;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hwnd);
        if (!w || !visible_chain_locked(w))
            return;
        pending = needs_paint(w);
    }
    if (pending) {
        if (erase_only)
            erase_now(hwnd);
        else
            SendMessageA(hwnd, WM_PAINT, 0, 0);
    }
    if (children)
        for (HWND child : children_of(hwnd))
            paint_now(child, true, erase_only);
}

// The area a RedrawWindow call names, in client coordinates. The region wins over the rectangle,
// and with neither the whole client area is used.
gdi::WindowRegion region_argument_locked(Window* w, const RECT* rect, HRGN rgn)
{
    if (rgn)
        return gdi::WindowRegion::from_hrgn(rgn);
    if (rect)
        return gdi::WindowRegion(*rect);
    return gdi::WindowRegion(client_size(w));
}

} // namespace

// Walks up the parent chain to the top-level, whose surface every descendant draws into; null when
// the chain breaks at a dead window.
Window* surface_owner_locked(const Window* w)
{
    Window* top = live_window_locked(w->handle);
    while (top && !is_desktop(top->parent))
        top = live_window_locked(top->parent);
    return top;
}

// Offset of the window's client or window origin on the top-level's surface. Example: a top-level
// at (100,50) with surface_origin (4,27) and a child client at (120,90) on screen gives (16,13).
POINT surface_position_locked(const Window* w, bool client)
{
    Window* top = surface_owner_locked(w);
    if (!top)
        return {};
    RECT r = screen_rect_locked(w, client);
    return { r.left - top->rect.left - top->surface_origin.x, r.top - top->rect.top - top->surface_origin.y };
}

// The part of the surface the window may draw on, in surface coordinates; empty without a surface
// or when the window is hidden. Each level up to the top-level cuts the screen rectangle to the
// parent's client area. Where a level has WS_CLIPSIBLINGS, it also removes the visible siblings
// listed before it, which stack above it. Top-levels are not clipped against each other, since
// each has its own surface. WS_CLIPCHILDREN on the window removes its visible children, and the
// result is cut to the surface's extent.
gdi::WindowRegion visible_region_locked(const Window* w, bool client_only)
{
    Window* top = surface_owner_locked(w);
    if (!top || !top->surface || !visible_chain_locked(w))
        return {};
    gdi::WindowRegion area(screen_rect_locked(w, client_only));
    for (const Window* a = w; a && !is_desktop(a->parent);) {
        Window* parent = live_window_locked(a->parent);
        if (!parent)
            break;
        if (!is_desktop(parent->handle))
            area.intersect(screen_rect_locked(parent, true));
        if (a->style & WS_CLIPSIBLINGS) {
            for (HWND sibling : parent->children) {
                if (sibling == a->handle)
                    break;
                Window* s = live_window_locked(sibling);
                if (s && (s->style & WS_VISIBLE))
                    area.subtract(screen_rect_locked(s, false));
            }
        }
        a = parent;
    }
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND child : w->children) {
            Window* c = live_window_locked(child);
            if (c && (c->style & WS_VISIBLE))
                area.subtract(screen_rect_locked(c, false));
        }
    }
    SIZE size = gdi::window_surface_size(top->surface);
    RECT surface_on_screen { top->rect.left + top->surface_origin.x, top->rect.top + top->surface_origin.y, 0, 0 };
    surface_on_screen.right = surface_on_screen.left + size.cx;
    surface_on_screen.bottom = surface_on_screen.top + size.cy;
    area.intersect(surface_on_screen);
    area.offset(-surface_on_screen.left, -surface_on_screen.top);
    return area;
}

// Adds `client_area`, cut to the client, to the update region and marks erase and frame work.
// Depending on `reach`, it then passes the overlapping part down to each visible child in that
// child's client coordinates. Hidden or dead windows take nothing and shield their children.
// Returns the queues of other threads whose windows changed, for the caller to wake after the lock
// is released; a queue may appear more than once.
std::vector<std::shared_ptr<ThreadQueue>> invalidate_locked(Window* w, const gdi::WindowRegion& client_area, bool erase,
    ChildReach reach, bool frame)
{
    std::vector<std::shared_ptr<ThreadQueue>> to_wake;
    if (!(w->style & WS_VISIBLE) || w->dead)
        return to_wake;
    gdi::WindowRegion area = client_area;
    area.intersect(client_size(w));
    bool changed = false;
    if (!area.empty()) {
        w->update.unite(area);
        if (erase)
            w->erase_pending = true;
        changed = true;
    }
    // Only windows with a non-client part get the frame flag, so a frameless window receives no
    // WM_NCPAINT.
    if (frame && has_nonclient(w)) {
        w->frame_pending = true;
        changed = true;
    }
    if (changed && w->queue && w->thread_id != GetCurrentThreadId())
        to_wake.push_back(w->queue);
    bool into_children = reach == ChildReach::All || (reach == ChildReach::ByStyle && !(w->style & WS_CLIPCHILDREN));
    // Children get nothing when the window itself got no client area, so a frame-only invalidation
    // stops here.
    if (area.empty() || !into_children)
        return to_wake;
    for (HWND child : w->children) {
        Window* c = live_window_locked(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        // Example: parent area (0,0,50,50) and a child at (10,10,110,60) with client
        // (12,12,108,58). The part (10,10,50,50) reaches outside the client, so the child's frame
        // is marked. Its client gets (0,0,38,38) after the shift by -12 and the cut to its client
        // size.
        gdi::WindowRegion part = area;
        part.intersect(c->rect);
        if (part.empty())
            continue;
        gdi::WindowRegion outside = part;
        outside.subtract(c->client);
        part.offset(-c->client.left, -c->client.top);
        auto more = invalidate_locked(c, part, erase, reach, !outside.empty());
        to_wake.insert(to_wake.end(), more.begin(), more.end());
    }
    return to_wake;
}

// Repaints what a moved or hidden child uncovered in its parent. `area` is in the parent's client
// coordinates and reaches every child under it, with erase and without frame.
std::vector<std::shared_ptr<ThreadQueue>> expose_in_parent_locked(Window* parent, const gdi::WindowRegion& area)
{
    return invalidate_locked(parent, area, true, ChildReach::All, false);
}

// Top-levels are tried front to back, so the window found belongs to the frontmost top-level that
// has one, with a parent found before its children.
HWND next_window_to_paint_locked(DWORD thread_id, HWND filter)
{
    Window* desktop = live_window_locked(desktop_window_locked());
    if (!desktop)
        return nullptr;
    for (HWND top : desktop->children) {
        if (Window* w = live_window_locked(top))
            if (HWND found = paint_search_locked(w, thread_id, filter, false))
                return found;
    }
    return nullptr;
}

// Presents the calling thread's damaged top-levels. Under the lock, layered windows are walked
// from the bottom of the stack up: their damage becomes damage on their target, and the visible
// ones with a surface are collected in that order. Each native top-level with damage is then shown
// in its damaged area, either straight from its surface or from a copy with its layers drawn over
// it bottom first. The host is called only after the lock is released and the damage cleared.
void present_pending()
{
    DWORD me = GetCurrentThreadId();
    struct Present {
        platform::host::NativeWindow native;
        cairo_surface_t* surface;
        gdi::WindowRegion damage;
    };
    std::vector<Present> presents;
    {
        auto lock = lock_user();
        Window* desktop = live_window_locked(desktop_window_locked());
        std::vector<Window*> layers; // bottom first
        for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
            Window* w = live_window_locked(*it);
            if (!w || w->thread_id != me || !(w->ex_style & WS_EX_LAYERED))
                continue;
            if (!w->damage.empty()) {
                damage_layer_target_locked(w);
                w->damage.clear();
            }
            if ((w->style & WS_VISIBLE) && w->surface)
                layers.push_back(w);
        }
        for (HWND top : desktop->children) {
            Window* w = live_window_locked(top);
            if (!w || w->thread_id != me || !w->native || !w->surface || w->damage.empty())
                continue;
            cairo_surface_t* shown = w->surface;
            RECT surface_on_screen { w->rect.left + w->surface_origin.x, w->rect.top + w->surface_origin.y, 0, 0 };
            std::vector<Window*> over;
            for (Window* layer : layers)
                if (layer_target_locked(layer) == w)
                    over.push_back(layer);
            if (!over.empty()) {
                // The layers go on a copy, so that the window's own pixels stay as it painted them.
                SIZE size = gdi::window_surface_size(w->surface);
                // When the copy's size differs from the surface's, the copy is made again and
                // counts as wholly damaged, since its old pixels no longer match.
                if (gdi::window_surface_size(w->composed).cx != size.cx || gdi::window_surface_size(w->composed).cy != size.cy) {
                    gdi::release_window_surface(w->composed);
                    w->composed = gdi::create_window_surface(size.cx, size.cy);
                    w->damage = gdi::WindowRegion(RECT { 0, 0, size.cx, size.cy });
                }
                gdi::copy_surface_area(w->composed, w->surface, w->damage);
                for (Window* layer : over) {
                    // The layer's position on the target's surface: its screen corner minus the
                    // point where the surface starts on screen.
                    POINT at { layer->rect.left - surface_on_screen.left, layer->rect.top - surface_on_screen.top };
                    // Without LWA_ALPHA a layer is drawn fully opaque.
                    BYTE alpha = (layer->layered_flags & LWA_ALPHA) ? layer->layered_alpha : 255;
                    gdi::composite_layer(w->composed, at, layer->surface, alpha, (layer->layered_flags & LWA_COLORKEY) != 0,
                        layer->layered_key, w->damage);
                }
                shown = w->composed;
            }
            presents.push_back({ w->native, shown, w->damage });
            w->damage.clear();
        }
    }
    for (const Present& p : presents)
        window_host().present(p.native, p.surface, p.damage.get());
}

} // namespace platform::user

using namespace platform::user;
namespace gdi = platform::gdi;

// GetDC(NULL) records a screen DC with no window and no area. WindowFromDC then yields null for
// it, and ReleaseDC accepts it without adding damage.
HDC GetDC(HWND hWnd)
{
    if (!hWnd) {
        HDC hdc = platform::gdi::create_screen_dc();
        auto lock = lock_user();
        dcs_locked()[hdc] = {};
        return hdc;
    }
    return window_dc(hWnd, true, nullptr);
}

// The DC covers the whole window rectangle on the surface, non-client part included.
HDC GetWindowDC(HWND hWnd)
{
    if (!hWnd)
        return GetDC(nullptr);
    return window_dc(hWnd, false, nullptr);
}

// A DC not in the registry is left alone and 0 is returned. Otherwise its recorded area becomes
// damage on the owning top-level and its record is dropped under the lock. The DC is deleted after
// that; the window handle argument is not used.
int ReleaseDC(HWND, HDC hDC)
{
    {
        auto lock = lock_user();
        auto it = dcs_locked().find(hDC);
        if (it == dcs_locked().end())
            return 0;
        // What was drawn shows at the next present, without an invalidation.
        if (Window* w = live_window_locked(it->second.hwnd))
            if (Window* top = surface_owner_locked(w))
                top->damage.unite(it->second.area);
        dcs_locked().erase(it);
    }
    DeleteDC(hDC);
    return 1;
}

HWND WindowFromDC(HDC hDC)
{
    auto lock = lock_user();
    auto it = dcs_locked().find(hDC);
    return it == dcs_locked().end() ? nullptr : it->second.hwnd;
}

// A pending frame is painted first, then the caret is hidden, then the update region is taken and
// cleared before the DC is made. Clearing it first keeps any invalidation made during WM_PAINT for
// the next round. With no paint structure, null is returned, setting ERROR_INVALID_PARAMETER only
// if the window exists. fErase is true when WM_ERASEBKGND returned zero, and stays false when no
// erase was pending.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w || !lpPaint) {
        if (w)
            SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool frame = false;
    {
        auto lock = lock_user();
        frame = w->frame_pending;
        w->frame_pending = false;
    }
    if (frame)
        SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    // The caret is drawn by inverting pixels, so it must be off while the window paints under it.
    bool hid_caret = HideCaret(hWnd) != FALSE;
    gdi::WindowRegion region;
    bool erase = false;
    {
        auto lock = lock_user();
        region = w->update;
        erase = w->erase_pending;
        w->update.clear();
        w->erase_pending = false;
        w->internal_paint = false;
        // Recorded so that EndPaint shows the caret again only if this call hid it.
        w->paint_hid_caret = hid_caret;
    }
    HDC hdc = window_dc(hWnd, true, &region);
    *lpPaint = {};
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = region.box();
    if (erase)
        lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    return hdc;
}

// Releasing the paint DC turns the painted area into damage. The caret comes back only when
// BeginPaint hid it, and the result is always TRUE.
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint)
        ReleaseDC(hWnd, lpPaint->hdc);
    std::shared_ptr<Window> w = lookup_window(hWnd);
    bool show_caret = false;
    if (w) {
        auto lock = lock_user();
        show_caret = w->paint_hid_caret;
        w->paint_hid_caret = false;
    }
    if (show_caret)
        ShowCaret(hWnd);
    return TRUE;
}

// A null window repeats the call for each top-level over its whole client area, since the
// rectangle and region are dropped. RDW_ALLCHILDREN wins over RDW_NOCHILDREN; without either,
// WS_CLIPCHILDREN decides. Queues are woken only after the lock is released. Immediate painting
// happens only on the window's own thread, with RDW_UPDATENOW taking precedence over RDW_ERASENOW.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    if (!hWnd) {
        for (HWND top : top_levels())
            RedrawWindow(top, nullptr, nullptr, flags);
        return TRUE;
    }
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return FALSE;
    ChildReach reach = (flags & RDW_ALLCHILDREN) ? ChildReach::All : (flags & RDW_NOCHILDREN) ? ChildReach::None : ChildReach::ByStyle;
    std::vector<std::shared_ptr<ThreadQueue>> to_wake;
    {
        auto lock = lock_user();
        gdi::WindowRegion region = region_argument_locked(w.get(), lprcUpdate, hrgnUpdate);
        if (flags & RDW_INVALIDATE) {
            to_wake = invalidate_locked(w.get(), region, (flags & RDW_ERASE) != 0, reach, (flags & RDW_FRAME) != 0);
        }
        if ((flags & RDW_INTERNALPAINT) && (w->style & WS_VISIBLE)) {
            w->internal_paint = true;
            if (w->thread_id != GetCurrentThreadId())
                to_wake.push_back(w->queue);
        }
        // Validation removes the given area from the window itself. Only with RDW_ALLCHILDREN does
        // it also remove the whole client area from every descendant, walked breadth-first through
        // the growing list. A pending erase is dropped with RDW_NOERASE or once nothing is left to
        // update.
        if (flags & RDW_VALIDATE) {
            std::vector<Window*> targets { w.get() };
            for (std::size_t i = 0; i < targets.size(); ++i) {
                Window* t = targets[i];
                gdi::WindowRegion part = region;
                if (t != w.get()) {
                    part = gdi::WindowRegion(client_size(t));
                }
                t->update.subtract(part);
                if ((flags & RDW_NOERASE) || t->update.empty())
                    t->erase_pending = false;
                if (flags & RDW_NOFRAME)
                    t->frame_pending = false;
                if (flags & RDW_NOINTERNALPAINT)
                    t->internal_paint = false;
                if (reach == ChildReach::All)
                    for (HWND child : t->children)
                        if (Window* c = live_window_locked(child))
                            targets.push_back(c);
            }
        }
    }
    for (const auto& q : to_wake)
        wake_queue(q);
    if (w->thread_id == GetCurrentThreadId()) {
        if (flags & RDW_UPDATENOW)
            paint_now(hWnd, reach != ChildReach::None, false);
        else if (flags & RDW_ERASENOW)
            paint_now(hWnd, reach != ChildReach::None, true);
    }
    return TRUE;
}

// No reach flag is passed, so the children are reached unless the window has WS_CLIPCHILDREN.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

// Validation touches this window only.
BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) { return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN); }

namespace {

/// The window whose update area a query reads; with `erase`, a pending erase of the calling
/// thread's window happens first.
std::shared_ptr<Window> update_query_window(HWND hwnd, BOOL erase)
{
    std::shared_ptr<Window> w = lookup_window(hwnd);
    if (w && erase && w->thread_id == GetCurrentThreadId())
        erase_now(hwnd);
    return w;
}

} // namespace

// The rectangle is the bounding box of the update region and is written even when the region is
// empty; the result is FALSE then.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    std::shared_ptr<Window> w = update_query_window(hWnd, bErase);
    if (!w)
        return FALSE;
    auto lock = lock_user();
    if (lpRect)
        *lpRect = w->update.box();
    return w->update.empty() ? FALSE : TRUE;
}

// The region type follows the rectangle count: none gives NULLREGION, one SIMPLEREGION and more
// COMPLEXREGION. ERROR is returned when the window is unknown or the region cannot be stored.
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    std::shared_ptr<Window> w = update_query_window(hWnd, bErase);
    if (!w)
        return ERROR;
    auto lock = lock_user();
    if (!w->update.store_in(hRgn))
        return ERROR;
    std::size_t count = w->update.rects().size();
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Paints this window alone and only on its own thread; from another thread it returns TRUE without
// painting.
BOOL UpdateWindow(HWND hWnd)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return FALSE;
    if (w->thread_id == GetCurrentThreadId())
        paint_now(hWnd, false, false);
    return TRUE;
}

namespace platform::user {

// Finds the top-level a layered window is composited onto. If its root owner is another,
// non-layered window, that owner's top-level is the target. Otherwise the target is the frontmost
// visible, non-layered top-level of the same thread whose rectangle overlaps the layered one; null
// when none does.
Window* layer_target_locked(const Window* layered)
{
    Window* root = live_window_locked(layered->handle);
    while (root && root->owner) {
        Window* owner = live_window_locked(root->owner);
        if (!owner)
            break;
        root = owner;
    }
    if (root && root != layered && !(root->ex_style & WS_EX_LAYERED))
        return surface_owner_locked(root);
    for (HWND h : live_window_locked(desktop_window_locked())->children) {
        Window* w = live_window_locked(h);
        if (!w || w == layered || w->thread_id != layered->thread_id || !(w->style & WS_VISIBLE)
            || (w->ex_style & WS_EX_LAYERED))
            continue;
        RECT overlap;
        if (IntersectRect(&overlap, &w->rect, &layered->rect))
            return w;
    }
    return nullptr;
}

// Marks the layered window's rectangle as damage on its target, moved into the target's surface
// coordinates. Example: a layer at screen (300,200) over a target at (100,50) with surface_origin
// (4,27) damages an area starting at (196,123).
void damage_layer_target_locked(const Window* layered)
{
    Window* target = layer_target_locked(layered);
    if (!target || !target->surface)
        return;
    RECT area = layered->rect;
    OffsetRect(&area, -(target->rect.left + target->surface_origin.x), -(target->rect.top + target->surface_origin.y));
    target->damage.unite(area);
}

} // namespace platform::user

namespace {

/// A live WS_EX_LAYERED window with the lock held, or null with the last error set.
Window* layered_window_locked(HWND hwnd)
{
    Window* w = checked_window_locked(hwnd);
    // A live window that is not layered is refused with ERROR_INVALID_PARAMETER.
    if (w && !(w->ex_style & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return w;
}

} // namespace

// Only the LWA_ALPHA and LWA_COLORKEY bits are kept. The target is damaged so that the next
// present composites the layer with its new attributes.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    auto lock = lock_user();
    Window* w = layered_window_locked(hwnd);
    if (!w)
        return FALSE;
    w->layered_flags = dwFlags & (LWA_ALPHA | LWA_COLORKEY);
    w->layered_key = crKey;
    w->layered_alpha = bAlpha;
    damage_layer_target_locked(w);
    return TRUE;
}

// Each output pointer is optional, and a null one is skipped.
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags)
{
    auto lock = lock_user();
    Window* w = layered_window_locked(hwnd);
    if (!w)
        return FALSE;
    if (pcrKey)
        *pcrKey = w->layered_key;
    if (pbAlpha)
        *pbAlpha = w->layered_alpha;
    if (pdwFlags)
        *pdwFlags = w->layered_flags;
    return TRUE;
}
