/*
 * Builds a frame window from resources that share one id, lays out its control bars around a
 * client pane, keeps the status-bar text in step with menu tracking, and routes commands through
 * its own message map and then the application's. LoadFrame loads the title, icon, menu and
 * accelerators and calls Create. WM_CREATE then builds the client through OnCreateClient and runs
 * the first RecalcLayout. ShowControlBar either lays out at once or sets m_bLayoutPending, which
 * the idle WM_IDLEUPDATECMDUI pass consumes. Menu selection sends WM_SETMESSAGESTRING, whose
 * handler fills the status bar and records m_nIDLastMessage.
 */
#include "platform/mfc/frame_wnd.h"

#include <deque>
#include <string>

#include "platform/mfc/cmd_ui.h"
#include "platform/mfc/control_bar.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/icons.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/mdi.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::mfc {

/// A string resource of the program, whole; empty when it is missing.
std::string load_resource_string(UINT id)
{
    // MAKEINTRESOURCEA carries only a WORD, so a larger id would be truncated onto another
    // resource; it is refused instead.
    if (id > 0xFFFF)
        return {};
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(WORD(id)), RT_STRING);
    if (!found)
        return {};
    // The result holds all SizeofResource bytes of the resource, embedded zeros included, not only
    // those up to a first terminator. A failed LoadResource or LockResource yields an empty
    // string.
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    return bytes ? std::string(bytes, ::SizeofResource(module, found)) : std::string();
}

} // namespace platform::mfc

// CW_USEDEFAULT for the position and, through the width's wrap-around, for the size.
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Gives the class runtime class information with a creation function, so a frame can be made from
// its CRuntimeClass.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // A frame without its menu resource is still a frame.
    HMENU menu = lpszMenuName ? ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName) : nullptr;
    // The title is stored before CreateEx, so handlers that run during creation already see it.
    m_strTitle = lpszWindowName;
    // Unsigned differences keep rectDefault's CW_USEDEFAULT as the width and height.
    int width = int(unsigned(rect.right) - unsigned(rect.left));
    int height = int(unsigned(rect.bottom) - unsigned(rect.top));
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
            pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, menu, pContext)) {
        // The menu belongs to the window only once CreateEx succeeds, so on failure it is
        // destroyed here.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // A missing string gives an empty title. When there is no newline, find returns npos and
    // substr keeps the whole string.
    std::string full = platform::mfc::load_resource_string(nIDResource);
    m_strTitle = full.substr(0, full.find('\n')).c_str();
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(WORD(nIDResource)));
    // The window class carries the icon of the same id, or a null icon when none exists.
    LPCSTR window_class = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
        ::GetSysColorBrush(COLOR_WINDOW), icon);
    // A separate CString is passed because Create reassigns m_strTitle from lpszWindowName.
    CString title = m_strTitle;
    if (!Create(window_class, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEA(WORD(nIDResource)), 0,
            pContext))
        return FALSE;
    // TRUE sets the large icon; the call is skipped when the resource had no icon.
    if (icon)
        SetIcon(icon, TRUE);
    // Loaded only after creation succeeds. A missing accelerator resource leaves m_hAccelTable
    // null, and PreTranslateMessage then translates nothing.
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(WORD(nIDResource)));
    return TRUE;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // m_bInRecalcLayout makes any nested call during the repositioning return at once instead of
    // recursing.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // Clearing the pending flag here means a delayed ShowControlBar followed by an immediate
    // layout is not laid out a second time at idle.
    m_bLayoutPending = FALSE;
    // Bars with child ids from 0 to 0xFFFF are placed along the edges, and the child with
    // AFX_IDW_PANE_FIRST gets the remaining client area.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    // With SWP_NOMOVE, SWP_NOSIZE and SWP_NOZORDER only the visibility changes; the bar's place
    // comes from the layout that follows.
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
        SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // The layout is redone on the frame the bar docks in, which may differ from this one. A bar
    // with no docking frame lays out this frame.
    CFrameWnd* frame = pBar->GetDockingFrame();
    if (!frame)
        frame = this;
    // bDelay only marks the frame; OnIdleUpdateCmdUI performs the RecalcLayout on the next idle
    // pass.
    if (bDelay)
        frame->m_bLayoutPending = TRUE;
    else
        frame->RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (!m_hWnd)
        return nullptr;
    // Breadth first, so that a bar right in the frame wins over one nested in another bar.
    std::deque<HWND> pending;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        pending.push_back(child);
    while (!pending.empty()) {
        HWND hwnd = pending.front();
        pending.pop_front();
        // Only windows with a permanent CWnd wrapper can match here, since no temporary wrapper is
        // looked up.
        auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(hwnd));
        // A bar is accepted only when its docking frame is this frame, so a bar with the same id
        // that docks elsewhere is skipped.
        if (bar && UINT(::GetDlgCtrlID(hwnd)) == nID && bar->GetDockingFrame() == this)
            return bar;
        for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            pending.push_back(child);
    }
    return nullptr;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    // A missing string yields an empty message.
    std::string full = platform::mfc::load_resource_string(nID);
    rMessage = full.substr(0, full.find('\n')).c_str();
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    if (CWnd* bar = GetMessageBar())
        bar->SetWindowText(lpszText);
}

