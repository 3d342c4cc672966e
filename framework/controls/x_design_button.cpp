/*
 * Draws a flat owner-drawn button. DrawItem paints a rounded face in a style colour onto an
 * off-screen bitmap and copies it to the screen in one step, so OnEraseBkgnd erases nothing.
 * OnMouseMove tracks whether the pointer is inside an enabled button and repaints only when that
 * changes. Hover darkens the style colour, or turns the white style grey. SubclassDlgItem gives
 * the IDOK item the filled green look.
 */
#include "framework/controls/x_design_button.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/unscale_for_dpi.h"

namespace {

constexpr int kDialogFontSize = 90;
constexpr int kCornerSize = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kTextOnWhite = RGB(0x28, 0x28, 0x28);
constexpr COLORREF kDisabledText = RGB(0xC0, 0xC0, 0xC0);
/// What the white style turns into under the mouse.
constexpr COLORREF kWhiteHover = RGB(0x6C, 0x76, 0x7D);
constexpr int kHoverDarken = 30;
constexpr int kWhiteOutlineDarken = 60;

// Indexed by style 0..XDESIGN_STYLE_COUNT-1; entries 6 and 8 are both white, but only 6 gets the
// grey hover and the darkened outline.
constexpr COLORREF kStyleColors[XDesignButton::XDESIGN_STYLE_COUNT] = {
    RGB(0x00, 0x80, 0xFF), RGB(0x6C, 0x76, 0x7D), RGB(0x28, 0xA7, 0x45), RGB(0xDC, 0x35, 0x45), RGB(0xF0, 0x96, 0x46),
    RGB(0x17, 0xA2, 0xB8), RGB(0xFF, 0xFF, 0xFF), RGB(0x34, 0x3A, 0x40), RGB(0xFF, 0xFF, 0xFF),
};

} // namespace

IMPLEMENT_DYNAMIC(XDesignButton, HookButton)

BEGIN_MESSAGE_MAP(XDesignButton, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

XDesignButton::XDesignButton() : m_nFontSize(UnscaleForDpi(kDialogFontSize)) {}

COLORREF XDesignButton::GetStyleColor(int nStyle)
{
    // Out-of-range styles take the nearest end of the table: -3 reads entry 0, and 12 reads entry
    // 8.
    return kStyleColors[std::clamp(nStyle, 0, XDESIGN_STYLE_COUNT - 1)];
}

BOOL XDesignButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!HookButton::SubclassDlgItem(nID, pParent))
        return FALSE;
    // The dialog's OK button is forced to the filled green style, overriding whatever the fields
    // held before.
    if (nID == IDOK) {
        m_nColorStyle = XDESIGN_STYLE_GREEN;
        m_nOutline = 0;
    }
    return TRUE;
}

void XDesignButton::PostNcDestroy()
{
    HookButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL XDesignButton::OnEraseBkgnd(CDC*) { return TRUE; }

void XDesignButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Hover needs the point inside the client area and the window enabled, so a disabled button
    // never shows hover.
    const BYTE bHovered = rcClient.PtInRect(point) && IsWindowEnabled() ? TRUE : FALSE;
    if (bHovered != m_bHovered) {
        m_bHovered = bHovered;
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    HookButton::OnMouseMove(nFlags, point);
}

void XDesignButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmapDC memDC(pDC, rcClient.Width(), rcClient.Height());
    memDC.FillSolidRect(&rcClient, m_crBack);

    const bool bWhiteStyle = std::clamp(m_nColorStyle, 0, XDESIGN_STYLE_COUNT - 1) == XDESIGN_STYLE_WHITE;
    // Outline mode applies only while not hovered; under the mouse the button fills with the style
    // colour.
    const bool bOutlineOnly = m_nOutline != 0 && !m_bHovered;
    COLORREF crColor = GetStyleColor(m_nColorStyle);
    if (m_bHovered)
        crColor = bWhiteStyle ? kWhiteHover : AddToColor(crColor, -kHoverDarken);
    // Dark text only on a face that is exactly white; any other face takes white text, and in
    // outline mode the text takes the style colour.
    COLORREF crText = crColor == kWhite ? kTextOnWhite : kWhite;
    if (bOutlineOnly)
        crText = crColor;
    // Checked last, so disabled overrides hover and outline for the text; the face turns white
    // unless outline-only, where the brush uses the background.
    if (lpDrawItemStruct->itemState & ODS_DISABLED) {
        crText = kDisabledText;
        crColor = kWhite;
    }

    CRect rcFace(rcClient);
    // A pressed button shifts its face and caption one pixel right and down; the background fill
    // already covers the uncovered edge.
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        rcFace.OffsetRect(1, 1);
    CBrush brush(bOutlineOnly ? m_crBack : crColor);
    // The white style gets a frame darker than the background so it stays visible; other styles
    // frame in the background colour, which hides the frame.
    COLORREF crOutline = bWhiteStyle ? AddToColor(m_crBack, -kWhiteOutlineDarken) : m_crBack;
    if (bOutlineOnly)
        crOutline = crColor;
    CPen pen(PS_SOLID, 1, crOutline);
    CBrush* pOldBrush = memDC.SelectObject(&brush);
    CPen* pOldPen = memDC.SelectObject(&pen);
    memDC.RoundRect(&rcFace, CPoint(kCornerSize, kCornerSize));
    memDC.SelectObject(pOldPen);
    memDC.SelectObject(pOldBrush);

    CXFont font;
    font.CreateUiFont(m_nFontSize, GetDialogFontName(), pDC);
    CFont* pOldFont = memDC.SelectObject(&font);
    CString strCaption;
    GetWindowText(strCaption);
    memDC.SetBkMode(TRANSPARENT);
    memDC.SetTextColor(crText);
    memDC.DrawText(strCaption, &rcFace, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    memDC.SelectObject(pOldFont);
    // Copies the finished bitmap to the screen at once, so the partly drawn face is never shown.
    memDC.Draw(pDC, rcClient.left, rcClient.top);
}
