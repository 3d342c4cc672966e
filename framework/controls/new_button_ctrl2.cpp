/*
 * Draws an owner-drawn push button and tracks the pointer over it. DrawItem strips the caption's
 * prefixes with ReadCaption, builds the font and hands the painting to DrawClassic or DrawFlat
 * according to the theme's UI style. The mouse handlers go through TrackPointer, which sets
 * m_bHovered, takes or releases the capture and invalidates. The press and release handlers also
 * record whether the drop-down part was hit. The command images and the arrow images are built
 * into their image lists at the first draw that needs them, and both lists are kept for later
 * draws.
 */
#include "framework/controls/new_button_ctrl2.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "framework/base/color_arithmetic.h"
#include "framework/base/fill_gradient_rect.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"
#include "resources/resource.h"

namespace {

constexpr int kFontSize = 90;
constexpr int kBigFontSize = 100;
constexpr int kCornerSize = 5;
constexpr int kTextMargin = 4;
constexpr int kIconSize = 16;
constexpr int kIconLeft = 3;
/// From the icon's left edge to the caption's.
constexpr int kIconTextOffset = 20;
constexpr int kArrowWidth = 16;
constexpr int kArrowHeight = 8;
/// The caption leaves this much at the right for an arrow without a drop-down part.
constexpr int kArrowOnlyWidth = 23;
/// From the drop-down separator to the arrow.
constexpr int kArrowOffset = 7;
constexpr int kArrowOpen = 0;
constexpr int kArrowClosed = 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kShadowOnWhite = RGB(0xBE, 0xBE, 0xBE);
constexpr int kShadowDarken = 40;
/// Flat look: the gradient's second colour differs from the first by this much.
constexpr int kGradientStep = 50;
constexpr int kLightBase = 161;
constexpr int kLightFirst = 151;
constexpr int kDisabledStep = 30;
constexpr int kDisabledLight = 128;
constexpr int kPressedFrameDarken = 10;

/// Removes the prefix, whatever its letter case, when the text starts with it.
bool TakePrefix(CString& strText, const char* pszPrefix)
{
    // The length check returns false before comparing when the text is shorter than the prefix;
    // for example "<B>Save" with "<b>" becomes "Save".
    const int nLength = static_cast<int>(std::strlen(pszPrefix));
    if (strText.GetLength() < nLength || strText.Left(nLength).CompareNoCase(pszPrefix) != 0)
        return false;
    strText = strText.Mid(nLength);
    return true;
}

// Averages each channel separately and truncates; for example (255,0,0) and (0,0,255) give
// (127,0,127).
COLORREF Average(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// With NULL_BRUSH selected, RoundRect draws only the outline. The stock pen is selected back
// before the local pen is destroyed at the end of the scope.
void DrawRoundOutline(CDC* pDC, const CRect& rc, COLORREF crPen)
{
    CDCStateSaver saver(pDC);
    CPen pen(PS_SOLID, 1, crPen);
    pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(&rc, CPoint(kCornerSize, kCornerSize));
    pDC->SelectStockObject(BLACK_PEN);
}

// Joins the points in order as one open line; the local pen is released the same way as in
// DrawRoundOutline.
void DrawLine(CDC* pDC, COLORREF crPen, std::initializer_list<POINT> points)
{
    CDCStateSaver saver(pDC);
    CPen pen(PS_SOLID, 1, crPen);
    pDC->SelectObject(&pen);
    pDC->Polyline(points.begin(), static_cast<int>(points.size()));
    pDC->SelectStockObject(BLACK_PEN);
}

} // namespace

IMPLEMENT_DYNAMIC(CNewButtonCtrl2, CButton)

BEGIN_MESSAGE_MAP(CNewButtonCtrl2, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CNewButtonCtrl2::CNewButtonCtrl2()
    : m_crFrame(GetThemeColor(THEME_COLOR_BUTTON_BORDER)), m_crFace(GetThemeColor(THEME_COLOR_BUTTON_FACE)),
      m_crText(GetThemeColor(THEME_COLOR_BUTTON_TEXT)),
      m_crFrameDisabled(GetThemeColor(THEME_COLOR_BUTTON_DISABLED_BORDER)),
      m_crFaceDisabled(GetThemeColor(THEME_COLOR_BUTTON_DISABLED_FACE)),
      m_crTextDisabled(GetThemeColor(THEME_COLOR_DISABLED_TEXT)), m_crHover(GetThemeColor(THEME_COLOR_BUTTON_HOT_FRAME)),
      m_crHoverText(GetThemeColor(THEME_COLOR_BUTTON_HOT_TEXT)), m_hCursor(LoadHandCursor())
{
}

// The base is called first and the object deletes itself last, so nothing touches members after
// the delete; only heap objects should set m_bAutoDelete.
void CNewButtonCtrl2::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// Skips erasing, because DrawItem paints the whole client area on every draw.
BOOL CNewButtonCtrl2::OnEraseBkgnd(CDC*) { return TRUE; }

// The point must be inside the client area and within the rightmost DROPDOWN_WIDTH pixels; for
// example, with a client width of 120, x from 90 to 119 hits.
bool CNewButtonCtrl2::HitsDropDown(CPoint point) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    return rcClient.PtInRect(point) && point.x >= rcClient.right - DROPDOWN_WIDTH;
}

// While the pointer is inside, the capture is held so that the move out still reaches this control
// and can clear the hover look. Both the capture and the repaint happen only when the hover state
// changes.
void CNewButtonCtrl2::TrackPointer(CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.PtInRect(point)) {
        if (m_hCursor != nullptr)
            ::SetCursor(m_hCursor);
        if (!m_bHovered) {
            m_bHovered = TRUE;
            SetCapture();
            Invalidate();
        }
    } else if (m_bHovered) {
        m_bHovered = FALSE;
        ReleaseCapture();
        Invalidate();
    }
}

