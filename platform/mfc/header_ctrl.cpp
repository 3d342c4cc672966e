/*
 * Every CHeaderCtrl member forwards to one header-control message through SendMessageA on m_hWnd.
 * It puts the index in WPARAM and any structure pointer in LPARAM, then casts the LRESULT back to
 * the member's type, so each result follows the control's own rules. The image-list members turn
 * the returned HIMAGELIST into a CImageList through FromHandle. A list this thread attached comes
 * back as its owning object, and any other list as a temporary wrapper that lasts until the idle
 * loop clears it.
 */
#include "platform/mfc/header_ctrl.h"

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // register_standard_classes runs on each Create, before CWnd::Create makes a window of the
    // WC_HEADERA class.
    platform::controls::register_standard_classes();
    return CWnd::Create(WC_HEADERA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CHeaderCtrl::GetItemCount() const { return int(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }

BOOL CHeaderCtrl::GetItem(int nPos, HDITEMA* pHeaderItem) const
{
    return BOOL(::SendMessageA(m_hWnd, HDM_GETITEMA, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}

BOOL CHeaderCtrl::SetItem(int nPos, HDITEMA* pHeaderItem)
{
    return BOOL(::SendMessageA(m_hWnd, HDM_SETITEMA, WPARAM(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}

int CHeaderCtrl::InsertItem(int nPos, HDITEMA* phdi)
{
    return int(::SendMessageA(m_hWnd, HDM_INSERTITEMA, WPARAM(nPos), reinterpret_cast<LPARAM>(phdi)));
}

BOOL CHeaderCtrl::DeleteItem(int nPos) { return BOOL(::SendMessageA(m_hWnd, HDM_DELETEITEM, WPARAM(nPos), 0)); }

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return BOOL(::SendMessageA(m_hWnd, HDM_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout)
{
    return BOOL(::SendMessageA(m_hWnd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout)));
}

int CHeaderCtrl::HitTest(HDHITTESTINFO* pHeaderHitTestInfo)
{
    return int(::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
}

CImageList* CHeaderCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, HDM_GETIMAGELIST, WPARAM(nImageList), 0)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList, int nHeaderImageList)
{
    // A null pImageList sends a null handle, which takes the list off the header.
    HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        ::SendMessageA(m_hWnd, HDM_SETIMAGELIST, WPARAM(nHeaderImageList), reinterpret_cast<LPARAM>(list))));
}
