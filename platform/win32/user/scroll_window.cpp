/*
 * Scrolls part of a window's client area by copying its pixels within the window DC. It then works
 * out the uncovered region, shifts any pending update inside the scrolled area along with the
 * pixels, optionally moves child windows, and invalidates or reports what is left to repaint. The
 * caret is hidden around the copy and is moved if it sat in the scrolled area.
 */
#include "platform/win32/user/scroll_window.h"

#include <vector>

#include "platform/win32/base/rect.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/painting.h"

namespace {

/// Deletes a region when it goes out of scope.
class OwnedRegion {
public:
    explicit OwnedRegion(HRGN region) : m_region(region) {}
    ~OwnedRegion() { DeleteObject(m_region); }
    // Copying is deleted so that two objects never delete the same region.
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;
    // The conversion to HRGN lets the object be passed straight to GDI region calls.
    operator HRGN() const { return m_region; }

private:
    HRGN m_region;
};

struct ChildPlace {
    HWND hwnd;
    RECT rect; ///< in the client coordinates of the parent
};

/// The children of hWnd whose rectangle meets area, or all of them when area is NULL.
std::vector<ChildPlace> children_to_move(HWND hWnd, const RECT* area)
{
    std::vector<ChildPlace> children;
    for (HWND child = GetWindow(hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect {};
        GetWindowRect(child, &rect);
        // The two corners are mapped from screen coordinates to the parent's client coordinates.
        MapWindowPoints(nullptr, hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
        RECT common {};
        // A child counts only when its rectangle overlaps area by at least one pixel.
        if (area == nullptr || IntersectRect(&common, &rect, area))
            children.push_back({ child, rect });
    }
    return children;
}

} // namespace

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags)
{
    RECT client {};
    if (!IsWindow(hWnd) || !GetClientRect(hWnd, &client))
        return ERROR;
    // The clip is the client area, narrowed by prcClip when given; with no overlap it is empty.
    RECT clip = client;
    if (prcClip != nullptr && !IntersectRect(&clip, &client, prcClip))
        SetRectEmpty(&clip);
    RECT source = client;
    if (prcScroll != nullptr && !IntersectRect(&source, &client, prcScroll))
        SetRectEmpty(&source);
    // The source is the client area, narrowed by prcScroll and then by the clip. For example, with
    // a 100×100 client, no rectangles and dy = -10, the source is (0, 0, 100, 100), the target is
    // (0, -10, 100, 90), and moved is (0, 0, 100, 90), copied from y = 10.
    IntersectRect(&source, &source, &clip);

    // The caret is drawn into the surface: it must not travel with the pixels.
    const BOOL caret_hidden = HideCaret(hWnd);

    RECT target = source;
    OffsetRect(&target, dx, dy);
    RECT moved {};
    // any_moved is false when the target leaves the clip entirely; the whole source is then
    // uncovered.
    const BOOL any_moved = IntersectRect(&moved, &target, &clip);
    if (any_moved && (dx != 0 || dy != 0)) {
        if (HDC dc = GetDC(hWnd)) {
            BitBlt(dc, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, dc,
                   moved.left - dx, moved.top - dy, SRCCOPY);
            ReleaseDC(hWnd, dc);
        }
    }

    // Uncovered: what was scrolled minus what received pixels.
    OwnedRegion uncovered(CreateRectRgnIndirect(&source));
    if (any_moved) {
        OwnedRegion covered(CreateRectRgnIndirect(&moved));
        // In the example, the uncovered region is the source minus moved, which is (0, 90, 100,
        // 100).
        CombineRgn(uncovered, uncovered, covered, RGN_DIFF);
    }
    // A pending update inside the scrolled area belongs to pixels that moved: it moves with them.
    OwnedRegion pending(CreateRectRgn(0, 0, 0, 0));
    if (GetUpdateRgn(hWnd, pending, FALSE) > NULLREGION) {
        OwnedRegion scrolled(CreateRectRgnIndirect(&source));
        if (CombineRgn(pending, pending, scrolled, RGN_AND) > NULLREGION) {
            ValidateRgn(hWnd, pending);
            OffsetRgn(pending, dx, dy);
            OwnedRegion clipped(CreateRectRgnIndirect(&clip));
            // The part of the pending update shifted outside the clip stays validated and is
            // dropped.
            if (CombineRgn(pending, pending, clipped, RGN_AND) > NULLREGION)
                InvalidateRgn(hWnd, pending, (flags & SW_ERASE) != 0);
        }
    }

    if ((flags & SW_SCROLLCHILDREN) != 0 && (dx != 0 || dy != 0)) {
        // Children are chosen by prcScroll and their unclipped rectangles, so a child that
        // overlaps the scrolled rectangle moves even when the clip hides it.
        for (const ChildPlace& child : children_to_move(hWnd, prcScroll))
            SetWindowPos(child.hwnd, nullptr, child.rect.left + dx, child.rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Without SW_INVALIDATE the uncovered region is only reported back, not invalidated.
    if ((flags & SW_INVALIDATE) != 0)
        RedrawWindow(hWnd, nullptr, uncovered, RDW_INVALIDATE | ((flags & SW_ERASE) != 0 ? RDW_ERASE : 0));

    if (caret_hidden) {
        POINT caret {};
        // The caret moves only when it was hidden here and its position lies in the source.
        if (GetCaretPos(&caret) && PtInRect(&source, caret))
            SetCaretPos(caret.x + dx, caret.y + dy);
        ShowCaret(hWnd);
    }

    if (hrgnUpdate != nullptr)
        CombineRgn(hrgnUpdate, uncovered, nullptr, RGN_COPY);
    RECT bounds {};
    const int type = GetRgnBox(uncovered, &bounds);
    if (prcUpdate != nullptr)
        *prcUpdate = bounds;
    // Returns the uncovered region's type as GetRgnBox reports it, such as NULLREGION when nothing
    // was uncovered.
    return type;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    // Always invalidates and erases. Children move only when the whole client area is scrolled
    // (lpRect is NULL).
    const UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect == nullptr ? SW_SCROLLCHILDREN : 0);
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}