void CNewButtonCtrl2::OnMouseMove(UINT nFlags, CPoint point)
{
    TrackPointer(point);
    CButton::OnMouseMove(nFlags, point);
}

void CNewButtonCtrl2::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Hover is updated before the drop-down hit is recorded, and both happen before the base
    // handling.
    TrackPointer(point);
    if (m_bDropDown)
        m_bDropDownPressed = HitsDropDown(point);
    CButton::OnLButtonDown(nFlags, point);
}

void CNewButtonCtrl2::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Clears the hover look on release; the next move inside sets it again through TrackPointer.
    m_bHovered = FALSE;
    Invalidate();
    if (m_bDropDown)
        m_bDropDownPressed = HitsDropDown(point);
    CButton::OnLButtonUp(nFlags, point);
}

// The prefixes are taken only in the order "<left>", "<big>", "<b>". For example, "<b><big>X"
// gives bold and leaves "<big>X" as the text.
CNewButtonCtrl2::Caption CNewButtonCtrl2::ReadCaption() const
{
    Caption caption;
    GetWindowText(caption.strText);
    if (TakePrefix(caption.strText, "<left>"))
        caption.nAlign = DT_LEFT;
    caption.bBig = TakePrefix(caption.strText, "<big>");
    caption.bBold = TakePrefix(caption.strText, "<b>");
    return caption;
}

void CNewButtonCtrl2::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const Caption caption = ReadCaption();
    const int nSize = UnscaleForDpi(caption.bBig ? kBigFontSize : kFontSize);
    CXFont font;
    if (caption.bBold)
        font.CreateUiBoldFont(nSize, GetDialogFontName(), pDC);
    else
        font.CreateUiFont(nSize, GetDialogFontName(), pDC);
    // Any style numbered at or above THEME_UI_METRO gets the flat look, including the icon-sets
    // style that DrawFlat checks.
    if (GetThemeMetric(THEME_METRIC_UI_STYLE) >= THEME_UI_METRO)
        DrawFlat(pDC, *lpDrawItemStruct, caption, &font);
    else
        DrawClassic(pDC, *lpDrawItemStruct, caption, &font);
}

