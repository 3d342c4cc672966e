/*
 * Implements the two MDI frame classes on top of the Win32 MDI client. CMDIFrameWnd makes an
 * "MDIClient" child that holds the child frames and sends unhandled messages through DefFrameProcA
 * with that client. It asks the client for the active child when it picks command handlers,
 * accelerators and the active frame. CMDIChildWnd creates itself by sending WM_MDICREATE to the
 * client under a creation hook, and its MDI* members send the matching WM_MDI* message to its
 * parent, the client. Children can be created only once m_hWndMDIClient exists.
 */
#include "platform/mfc/mdi.h"

#include "platform/mfc/menu.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/win_thread.h"

// ---- CMDIFrameWnd ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    platform::user::register_mdi_client_class();
    // The window menu receives an entry for each child. The first child gets the id
    // AFX_IDM_FIRST_MDICHILD, and later children count up from it.
    CLIENTCREATESTRUCT ccs { pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr, AFX_IDM_FIRST_MDICHILD };
    // The client keeps the children's own styles and carries the sunken edge instead of the frame.
    DWORD style = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", nullptr, style, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Before CreateClient has run, or once the client is gone, there is no child to report, and
    // the flag reads FALSE.
    if (!m_hWndMDIClient || !::IsWindow(m_hWndMDIClient)) {
        if (pbMaximized)
            *pbMaximized = FALSE;
        return nullptr;
    }
    auto active = reinterpret_cast<HWND>(
        ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    // Only a child registered as a permanent CMDIChildWnd counts; any other child window yields
    // null.
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    // Null handles are passed through, and the client then keeps its current menu of that kind.
    auto previous = reinterpret_cast<HMENU>(::SendMessageA(m_hWndMDIClient, WM_MDISETMENU,
        reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->GetSafeHmenu() : nullptr),
        reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr)));
    return CMenu::FromHandle(previous);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

HACCEL CMDIFrameWnd::GetDefaultAccelerator()
{
    // The active child's own table, when it has one, serves the whole frame.
    CMDIChildWnd* active = MDIGetActive();
    return active && active->m_hAccelTable ? active->m_hAccelTable : m_hAccelTable;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A child that handles the command ends the search; otherwise the frame's own routing runs.
    if (CMDIChildWnd* active = MDIGetActive(); active && active->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // No window menu is given, so the children are not listed in any menu.
    return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The client carries the sunken edge, not the frame.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProcA needs the client handle to pass on what belongs to the children, such as
    // keeping the client sized to the frame.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// ---- CMDIChildWnd ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Without a parent, the main window must itself be an MDI frame with a client, or creation
    // fails before any window is made.
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    CREATESTRUCT cs {};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = LONG(dwStyle | WS_CHILD);
    cs.x = rect.left;
    cs.y = rect.top;
    // Unsigned differences keep rectDefault's CW_USEDEFAULT as the width and height.
    cs.cx = int(unsigned(rect.right) - unsigned(rect.left));
    cs.cy = int(unsigned(rect.bottom) - unsigned(rect.top));
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    // The creation context travels in lpCreateParams and reaches the window through the lParam of
    // MDICREATESTRUCT.
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The child is made hidden and shown once it is complete, so it is activated fully built.
    MDICREATESTRUCTA mcs { cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
        DWORD(cs.style) & ~WS_VISIBLE, reinterpret_cast<LPARAM>(cs.lpCreateParams) };
    HWND hwnd = nullptr;
    bool attached = false;
    {
        // The hook lives only for this block; attached() tells whether this object was bound to
        // the new window during the send.
        platform::mfc::WindowCreationHook hook(this, cs.lpszClass);
        hwnd = reinterpret_cast<HWND>(
            ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        attached = hook.attached();
    }
    // As with CreateEx: an object that never saw a message gets its last call here; once attached,
    // a failed creation's WM_NCDESTROY made that call and the object may be gone.
    if (!attached) {
        // A window that exists without its object is destroyed through the client, as MDI children
        // must be.
        if (hwnd)
            ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        PostNcDestroy();
        return FALSE;
    }
    if (!hwnd)
        return FALSE;
    // MDICREATESTRUCT has no field for extended styles, so any that PreCreateWindow set are
    // applied afterwards, with a frame recalculation.
    if (cs.dwExStyle)
        ModifyStyleEx(0, cs.dwExStyle, SWP_FRAMECHANGED);
    if (DWORD(cs.style) & WS_VISIBLE) {
        ::BringWindowToTop(hwnd);
        // WS_MINIMIZE wins over WS_MAXIMIZE when both are set.
        ShowWindow((cs.style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        pParentWnd->MDIActivate(this);
    }
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame()
{
    HWND client = ::GetParent(m_hWnd);
    // The child's parent is the client and the client's parent is the frame. A frame with no
    // permanent CMDIFrameWnd object gives null.
    return client ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(client))) : nullptr;
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    // The client destroys the window; TRUE reports only that the request was sent.
    MDIDestroy();
    return TRUE;
}

// Calls CWnd's version directly, passing over CFrameWnd's.
BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // WS_CHILD is forced whatever style a caller or subclass set.
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unhandled messages go through DefMDIChildProcA, which handles the child's system commands
    // and its activation within the client.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}
