/*
 * Draws an icon button from three themed image lists, for normal, hover and disabled states.
 * DrawItem loads them lazily at m_nIconSize, and OnSize drops them when the icon size changes. The
 * icon size is the client height less a margin taken from the dialog font's character height,
 * capped by the preferred size. With a menu id set, a left press opens that menu below the button
 * instead of clicking it.
 */
#include "framework/controls/x_icon_btn.h"

#include <algorithm>

#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/icon_name_table.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/x_design_button.h"

namespace {

/// The icon button's colour styles are the designed buttons' first ones.
constexpr int kLastColorStyle = 7;

constexpr int kDesignDpi = 96;
/// Size of the dialog font that the character metrics come from, in tenths of a point.
constexpr int kDialogFontSize = 90;
/// Corner size of the hover square.
constexpr int kCornerSize = 4;

/// The screen's DPI and the character size of the dialog font at it, refilled when the DPI
/// changes.
struct FontBaseUnits {
    int nDpi = 0;
    int nCharWidth = 0;
    int nCharHeight = 0;
};

int CurrentCharHeight()
{
    static FontBaseUnits cache;
    HDC hScreen = ::GetDC(nullptr);
    // DPIs below 96 count as 96.
    const int nDpi = std::max(kDesignDpi, ::GetDeviceCaps(hScreen, LOGPIXELSX));
    ::ReleaseDC(nullptr, hScreen);
    // Refilled only when the DPI differs from the cached one, so a DPI change is picked up on the
    // next call.
    if (nDpi != cache.nDpi) {
        cache.nDpi = nDpi;
        // At 96 DPI the real font is measured; above it, the 6 by 15 pixels are scaled, e.g. 144
        // DPI gives 9 by 22.
        if (nDpi <= kDesignDpi) {
            TEXTMETRIC tm {};
            GetFontTextMetrics(tm, kDialogFontSize, nullptr);
            cache.nCharWidth = tm.tmAveCharWidth;
            cache.nCharHeight = tm.tmHeight;
        } else {
            cache.nCharWidth = nDpi * 6 / kDesignDpi;
            cache.nCharHeight = nDpi * 15 / kDesignDpi;
        }
    }
    return cache.nCharHeight;
}

} // namespace

IMPLEMENT_DYNCREATE(XIconBtn, HookButton)