// Goes through WM_SETMESSAGESTRING rather than setting the text directly, so OnSetMessageString
// records the id in m_nIDLastMessage.
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // The default -1 restores a minimized frame and otherwise just shows it.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    // A hidden or still-minimized frame is not brought to the top.
    if (nCmdShow != SW_HIDE && !IsIconic())
        BringWindowToTop();
}

BOOL CFrameWnd::IsFrameWnd() const { return TRUE; }

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Only keyboard messages can be accelerators; anything else goes on to normal dispatch.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    HACCEL table = GetDefaultAccelerator();
    // A translated key returns TRUE so the message loop does not dispatch it again. With no table,
    // nothing is translated.
    return table && ::TranslateAcceleratorA(m_hWnd, table, pMsg) ? TRUE : FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands try the frame's own map first and then the application. With no application, the
    // command is unhandled.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) { return TRUE; }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A default class is registered only when the caller gave none. It has no icon, unlike the
    // class LoadFrame registers.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
            ::GetSysColorBrush(COLOR_WINDOW), nullptr);
    // The sunken edge around the client area is the frame's default look.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return CWnd::PreCreateWindow(cs);
}

// After the last message the frame deletes itself, so a frame must be allocated with new and not
// used once its window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    void* params = lpCreateStruct->lpCreateParams;
    // A child made through WM_MDICREATE receives the MDICREATESTRUCT, which carries the context.
    if (params && (GetExStyle() & WS_EX_MDICHILD))
        params = reinterpret_cast<void*>(static_cast<const MDICREATESTRUCTA*>(params)->lParam);
    // A failing OnCreateClient returns -1, which makes window creation fail.
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(params)))
        return -1;
    // The first layout runs once the client exists, so the pane is sized from the start.
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Minimizing skips the layout; a later WM_SIZE lays out again.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The system menu is not updated here, and a null menu has nothing to update.
    if (bSysMenu || !pPopupMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    // m_nIndexMax is refreshed after every item, because update handlers may change the menu while
    // it is being walked.
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        // GetMenuItemID gives UINT(-1) for an item that opens a sub-menu.
        if (state.m_nID == UINT(-1)) {
            // A sub-menu item takes the state of its first command and is never greyed for lack
            // of a handler.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(int(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            // Only the first item of the sub-menu is looked at. If it is a separator or another
            // sub-menu, the item is left unchanged.
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            // With auto-enable on, a plain command below 0xF000 that no handler claims is greyed.
            state.m_pSubMenu = nullptr;
            // System commands are the desktop's business.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have removed or added items before this one.
        UINT count = pPopupMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // Example: with 5 items, if the handler at index 3 leaves 3 items, the index drops to
            // 1 and then moves past items at that position that still carry this id.
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count && pPopupMenu->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        // A count that grew leaves the index as it is and only raises the bound.
        state.m_nIndexMax = count;
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // A closed menu, a separator or a sub-menu shows the idle text; an item its status text.
    if ((nFlags == 0xFFFF && !hSysMenu) || nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        SetMessageText(nItemID);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // The previous id is returned so that a caller can restore the earlier text.
    UINT previous = m_nIDLastMessage;
    CString text;
    // Explicit text in lParam wins over the id. With both zero, the pane is set to empty text.
    if (lParam)
        text = reinterpret_cast<LPCSTR>(lParam);
    else if (wParam)
        GetMessageString(UINT(wParam), text);
    if (CWnd* bar = GetMessageBar())
        bar->SetWindowText(text);
    // wParam is recorded even when the text came from lParam, so the stored id is then whatever
    // the sender put in wParam.
    m_nIDLastMessage = UINT(wParam);
    return previous;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Consumes the flag that a delayed ShowControlBar set; RecalcLayout clears it.
    if (m_bLayoutPending)
        RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    // Returning FALSE lets ON_COMMAND_EX routing offer the command to later handlers when the
    // frame has no such bar.
    if (!bar)
        return FALSE;
    // The bar's current WS_VISIBLE bit is inverted and the layout is redone at once.
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    if (CControlBar* bar = GetControlBar(pCmdUI->m_nID)) {
        // The check mark mirrors the bar's visibility.
        pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    // Without a matching bar, the update goes on along the command route.
    pCmdUI->ContinueRouting();
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
        key = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        key = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        key = VK_SCROLL;
        break;
    // Ids other than the three indicators are passed on along the route.
    default:
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the toggle state: with Caps Lock on, the CAPS indicator is
    // enabled.
    pCmdUI->Enable((::GetKeyState(key) & 1) != 0);
}
