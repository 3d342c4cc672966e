/*
 * An owner-drawn button that shows one image from a themed strip. The constructor takes the large
 * icon strip and the dialog background from the theme. DrawItem loads the image list lazily on the
 * first paint, so SetImageSize only has to drop the list to force a reload at the new size. Mouse
 * moves can switch the cursor to a hand.
 */
#include "framework/controls/imagelist_button.h"

#include <algorithm>

#include "framework/controls/hand_cursor.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/theme_tables.h"

IMPLEMENT_DYNAMIC(CImagelistButton, CButton)

BEGIN_MESSAGE_MAP(CImagelistButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CImagelistButton::CImagelistButton()
    : m_nImageStrip(GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE)),
      m_crBack(GetThemeColor(THEME_COLOR_DIALOG_BACKGROUND)), m_hCursor(LoadHandCursor())
{
}

// The base cleanup runs first; after delete this, no member may be touched. Only heap-created
// buttons may set m_bAutoDelete.
void CImagelistButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// DrawItem fills the whole client area itself, so skipping the erase avoids a flash of the default
// background.
BOOL CImagelistButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CImagelistButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bHandCursor && m_hCursor != nullptr)
        ::SetCursor(m_hCursor);
    CButton::OnMouseMove(nFlags, point);
}

void CImagelistButton::SetImageSize(int nSize)
{
    if (nSize <= 0 || nSize == m_nImageSize)
        return;
    // Dropping the list makes the next DrawItem reload the strip at the new size.
    m_ImageList.DeleteImageList();
    m_nImageSize = nSize;
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Both sides are set to nSize, so a 40 x 20 button set to 32 becomes 32 x 32.
    if (rcClient.Width() < nSize || rcClient.Height() < nSize)
        SetWindowPos(nullptr, 0, 0, nSize, nSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CImagelistButton::SetImageIndex(int nIndex)
{
    m_nImage = nIndex;
    if (GetSafeHwnd() == nullptr)
        return;
    Invalidate();
    UpdateWindow();
}

void CImagelistButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    // A strip that cannot be loaded leaves the button without images.
    if (m_ImageList.GetSafeHandle() == nullptr && m_nImageStrip != 0)
        LoadThemedImageList(&m_ImageList, m_nImageStrip, m_crBack, m_nImageSize);
    pDC->FillSolidRect(&rcClient, m_crBack);
    // Out-of-range or negative indices still get the background fill, just no image.
    if (m_nImage < 0 || m_ImageList.GetSafeHandle() == nullptr || m_nImage >= m_ImageList.GetImageCount())
        return;
    const int nHeight = GetImageListImageSize(&m_ImageList).cy;
    int y = rcClient.top;
    // For example, a 40-pixel-high client with a 32-pixel image gives y = top + 4. The max keeps a
    // taller image from starting above the top.
    if (m_nVAlign == DT_VCENTER)
        y += std::max(0, (rcClient.Height() - nHeight) / 2);
    else if (m_nVAlign == DT_BOTTOM)
        y += std::max(0, rcClient.Height() - nHeight);
    // With ILD_NORMAL the list paints its masked pixels in this background colour, matching the
    // fill.
    m_ImageList.SetBkColor(m_crBack);
    m_ImageList.Draw(pDC, m_nImage, CPoint(rcClient.left, y), ILD_NORMAL);
}
