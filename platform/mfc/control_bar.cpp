/*
 * Lays out control bars along a window's edges and draws their borders. RepositionBars sends
 * WM_SIZEPARENT to each child in an id range; each visible, aligned CControlBar takes its size
 * from CalcFixedLayout, cuts it off one edge of the shared AFX_SIZEPARENTPARAMS rectangle and
 * queues its move. What is left goes to one pane, and EndDeferWindowPos applies all the moves
 * together. The style's border flags become non-client strips, carved out in OnNcCalcSize and
 * painted by OnNcPaint through DrawBorders. WindowProc passes commands, notifications and
 * owner-draw messages the bar does not take on to its owner.
 */
#include "platform/mfc/control_bar.h"

#include <algorithm>

#include "platform/mfc/dc.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/wnd_dc.h"
#include "platform/win32/user/system_tables.h"

namespace {

/// The widths of the border strips the bar style asks for, as left, top, right, bottom.
CRect border_strips(DWORD bar_style)
{
    // A relief border takes two pixels per side and a flat one takes one; e.g. CBRS_BORDER_TOP
    // with CBRS_BORDER_3D gives (0, 2, 0, 0).
    int width = (bar_style & CBRS_BORDER_3D) ? 2 : 1;
    return CRect((bar_style & CBRS_BORDER_LEFT) ? width : 0, (bar_style & CBRS_BORDER_TOP) ? width : 0,
        (bar_style & CBRS_BORDER_RIGHT) ? width : 0, (bar_style & CBRS_BORDER_BOTTOM) ? width : 0);
}

} // namespace

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // A query layout has no hDWP, so in that mode bars only measure themselves and nothing moves.
    if (!lpLayout || !lpLayout->hDWP || !lpRect)
        return;
    // Rectangles are in the parent's client coordinates, as SetWindowPos wants them.
    CRect now;
    ::GetWindowRect(hWnd, &now);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&now), 2);
    // A window already in place is kept out of the deferred batch, which spares a redundant move
    // and repaint.
    if (now == CRect(lpRect))
        return;
    // DeferWindowPos may return a different handle, so it is stored back for the next bar and for
    // EndDeferWindowPos.
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
        lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