void CNewButtonCtrl2::DrawClassic(CDC* pDC, const DRAWITEMSTRUCT& item, const Caption& caption, CFont* pFont)
{
    CDCStateSaver saver(pDC);
    const bool bDisabled = (item.itemState & ODS_DISABLED) != 0;
    const bool bPressed = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF crFace = bDisabled ? m_crFaceDisabled : m_crFace;
    const COLORREF crFrame = bDisabled ? m_crFrameDisabled : m_crFrame;
    COLORREF crText = bDisabled ? m_crTextDisabled : m_crText;
    if (m_bHovered && !bDisabled)
        crText = m_crHoverText;
    // A white face gets a fixed grey shadow; any other face gets the face colour with 40
    // subtracted through AddToColor.
    const COLORREF crShadow = crFace == kWhite ? kShadowOnWhite : AddToColor(crFace, -kShadowDarken);

    CRect rc;
    GetClientRect(&rc);
    // The ring follows the focus state, so it survives repaints and goes with the focus.
    if (item.itemState & ODS_FOCUS) {
        DrawRoundOutline(pDC, rc, GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND));
        // Shrinks the face so that it sits inside the focus ring.
        rc.DeflateRect(1, 1);
    }
    {
        CBrush brush(crFace);
        CPen pen(PS_SOLID, 1, crFrame);
        pDC->SelectObject(&brush);
        pDC->SelectObject(&pen);
        pDC->RoundRect(&rc, CPoint(kCornerSize, kCornerSize));
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SelectStockObject(BLACK_PEN);
    }

    // While pressed, a shadow line runs down the left and along the top, and the icon and text
    // move by (1,1).
    CPoint ptOffset(0, 0);
    if (bPressed) {
        DrawLine(pDC, crShadow, {{rc.left + 1, rc.bottom - 2}, {rc.left + 1, rc.top + 1}, {rc.right - 1, rc.top + 1}});
        ptOffset = CPoint(1, 1);
    } else if (m_bHovered && !bDisabled) {
        CRect rcRing(rc);
        rcRing.DeflateRect(1, 1);
        DrawRoundOutline(pDC, rcRing, m_crHover);
        rcRing.DeflateRect(1, 1);
        DrawRoundOutline(pDC, rcRing, Average(crFace, m_crHover));
    }

    CRect rcText(rc);
    rcText.DeflateRect(kTextMargin, 0);
    rcText.OffsetRect(ptOffset);
    // If LoadStrip or Create fails, the list stays without a handle, the icon is skipped, and the
    // next draw tries again. The icon is centred vertically; for example, a height of 24 gives a
    // top of rc.top + 4.
    if (m_nImage >= 0) {
        if (m_ImageList.GetSafeHandle() == nullptr) {
            CNewBitmapX bitmap;
            CUIntArray arrIDs;
            arrIDs.Add(GetThemeResourceId(THEME_RES_COMMAND_IMAGES));
            if (bitmap.LoadStrip(arrIDs) && m_ImageList.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 8))
                m_ImageList.Add(&bitmap, BITMAP_KEY_COLOR);
        }
        const int x = rc.left + kIconLeft + ptOffset.x;
        if (m_ImageList.GetSafeHandle() != nullptr)
            m_ImageList.Draw(pDC, m_nImage, CPoint(x, rc.top + (rc.Height() - kIconSize) / 2 + ptOffset.y),
                             ILD_TRANSPARENT);
        // The caption starts kIconTextOffset to the right of the icon's left edge, whether or not
        // the icon could be drawn.
        rcText.left = x + kIconTextOffset;
    }
    // Selecting SYSTEM_FONT leaves the caller's font unselected once drawing is done.
    pDC->SelectObject(pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(crText);
    pDC->DrawText(caption.strText, &rcText, DT_VCENTER | DT_SINGLELINE | caption.nAlign);
    pDC->SelectStockObject(SYSTEM_FONT);
}

