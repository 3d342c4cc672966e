/*
 * Wraps the common progress bar. Create registers the standard control classes and builds the
 * window, and each other member sends one synchronous PBM_* message to m_hWnd, so all of them need
 * a created control.
 */
#include "platform/mfc/progress_ctrl.h"

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/input.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    platform::controls::register_standard_classes();
    return CWnd::Create(PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The shorts are cast to WORD before packing, so a negative bound such as -1 travels as 0xFFFF in
// its half of lParam.
void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    ::SendMessageA(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(WORD(nLower), WORD(nUpper)));
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    ::SendMessageA(m_hWnd, PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper));
}

// wParam TRUE makes the control return the low bound, but both bounds are read from the filled
// PBRANGE instead; they stay zero unless the control fills it.
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    PBRANGE range {};
    ::SendMessageA(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}

int CProgressCtrl::GetPos() const { return int(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::SetPos(int nPos) { return int(::SendMessageA(m_hWnd, PBM_SETPOS, WPARAM(nPos), 0)); }
int CProgressCtrl::OffsetPos(int nPos) { return int(::SendMessageA(m_hWnd, PBM_DELTAPOS, WPARAM(nPos), 0)); }
int CProgressCtrl::SetStep(int nStep) { return int(::SendMessageA(m_hWnd, PBM_SETSTEP, WPARAM(nStep), 0)); }
int CProgressCtrl::StepIt() { return int(::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0)); }
