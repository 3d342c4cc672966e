/*
 * Implements deferred window positioning as a heap-allocated list of SetWindowPos arguments,
 * handed out as an opaque HDWP that is simply the Collection pointer cast. BeginDeferWindowPos
 * allocates the list, DeferWindowPos records or replaces one entry per window, and
 * EndDeferWindowPos applies the entries in order and frees the list. The caller holds the handle
 * until EndDeferWindowPos or a failing DeferWindowPos deletes it; after that it must not be used.
 */
#include "platform/win32/user/defer_window_pos.h"

#include <vector>

namespace {

struct Placement {
    HWND hwnd;
    HWND insert_after;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct Collection {
    std::vector<Placement> placements;
};

Collection* collection_of(HDWP handle) { return reinterpret_cast<Collection*>(handle); }

} // namespace

HDWP BeginDeferWindowPos(int nNumWindows)
{
    if (nNumWindows < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* collection = new Collection;
    // The count only sizes the reservation, so zero is accepted and later entries still grow the
    // vector.
    collection->placements.reserve(std::size_t(nNumWindows));
    return reinterpret_cast<HDWP>(collection);
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    Collection* collection = collection_of(hWinPosInfo);
    if (!collection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // On an invalid window the whole list is freed, so the caller's handle dangles and only the
    // returned null may be used.
    if (!IsWindow(hWnd)) {
        delete collection;
        return nullptr;
    }
    // A linear search keeps at most one entry per window, and a replaced entry keeps its original
    // place in the apply order.
    for (Placement& p : collection->placements) {
        if (p.hwnd == hWnd) {
            p = { hWnd, hWndInsertAfter, x, y, cx, cy, uFlags };
            return hWinPosInfo;
        }
    }
    collection->placements.push_back({ hWnd, hWndInsertAfter, x, y, cx, cy, uFlags });
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    Collection* collection = collection_of(hWinPosInfo);
    if (!collection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every entry is still attempted after a failure; FALSE only reports that at least one
    // SetWindowPos failed.
    BOOL all = TRUE;
    for (const Placement& p : collection->placements) {
        // A window destroyed by an earlier move's messages is skipped, not an error of the rest.
        if (IsWindow(p.hwnd) && !SetWindowPos(p.hwnd, p.insert_after, p.x, p.y, p.cx, p.cy, p.flags))
            all = FALSE;
    }
    delete collection;
    return all;
}