void CNewButtonCtrl2::DrawFlat(CDC* pDC, const DRAWITEMSTRUCT& item, const Caption& caption, CFont* pFont)
{
    const bool bDisabled = (item.itemState & ODS_DISABLED) != 0;
    const bool bPressed = (item.itemState & ODS_SELECTED) != 0;
    CRect rc;
    GetClientRect(&rc);
    // The off-screen bitmap starts filled with the key colour, so everything outside the rounded
    // face stays key colour and is dropped by the TransparentBlt at the end.
    CBitmapDC memDC(pDC, rc.Width(), rc.Height());
    memDC.FillSolidRect(&rc, BITMAP_KEY_COLOR);

    COLORREF crFirst = m_bHovered ? m_crHover : m_crFace;
    // Dark colours (luminance below 161) are lightened by 50 and light ones darkened by 50. The
    // swap then puts the larger packed COLORREF value first.
    COLORREF crSecond = AddToColor(crFirst, GetLuminance(crFirst) < kLightBase ? kGradientStep : -kGradientStep);
    if (bDisabled)
        crSecond = crFirst;
    else if (crFirst < crSecond)
        std::swap(crFirst, crSecond);
    // Text is white on faces with luminance below 151 and dark otherwise. Disabled text is the
    // face colour moved 30 toward the middle: lighter below luminance 128, darker from 128 up.
    COLORREF crText = GetLuminance(crFirst) < kLightFirst ? kWhite : kDarkText;
    if (bDisabled)
        crText = AddToColor(crFirst, GetLuminance(crFirst) < kDisabledLight ? kDisabledStep : -kDisabledStep);

    // Clips the fill to the rounded face; the clip is removed again before the outline and text
    // are drawn.
    memDC.BeginPath();
    memDC.RoundRect(&rc, CPoint(kCornerSize, kCornerSize));
    memDC.EndPath();
    memDC.SelectClipPath(RGN_COPY);
    if (GetThemeMetric(THEME_METRIC_UI_STYLE) == THEME_UI_METRO_ICON_SETS)
        memDC.FillSolidRect(&rc, crFirst);
    else
        FillGradientRect(&memDC, crFirst, crSecond, 0, rc.left, rc.top, rc.right, rc.bottom);
    // The rectangle is moved by (1,1), so its right and bottom edges fall outside the bitmap and
    // only a line along the top and left shows.
    if (bPressed) {
        CDCStateSaver saver(&memDC);
        CPen pen(PS_SOLID, 1, AddToColor(m_crFrame, -kPressedFrameDarken));
        memDC.SelectObject(&pen);
        memDC.SelectStockObject(NULL_BRUSH);
        CRect rcPressed(rc);
        rcPressed.OffsetRect(1, 1);
        memDC.Rectangle(&rcPressed);
        memDC.SelectStockObject(BLACK_PEN);
    }
    memDC.SelectClipRgn(nullptr);
    DrawRoundOutline(&memDC, rc, m_crFrame);

    CRect rcText(rc);
    rcText.DeflateRect(kTextMargin, 0);
    // The caption stops before the drop-down part or the arrow area and is cut with an ellipsis
    // when it does not fit.
    if (m_bDropDown)
        rcText.right = rc.right - DROPDOWN_WIDTH;
    else if (m_bArrowOnly)
        rcText.right = rc.right - kArrowOnlyWidth;
    CFont* pOldFont = memDC.SelectObject(pFont);
    memDC.SetBkMode(TRANSPARENT);
    memDC.SetTextColor(crText);
    memDC.DrawText(caption.strText, &rcText, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | caption.nAlign);
    memDC.SelectObject(pOldFont);

    if (m_bDropDown || m_bArrowOnly) {
        if (m_ArrowImages.GetSafeHandle() == nullptr) {
            // Two 16 x 8 cells: the square-cell loaders cannot cut this strip.
            CNewBitmapX bitmap;
            // Black becomes the face colour and white the dark text colour. MakeTransparent then
            // turns the face colour into the key colour, so the image list masks everything except
            // the arrow.
            if (bitmap.LoadColorized(IDB_BUTTON_ARROWS, m_crFace, kDarkText) && bitmap.MakeTransparent(m_crFace) &&
                m_ArrowImages.Create(kArrowWidth, kArrowHeight, ILC_COLOR24 | ILC_MASK, 2, 0))
                m_ArrowImages.Add(&bitmap, BITMAP_KEY_COLOR);
        }
        // An arrow alone is centred in the rightmost 23 pixels: (23 - 16) / 2 = 3, so x = right -
        // 20. With a drop-down part, the separator is at right - 30 and the arrow starts at right
        // - 23.
        int xArrow = rc.right - kArrowOnlyWidth + (kArrowOnlyWidth - kArrowWidth) / 2;
        if (m_bDropDown) {
            const int xSeparator = rc.right - DROPDOWN_WIDTH;
            DrawLine(&memDC, m_crFrame, {{xSeparator, rc.top + 2}, {xSeparator, rc.bottom - 2}});
            xArrow = xSeparator + kArrowOffset;
        }
        if (m_ArrowImages.GetSafeHandle() != nullptr)
            m_ArrowImages.Draw(&memDC, m_bDropDownOpen ? kArrowOpen : kArrowClosed,
                               CPoint(xArrow, rc.top + (rc.Height() - kArrowHeight) / 2), ILD_TRANSPARENT);
    }
    // Copies every pixel except the key colour, so the corners outside the rounded face leave the
    // target as it was.
    pDC->TransparentBlt(rc.left, rc.top, rc.Width(), rc.Height(), &memDC, 0, 0, rc.Width(), rc.Height(),
                        BITMAP_KEY_COLOR);
}