BEGIN_MESSAGE_MAP(XIconBtn, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void XIconBtn::SetIconName(const char* pszName)
{
    // A negative index draws no icon.
    m_nIconIndex = IconNameTable().Find(pszName);
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

int XIconBtn::IconSizeFor(int nClientHeight, int nCharHeight, int nPreferredSize)
{
    // The margin is half the character height, or 4 when that height is 0.
    const int nMargin = nCharHeight != 0 ? MulDiv(nCharHeight, 4, 8) : 4;
    // The height left after the margin, but at least 16: client 40 with character height 16 gives
    // margin 8 and fit 32; client 20 gives 12, so 16.
    const int nFit = nClientHeight - nMargin > 15 ? nClientHeight - nMargin : 16;
    return nPreferredSize < nFit ? nPreferredSize : nFit;
}

COLORREF XIconBtn::StyleColor(int nColorStyle)
{
    // Clamped to 0..7 first, so the last design style never applies here.
    return XDesignButton::GetStyleColor(std::clamp(nColorStyle, 0, kLastColorStyle));
}

int XIconBtn::ComputeIconSize(int nClientHeight) const
{
    return IconSizeFor(nClientHeight, CurrentCharHeight(), m_nPreferredIconSize);
}

void XIconBtn::DeleteImageLists()
{
    m_ImageList.DeleteImageList();
    m_ImageListHover.DeleteImageList();
    m_ImageListDisabled.DeleteImageList();
}

void XIconBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient(lpDrawItemStruct->rcItem);
    // A size below 1 means not yet computed, as OnSize leaves it.
    if (m_nIconSize < 1)
        m_nIconSize = ComputeIconSize(rcClient.Height());

    const COLORREF crStyle = StyleColor(m_nColorStyle);
    if (m_ImageList.GetSafeHandle() == nullptr)
        LoadThemedImageList(&m_ImageList, m_nImageStrip, m_crBackground, m_nIconSize);
    if (m_ImageListHover.GetSafeHandle() == nullptr)
        LoadThemedImageList(&m_ImageListHover, m_nImageStrip, crStyle, m_nIconSize);
    if (m_ImageListDisabled.GetSafeHandle() == nullptr)
        LoadContrastImageList(&m_ImageListDisabled, m_nImageStrip, crStyle, m_nIconSize);

    CBitmapDC dc(pDC, rcClient.Width(), rcClient.Height());
    CRect rc(0, 0, rcClient.Width(), rcClient.Height());
    dc.FillSolidRect(&rc, m_crBackground);
    // Static buttons do not shift when pressed.
    if ((lpDrawItemStruct->itemState & ODS_SELECTED) != 0 && !m_bStatic)
        rc.OffsetRect(1, 1);

    const COLORREF crSquare = m_bHovered ? crStyle : m_crBackground;
    CPen pen(PS_SOLID, 1, crSquare);
    CBrush brush(crSquare);
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.RoundRect(&rc, CPoint(kCornerSize, kCornerSize));
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);

    if (m_nIconIndex >= 0) {
        CImageList* pList = &m_ImageList;
        // Disabled takes precedence over hover.
        if ((lpDrawItemStruct->itemState & ODS_DISABLED) != 0)
            pList = &m_ImageListDisabled;
        else if (m_bHovered)
            pList = &m_ImageListHover;
        const int x = rc.left + std::max(0, (rc.Width() - m_nIconSize) / 2);
        const int y = rc.top + std::max(0, (rc.Height() - m_nIconSize) / 2);
        // A list that failed to load is skipped, leaving only the square.
        if (pList->GetSafeHandle() != nullptr)
            pList->Draw(&dc, m_nIconIndex, CPoint(x, y), ILD_NORMAL);
    }
    dc.Draw(pDC, rcClient.left, rcClient.top);
}

BOOL XIconBtn::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void XIconBtn::OnDestroy()
{
    HoverHookRemove(this);
    CButton::OnDestroy();
    DeleteImageLists();
}

void XIconBtn::PostNcDestroy()
{
    HookButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void XIconBtn::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const BOOL bHovered = !m_bStatic && rcClient.PtInRect(point) && IsWindowEnabled();
    if (bHovered != m_bHovered) {
        m_bHovered = bHovered;
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    HookButton::OnMouseMove(nFlags, point);
}

void XIconBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    // With a menu, the press opens it and never reaches the button, so no click is reported;
    // OnLButtonUp drops the matching release.
    if (m_nMenuId != 0) {
        ShowDropDown();
        return;
    }
    HookButton::OnLButtonDown(nFlags, point);
}

void XIconBtn::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nMenuId == 0)
        HookButton::OnLButtonUp(nFlags, point);
}

void XIconBtn::OnSize(UINT nType, int cx, int cy)
{
    // Only a change of the computed size drops the lists; DrawItem recomputes the size and reloads
    // them on the next paint.
    if (ComputeIconSize(cy) != m_nIconSize) {
        m_nIconSize = -1;
        DeleteImageLists();
    }
    HookButton::OnSize(nType, cx, cy);
}

void XIconBtn::ShowDropDown()
{
    // Menu commands go to the given owner, or by default to the parent frame.
    CWnd* pOwner = m_pMenuOwner != nullptr ? m_pMenuOwner : GetParentFrame();
    CMetroMenu menu;
    if (pOwner != nullptr && menu.LoadMenu(m_nMenuId)) {
        CMetroMenu::MakeOwnerDraw(&menu, TRUE);
        menu.SetImageStrip(IDB_COMPOSITE_PLAIN);
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        menu.TrackSubMenu(TPM_LEFTBUTTON, rcWindow.left, rcWindow.bottom, pOwner);
    }
    // Hover is cleared and repainted after tracking, whether or not the menu loaded.
    m_bHovered = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
