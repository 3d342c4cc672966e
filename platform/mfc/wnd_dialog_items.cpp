// CWnd as a dialog: its items, their command states, data exchange and the modal loop.

#include <vector>

#include "platform/mfc/cmd_ui.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"

namespace {

/// Whether the idle pass may disable a child without an update handler: push buttons only.
bool disables_without_handler(HWND hWnd)
{
    // A child qualifies only when it answers WM_GETDLGCODE with DLGC_BUTTON; the style test then
    // keeps push, default push and owner-draw buttons, so check boxes and radio buttons are never
    // disabled for lacking a handler.
    if (!(::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
        return false;
    DWORD type = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

} // namespace

CWnd* CWnd::GetDlgItem(int nID) const
{
    // The item's permanent object when this thread has one, else a temporary from FromHandle that
    // must not be kept past the idle pass; NULL when no child has the id.
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // Returns the previous id, which SetWindowLongA gives back.
    return static_cast<int>(::SetWindowLongA(m_hWnd, GWL_ID, nID));
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing item leaves rString empty and the call returns 0.
    rString.Empty();
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item == nullptr)
        return 0;
    FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemTextA(m_hWnd, nID, lpszString);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // Ids are tried in ascending order and the first checked one wins; for a range 100 to 103 with
    // 102 checked the result is 102. When first exceeds last the loop never runs.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    }
    return 0;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl == nullptr ? nullptr : pWndCtl->m_hWnd, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl == nullptr ? nullptr : pWndCtl->m_hWnd, bPrevious));
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return ::IsDialogMessageA(m_hWnd, lpMsg);
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    // Only key and mouse messages reach IsDialogMessage; anything else, such as WM_TIMER, returns
    // FALSE and goes on to normal dispatch.
    bool key = lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST;
    bool mouse = lpMsg->message >= WM_MOUSEFIRST && lpMsg->message <= WM_MOUSELAST;
    return (key || mouse) ? IsDialogMessage(lpMsg) : FALSE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // One CCmdUI serves every child; m_nID and m_pOther are set afresh on each pass.
    CCmdUI state;
    // Children without an object of this thread get a stand-in that is in no map.
    CWnd standIn;
    // The children are collected before any handler runs, since a handler may create, destroy or
    // reorder them; the IsWindow test below skips those destroyed meanwhile.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        if (!::IsWindow(child))
            continue;
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        CWnd* other = FromHandlePermanent(child);
        if (other == nullptr) {
            standIn.m_hWnd = child;
            other = &standIn;
        }
        state.m_pOther = other;
        // This window's own update handlers come first, then the target's route.
        if (state.m_nID != 0 && LOWORD(state.m_nID) != 0xFFFF
            && CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) {
            // This window's own map handled the id, so the target's route is skipped; ids of 0 or
            // with a low word of 0xFFFF skip this check and go straight to DoUpdate.
            continue;
        }
        // The disable request is narrowed per child, so controls other than push buttons keep
        // their state when no handler exists.
        state.DoUpdate(pTarget, bDisableIfNoHndler && disables_without_handler(child));
    }
    standIn.m_hWnd = nullptr;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // TRUE reads the controls into members and validates; FALSE writes the members into the
    // controls.
    CDataExchange exchange(this, bSaveAndValidate);
    try {
        DoDataExchange(&exchange);
        return TRUE;
    } catch (CException* e) {
        // Fail has put the focus on the control in error already.
        e->Delete();
        // Fields exchanged before the failure keep their new values.
        return FALSE;
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    // idle_count travels as WM_KICKIDLE's lParam and is 0 only on the first idle pass after a
    // non-idle message, so the parent gets WM_ENTERIDLE once per idle period.
    bool idle = true;
    LONG idle_count = 0;
    // Only a window that starts hidden is shown later.
    bool show_when_idle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // The continue flag is set before any message so EndModalLoop, called from a handler, can
    // clear it.
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg {};
    for (;;) {
        // PM_NOREMOVE leaves the message queued for GetMessageA below.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (show_when_idle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                show_when_idle = false;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && idle_count == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // Idling stops with MLF_NOKICKIDLE or once WM_KICKIDLE returns 0; a window answering
            // nonzero three times sees counts 0, 1 and 2.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idle_count++))
                idle = false;
        }
        do {
            // Tested before GetMessageA so a loop ended during idle work returns without blocking.
            if (!ContinueModal()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            // GetMessageA returns 0 for WM_QUIT, whose wParam is the exit code posted again.
            if (!::GetMessageA(&msg, nullptr, 0, 0)) {
                // The outer loop must still see the quit request.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                m_nModalResult = IDCANCEL;
                return IDCANCEL;
            }
            CWinThread* thread = AfxGetThread();
            // Without a thread object, the walk starts at the message's window and climbs through
            // every ancestor, since the stop handle is NULL.
            BOOL translated = thread != nullptr ? thread->PreTranslateMessage(&msg) : WalkPreTranslateTree(nullptr, &msg);
            if (!translated) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            // Either of these messages shows a still-hidden window before idle time would.
            if (show_when_idle && (msg.message == 0x0118 || msg.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                show_when_idle = false;
            }
            if (!ContinueModal()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            // Without a thread every message re-arms idling; otherwise IsIdleMessage decides, and
            // the reset count lets WM_ENTERIDLE go out again.
            if (thread == nullptr || thread->IsIdleMessage(&msg)) {
                idle = true;
                idle_count = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWnd::ContinueModal()
{
    // The default reads the flag that EndModalLoop clears; an override can end the loop on its own
    // terms.
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // Stored even after the loop has ended, so a later call still overwrites the result.
    m_nModalResult = nResult;
    // Only the first call while the loop runs clears the flag and posts WM_NULL.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop should it be waiting for a message.
        PostMessage(WM_NULL);
    }
}
