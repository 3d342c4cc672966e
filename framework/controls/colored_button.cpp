/*
 * Draws a flat owner-drawn button with a coloured face, rules, an optional bitmap and a caption,
 * and turns mouse input into its own press state. The mouse handlers keep three flags in step: the
 * first move inside takes the capture, a press keeps capture and hover even outside, and the
 * release drops both before deciding whether to post the command. DrawItem reads those flags and
 * the caption's markup on every paint and composes the button in a memory bitmap that is copied to
 * the screen in one step.
 */
#include "framework/controls/colored_button.h"

#include <cstring>

#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/tint_palette.h"

namespace {

/// Points in tenths, without the DPI correction of other controls.
constexpr int kFontSize = 100;
constexpr COLORREF kPressedLine = RGB(0x6E, 0x6E, 0x6E);
constexpr COLORREF kTagText = RGB(0x14, 0x14, 0x14);
/// Palette offset from a hue's lightest shade to its strongest.
constexpr int kStrongShade = 16;

struct ColorTag {
    const char* tag;
    int hue;
};
// Tags are tried in this order and each one found overwrites the colours, so with "<red>" and
// "<blue>" both in the caption the red entry, coming later, wins.
constexpr ColorTag kColorTags[] = {
    {"<blue>", 1}, {"<green>", 2}, {"<red>", 4}, {"<yellow>", 3}, {"<orange>", 7},
};

/// Removes every occurrence of the tag, whatever its letter case; whether there was one.
bool RemoveTag(CString& strText, const char* pszTag)
{
    CString strLower(strText);
    strLower.MakeLower();
    const int nLength = static_cast<int>(std::strlen(pszTag));
    bool bFound = false;
    // The lowered copy is searched so the match ignores case; deleting at the same index from both
    // strings keeps them aligned, and searching again from nAt catches a tag that follows straight
    // on.
    for (int nAt = strLower.Find(pszTag); nAt >= 0; nAt = strLower.Find(pszTag, nAt)) {
        strLower.Delete(nAt, nLength);
        strText.Delete(nAt, nLength);
        bFound = true;
    }
    return bFound;
}

/// The resource bitmap as it is, without colouring.
BOOL LoadPlainBitmap(CNewBitmapX& bitmap, UINT nID)
{
    CUIntArray arrIDs;
    arrIDs.Add(nID);
    return bitmap.LoadStrip(arrIDs);
}

} // namespace

IMPLEMENT_DYNAMIC(CColoredButton, CButton)

BEGIN_MESSAGE_MAP(CColoredButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColoredButton::CColoredButton()
    : m_crRule(GetThemeColor(THEME_COLOR_FRAME_LINE)), m_crHoverFace(GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND)),
      m_crHoverText(GetThemeColor(THEME_COLOR_SELECTION_TEXT)), m_hCursor(LoadHandCursor())
{
}

void CColoredButton::ApplyColorTag()
{
    CString strCaption;
    GetWindowText(strCaption);
    bool bFound = false;
    for (const ColorTag& entry : kColorTags) {
        if (!RemoveTag(strCaption, entry.tag))
            continue;
        bFound = true;
        m_crFace = GetPaletteColor(entry.hue);
        m_crSecond = GetPaletteColor(entry.hue + kStrongShade);
        m_crText = kTagText;
    }
    if (bFound)
        SetWindowText(strCaption);
}

void CColoredButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// DrawItem paints the whole client area, so skipping the erase avoids a flash of the default
// background.
BOOL CColoredButton::OnEraseBkgnd(CDC*) { return TRUE; }

bool CColoredButton::IsInside(CPoint point) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    return rcClient.PtInRect(point) != FALSE;
}

void CColoredButton::SetHovered(BOOL bHovered)
{
    if (m_bHovered == bHovered)
        return;
    m_bHovered = bHovered;
    Invalidate();
}

void CColoredButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (IsInside(point)) {
        // Capture is taken on the first move inside, so the move that leaves the rectangle still
        // arrives here and can clear the hover.
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        SetHovered(TRUE);
        if (m_hCursor != nullptr)
            ::SetCursor(m_hCursor);
    } else if (!m_bPressed) {
        SetHovered(FALSE);
        if (m_bCaptured) {
            m_bCaptured = FALSE;
            ReleaseCapture();
        }
    }
    CButton::OnMouseMove(nFlags, point);
}

void CColoredButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bPressed = TRUE;
    SetCapture();
    m_bCaptured = TRUE;
    m_bHovered = TRUE;
    Invalidate();
    CButton::OnLButtonDown(nFlags, point);
}

void CColoredButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPressed = FALSE;
    SetHovered(FALSE);
    // The flag is cleared together with the capture; a release outside goes on to the base
    // handler, while a release inside ends without it.
    m_bCaptured = FALSE;
    ReleaseCapture();
    if (!IsInside(point)) {
        CButton::OnLButtonUp(nFlags, point);
        return;
    }
    // The owner hears of the click as a command, not as BN_CLICKED.
    if (CWnd* pParent = GetParent(); pParent != nullptr)
        pParent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CColoredButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmapDC memDC(pDC, rcClient.Width(), rcClient.Height());

    const DWORD dwStyle = GetStyle();
    UINT nAlign = DT_LEFT;
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it is tested as a whole before
    // BS_RIGHT alone.
    if ((dwStyle & BS_CENTER) == BS_CENTER)
        nAlign = DT_CENTER;
    else if (dwStyle & BS_RIGHT)
        nAlign = DT_RIGHT;

    const BOOL bEnabled = IsWindowEnabled();
    COLORREF crFace = m_crFace;
    COLORREF crText = m_crText;
    // Hover colours apply only while enabled; when disabled the text always takes the disabled
    // colour.
    if (m_bHovered && bEnabled) {
        crFace = m_crHoverFace;
        crText = m_crHoverText;
    } else if (!bEnabled) {
        crText = m_crTextDisabled;
        if (m_crFaceDisabled != 0)
            crFace = m_crFaceDisabled;
    }

    CString strCaption;
    GetWindowText(strCaption);
    // Every "<b>" is removed from the drawn text, and any count above zero switches the font to
    // bold.
    const BOOL bBold = strCaption.Replace("<b>", "") > 0;
    CXFont font;
    if (bBold)
        font.CreateUiBoldFont(kFontSize, GetDialogFontName(), pDC);
    else
        font.CreateUiFont(kFontSize, GetDialogFontName(), pDC);

    memDC.FillSolidRect(&rcClient, crFace);
    CRect rcContent(rcClient);
    if (m_bTopRule) {
        memDC.FillSolidRect(rcClient.left, rcClient.top, rcClient.Width(), 1, m_crRule);
        rcContent.top += 1;
    }
    if (m_bBottomRule) {
        memDC.FillSolidRect(rcClient.left, rcClient.bottom - 1, rcClient.Width(), 1, m_crRule);
        rcContent.bottom -= 1;
    }
    // A pressed button gets a dark line on its left and top edges and its content moves one pixel
    // right and down, so it looks sunken.
    if (m_bPressed) {
        memDC.FillSolidRect(rcContent.left, rcContent.top, 1, rcContent.Height(), kPressedLine);
        memDC.FillSolidRect(rcContent.left, rcContent.top, rcContent.Width(), 1, kPressedLine);
        rcContent.OffsetRect(1, 1);
    }

    CFont* pOldFont = memDC.SelectObject(&font);
    // The side margin is the width of "AB" in the chosen font, so it grows with the font.
    const int nMargin = memDC.GetTextExtent("AB").cx;
    rcContent.DeflateRect(nMargin, 0);

    // The bitmap is loaded only while no handle exists, and scaled down to m_nImageSize on the
    // face colour of that draw only when taller; later draws reuse it as it is.
    if (m_nBitmapId != 0 && m_Bitmap.GetSafeHandle() == nullptr && LoadPlainBitmap(m_Bitmap, m_nBitmapId) &&
        m_Bitmap.GetSize().cy > m_nImageSize)
        m_Bitmap.ResizeOnColor(crFace, -1, m_nImageSize);
    if (m_Bitmap.GetSafeHandle() != nullptr) {
        const CSize size = m_Bitmap.GetSize();
        m_Bitmap.Draw(&memDC, BITMAP_KEY_COLOR, rcContent.left, rcContent.top + (rcContent.Height() - size.cy) / 2);
        // The text starts a third beyond the image size from the image's left edge: with
        // m_nImageSize 24 it moves 32 pixels right.
        rcContent.left += m_nImageSize * 4 / 3;
    }

    memDC.SetBkMode(TRANSPARENT);
    memDC.SetTextColor(crText);
    memDC.DrawText(strCaption, &rcContent, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | nAlign);
    memDC.SelectObject(pOldFont);
    // Copies the composed bitmap onto the item DC at the client origin.
    memDC.Draw(pDC, rcClient.left, rcClient.top);
}
