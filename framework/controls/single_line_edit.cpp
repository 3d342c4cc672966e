#include "framework/controls/single_line_edit.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(SingleLineEdit, CEdit)
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

void SingleLineEdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void SingleLineEdit::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
    if (rcClient.Height() == 0)
        return;
    // Measured from what the default leaves, never from the current client area, so that every
    // frame change gives the same rectangle.
    CClientDC dc(this);
    CFont* pFont = GetFont();
    CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    CRect rcText(0, 0, 0, 0);
    dc.DrawText("Ky", &rcText, DT_CALCRECT);
    if (pOld != nullptr)
        dc.SelectObject(pOld);
    RECT& rc = lpncsp->rgrc[0];
    const int d = std::max(0, static_cast<int>(rc.bottom - rc.top - rcText.Height()) / 2);
    rc.top += d;
    rc.bottom -= d;
}
