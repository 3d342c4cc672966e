/*
 * Wraps a rebar control. Create registers the standard window classes and then creates the window
 * with the rebar class name. Every other member sends one message to m_hWnd with its arguments and
 * casts the reply to the member's return type, so each one acts on the window that Create made.
 */
#include "platform/mfc/rebar_ctrl.h"

#include "platform/win32/controls/standard_classes.h"

IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registration comes first so that REBARCLASSNAMEA names a known class when CWnd::Create makes
    // the window.
    platform::controls::register_standard_classes();
    return CWnd::Create(REBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CReBarCtrl::InsertBand(UINT uBand, REBARBANDINFOA* prbbi)
{
    return BOOL(::SendMessageA(m_hWnd, RB_INSERTBANDA, WPARAM(uBand), reinterpret_cast<LPARAM>(prbbi)));
}

BOOL CReBarCtrl::DeleteBand(UINT uBand) { return BOOL(::SendMessageA(m_hWnd, RB_DELETEBAND, WPARAM(uBand), 0)); }

UINT CReBarCtrl::GetBandCount() const { return UINT(::SendMessageA(m_hWnd, RB_GETBANDCOUNT, 0, 0)); }

BOOL CReBarCtrl::GetBandInfo(UINT uBand, REBARBANDINFOA* prbbi) const
{
    return BOOL(::SendMessageA(m_hWnd, RB_GETBANDINFOA, WPARAM(uBand), reinterpret_cast<LPARAM>(prbbi)));
}

BOOL CReBarCtrl::SetBandInfo(UINT uBand, REBARBANDINFOA* prbbi)
{
    return BOOL(::SendMessageA(m_hWnd, RB_SETBANDINFOA, WPARAM(uBand), reinterpret_cast<LPARAM>(prbbi)));
}

// The reply is narrowed to int, so a reply of -1 for an unknown id stays -1.
int CReBarCtrl::IDToIndex(UINT uBandID) const { return int(::SendMessageA(m_hWnd, RB_IDTOINDEX, WPARAM(uBandID), 0)); }

BOOL CReBarCtrl::GetRect(UINT uBand, LPRECT prc) const
{
    return BOOL(::SendMessageA(m_hWnd, RB_GETRECT, WPARAM(uBand), reinterpret_cast<LPARAM>(prc)));
}

BOOL CReBarCtrl::ShowBand(UINT uBand, BOOL fShow)
{
    // fShow travels in lParam as the plain BOOL value, with TRUE showing the band and FALSE hiding
    // it.
    return BOOL(::SendMessageA(m_hWnd, RB_SHOWBAND, WPARAM(uBand), LPARAM(fShow)));
}

UINT CReBarCtrl::GetBarHeight() const { return UINT(::SendMessageA(m_hWnd, RB_GETBARHEIGHT, 0, 0)); }

UINT CReBarCtrl::GetRowCount() const { return UINT(::SendMessageA(m_hWnd, RB_GETROWCOUNT, 0, 0)); }

UINT CReBarCtrl::GetRowHeight(UINT uRow) const { return UINT(::SendMessageA(m_hWnd, RB_GETROWHEIGHT, WPARAM(uRow), 0)); }