// ---- CWnd's share of the layout: the bars along the edges, the rest to one pane ----------------

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
    LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout {};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // reposNoPosLeftOver is a flag on top of the mode, so it is masked off before the mode is
    // compared.
    UINT mode = nFlag & ~UINT(reposNoPosLeftOver);
    // Eight is only the starting capacity of the batch; more moves can still be queued.
    layout.hDWP = mode == reposQuery ? nullptr : ::BeginDeferWindowPos(8);
    // Child order is the order the bars take their edges in.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = UINT(::GetDlgCtrlID(child));
        // The left-over pane is skipped even when its id lies in the range, because it takes what
        // the bars leave.
        if (id >= nIDFirst && id <= nIDLast && id != nIDLeftOver)
            ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // In query mode lpRectParam gets either the space left for the pane (bStretch) or the bars'
    // total size placed at the origin.
    if (mode == reposQuery) {
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                *lpRectParam = { 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy };
        }
        return;
    }
    if (mode == reposExtra && lpRectParam) {
        // The caller's rectangle holds borders to keep free around the left-over pane.
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    // The pane is found by id; with no such child only the bars move.
    HWND left_over = ::GetDlgItem(m_hWnd, int(nIDLeftOver));
    if (left_over && !(nFlag & reposNoPosLeftOver)) {
        CRect rect(layout.rect);
        // Bars larger than the client can turn the remaining rectangle inside out; the pane then
        // gets zero width or height, e.g. left 100 and right 80 make right 100.
        rect.right = std::max(rect.right, rect.left);
        rect.bottom = std::max(rect.bottom, rect.top);
        AfxRepositionWindow(&layout, left_over, &rect);
    }
    // Skipped in query mode, where no batch was begun; otherwise every queued move takes effect
    // here at once.
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

// ---- CControlBar ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() = default;

DWORD CControlBar::GetBarStyle() { return m_dwStyle; }

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    DWORD old = m_dwStyle;
    // Only bits within CBRS_ALL are kept.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The border strips are non-client space: a change of them recomputes the client area.
    if (m_hWnd && ((old ^ m_dwStyle) & (CBRS_BORDER_ANY | CBRS_BORDER_3D)))
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    // The inner borders only feed CalcInsideRect; nothing is resized or repainted here.
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBorders(LPCRECT lpRect)
{
    SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CRect CControlBar::GetBorders() const
{
    return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

BOOL CControlBar::IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }

CFrameWnd* CControlBar::GetDockingFrame() const
{
    // m_pDockSite is set in OnCreate; while it is null the parent frame is asked on each call.
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect rect;
    GetWindowRect(&rect);
    // Unstretched, the bar keeps its current window size; stretched, it asks for 32767 along its
    // length, and OnSizeParent cuts that to the space available.
    if (!bStretch)
        return rect.Size();
    return bHorz ? CSize(32767, rect.Height()) : CSize(rect.Width(), 32767);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    // The inner borders run along the bar's length: swapped for a vertical bar.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // Example: a vertical bar with a left border of 6 and a top border of 2 is inset 2 on its
        // left and 6 on top.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    CRect strips = border_strips(m_dwStyle);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // Each bordered side gets a shadow line at the edge; the relief style adds a light line inside.
    if (strips.left)
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
    if (strips.top)
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
    if (strips.right)
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), shadow);
    if (strips.bottom)
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_3D) {
        if (strips.left)
            pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), light);
        if (strips.top)
            pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, light);
        if (strips.right)
            pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), light);
        if (strips.bottom)
            pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, light);
    }
    // The rectangle shrinks by the strip widths, so the caller gets the area inside the borders,
    // the same area OnNcCalcSize leaves as client.
    rect.DeflateRect(strips.left, strips.top, strips.right, strips.bottom);
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // Bars overlap their neighbours while the layout moves them.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
        // The bar's controls talk to the bar; what the bar's route does not take (reflection to
        // the control included) belongs to its owner.
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        // Unhandled, it goes on to the owner below.
        break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        // Every window has the default handlers of these, so only an entry of the bar's own
        // classes counts; then the control's own object; then the owner.
        const AFX_MSGMAP_ENTRY* own = platform::mfc::find_message_entry(GetMessageMap(), message, 0, 0);
        // Comparing with CWnd's own entry tells a handler added by a derived bar class from the
        // default that every window inherits; only a derived one keeps the message here.
        if (own && own != platform::mfc::find_message_entry(CWnd::GetThisMessageMap(), message, 0, 0))
            return CWnd::WindowProc(message, wParam, lParam);
        HWND control = nullptr;
        // Only control items have a window to reflect to: WM_DRAWITEM names it in hwndItem,
        // WM_MEASUREITEM only by CtlID, and menu items are left out.
        if (message == WM_DRAWITEM && lParam
            && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlType != ODT_MENU)
            control = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        else if (message == WM_MEASUREITEM && lParam
            && reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlType != ODT_MENU)
            control = ::GetDlgItem(m_hWnd, int(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
        // ReflectLastMsg offers the message to the control's own object; if that object does not
        // take it, the owner gets it.
        if (control && ReflectLastMsg(control, &result))
            return result;
        break;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Without an owner the message gets default processing.
    if (CWnd* owner = GetOwner())
        return owner->SendMessage(message, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

void CControlBar::PostNcDestroy()
{
    // With m_bAutoDelete the object deletes itself once its window is gone, so no member may be
    // touched after PostNcDestroy.
    if (m_bAutoDelete)
        delete this;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The frame is fixed at creation, and GetDockingFrame prefers it to a fresh lookup.
    m_pDockSite = GetParentFrame();
    return 0;
}

void CControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The base computes the client area first, then each bordered side gives up its strip.
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    CRect strips = border_strips(m_dwStyle);
    RECT& client = lpncsp->rgrc[0];
    client.left += strips.left;
    client.top += strips.top;
    // Clamped so a bar thinner than its strips gets an empty client area rather than an inverted
    // one.
    client.right = std::max(client.left, client.right - strips.right);
    client.bottom = std::max(client.top, client.bottom - strips.bottom);
}

void CControlBar::OnNcPaint()
{
    // Default draws any window frame first; the strips are then painted just outside the client
    // area.
    Default();
    if (!(m_dwStyle & CBRS_BORDER_ANY))
        return;
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    // The window frame (if any) lies outside the strips: draw inside it.
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    CRect strips = border_strips(m_dwStyle);
    // The client rectangle grown by the strips, in window coordinates for the window DC; e.g.
    // window left 100, client left 102 on screen and a 2-pixel left strip give rect.left 0.
    CRect rect(client.left - window.left - strips.left, client.top - window.top - strips.top,
        client.right - window.left + strips.right, client.bottom - window.top + strips.bottom);
    DrawBorders(&dc, rect);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // Hidden bars and bars with no alignment take no space.
    if (!layout || !(GetStyle() & WS_VISIBLE) || !align)
        return 0;
    // Copied before layout->rect changes, so the bar is placed against the free area as it was
    // before this bar's cut.
    CRect rect(layout->rect);
    CSize available = rect.Size();
    bool horizontal = (align & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horizontal);
    // The size is clamped to the space still free and never goes negative; a stretched horizontal
    // bar thus spans the full remaining width.
    size.cx = std::max(LONG { 0 }, std::min(size.cx, available.cx));
    size.cy = std::max(LONG { 0 }, std::min(size.cy, available.cy));
    if (horizontal) {
        // Horizontal bars stack: their heights add up in sizeTotal, while its width is that of the
        // widest bar.
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        // A top bar sits at the current top and moves it down; a bottom bar sits against the
        // bottom. Example: free area 0,0,800,600 and a stretched top bar 30 high give the bar
        // 0,0,800,30 and leave 0,30,800,600.
        if (align & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (align & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    AfxRepositionWindow(layout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CWnd* owner = GetOwner();
    // The owner is the update target when it is a frame; otherwise the bar's parent frame is.
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    // wParam goes on as OnUpdateCmdUI's second argument; a bar with no frame to update against is
    // skipped.
    if (target)
        OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}
