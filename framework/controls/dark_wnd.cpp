#include "framework/controls/dark_wnd.h"

#include "framework/controls/dark_overlay.h"

namespace {

/// Made on first use, after the first overlay's window: the stack then goes before the window
/// layer at exit, and removes what is left while windows can still be destroyed.
class DarkWndList {
public:
    ~DarkWndList() { CDarkWndStack::RemoveAll(); }
    CPtrArray m_array;
};

CPtrArray& Overlays()
{
    static DarkWndList list;
    return list.m_array;
}

CDarkWnd* OverlayAt(INT_PTR nIndex) { return static_cast<CDarkWnd*>(Overlays().GetAt(nIndex)); }

/// Destroys the overlay's window and deletes it; returns the window's owner.
HWND DestroyOverlay(CDarkWnd* pDarkWnd)
{
    HWND hWndOwner = nullptr;
    if (pDarkWnd->m_hWnd != nullptr) {
        hWndOwner = ::GetWindow(pDarkWnd->m_hWnd, GW_OWNER);
        pDarkWnd->DestroyWindow();
    }
    delete pDarkWnd;
    return hWndOwner;
}

} // namespace

IMPLEMENT_DYNCREATE(CDarkWnd, CWnd)

BOOL CDarkWnd::Create(CWnd* pOwner)
{
    if (m_hWnd != nullptr)
        return TRUE;
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr;
    HWND hWndOwner = pOwner ? pOwner->GetSafeHwnd() : hWndMain;
    HWND hWnd = CreateDarkOverlay(hWndMain, hWndOwner, &m_rcCutOuts);
    if (hWnd == nullptr)
        return FALSE;
    // The overlay class keeps painting; the object only joins the window to the map.
    if (!SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CDarkWndStack::Push(CWnd* pOwner)
{
    auto* pDarkWnd = new CDarkWnd;
    const BOOL bCreated = pDarkWnd->Create(pOwner);
    CPtrArray& overlays = Overlays();
    if (bCreated && !overlays.IsEmpty()) {
        if (CDarkWnd* pTop = GetTop(); pTop->m_hWnd != nullptr)
            pTop->ShowWindow(SW_HIDE);
    }
    overlays.Add(pDarkWnd);
    return bCreated;
}

BOOL CDarkWndStack::Pop()
{
    CDarkWnd* pTop = GetTop();
    return pTop != nullptr && Remove(pTop);
}

BOOL CDarkWndStack::Remove(CDarkWnd* pDarkWnd)
{
    CPtrArray& overlays = Overlays();
    for (INT_PTR i = overlays.GetSize() - 1; i >= 0; --i) {
        if (OverlayAt(i) != pDarkWnd)
            continue;
        const bool bWasTop = i == overlays.GetSize() - 1;
        overlays.RemoveAt(i);
        HWND hWndOwner = DestroyOverlay(pDarkWnd);
        if (!bWasTop)
            return TRUE;
        // SW_SHOWNA: a layered top-level shown with SW_SHOW would take the activation from the
        // dialog below it.
        if (CDarkWnd* pNewTop = GetTop(); pNewTop != nullptr && pNewTop->m_hWnd != nullptr)
            pNewTop->ShowWindow(SW_SHOWNA);
        if (hWndOwner != nullptr)
            ::BringWindowToTop(hWndOwner);
        return TRUE;
    }
    return FALSE;
}

void CDarkWndStack::RemoveAll()
{
    CPtrArray& overlays = Overlays();
    while (!overlays.IsEmpty()) {
        auto* pDarkWnd = OverlayAt(overlays.GetSize() - 1);
        overlays.RemoveAt(overlays.GetSize() - 1);
        DestroyOverlay(pDarkWnd);
    }
}

CDarkWnd* CDarkWndStack::GetTop()
{
    CPtrArray& overlays = Overlays();
    return overlays.IsEmpty() ? nullptr : OverlayAt(overlays.GetSize() - 1);
}

int CDarkWndStack::GetCount() { return static_cast<int>(Overlays().GetSize()); }
