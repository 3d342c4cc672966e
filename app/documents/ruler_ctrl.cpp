/*
 * Draws and drives the ruler as an owner-drawn button. PixelOfMm, MmOfPixel and Paint all scale by
 * m_pxPerCm, m_zoom and m_scroll; until Setup runs, the default of 28 pixels per centimetre
 * applies. A press picks a marker or adds a tab (GrabAt), mouse moves change its value in 2-mm
 * steps (DragTo), and release or loss of capture ends the drag (EndDrag), which posts BN_CLICKED
 * to the parent. DrawItem paints into a memory bitmap and copies it in one blit.
 */
#include "app/documents/ruler_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "framework/controls/new_bitmap_x.h"
#include "resources/resource.h"

namespace {

constexpr int kMarkerSize = 16;
constexpr int kRulerFontPoints = 80;
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerCm = 10.0;
// Minor ticks every 2 mm: four between two centimetres.
constexpr int kMinorTicks = 4;
// This is zoom percent 100 times five 2-mm steps per centimetre. At 28 px/cm and zoom 100, a minor
// step is 28*100/500 = 5.6 pixels, drawn at 5.
constexpr int kMinorTickDivisor = 500;
// Vertical layout from the top of the framed scale.
constexpr int kTickTop = 2;
constexpr int kMajorTickBottom = 12;
constexpr int kMinorTickBottom = 7;
constexpr int kNumberTop = 16;

void DrawTick(CDC* pDC, int x, int top, int bottom, COLORREF cr) { pDC->FillSolidRect(x, top, 1, bottom - top, cr); }

} // namespace

IMPLEMENT_DYNAMIC(CRulerCtrl, CButton)

BEGIN_MESSAGE_MAP(CRulerCtrl, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRulerCtrl::CRulerCtrl() = default;

void CRulerCtrl::Setup()
{
    HDC hScreen = ::GetDC(nullptr);
    // LOGPIXELSX is dots per inch; dividing by 2.54 centimetres per inch gives pixels per
    // centimetre, so 96 dpi becomes about 37.8.
    m_pxPerCm = ::GetDeviceCaps(hScreen, LOGPIXELSX) / (kMmPerInch / kMmPerCm);
    ::ReleaseDC(nullptr, hScreen);
    // The resolution is read again on every call, but the images are only loaded while the list
    // has no handle.
    if (m_images.GetSafeHandle() != nullptr)
        return;
    CNewBitmapX strip;
    CUIntArray ids;
    ids.Add(IDB_RULER_MARKERS);
    // Without the bitmap the ruler still works; it only shows no markers.
    if (strip.LoadStrip(ids) && m_images.Create(kMarkerSize, kMarkerSize, ILC_COLOR24 | ILC_MASK, 4, 0))
        m_images.Add(&strip, BITMAP_KEY_COLOR);
}

void CRulerCtrl::SetTab(int nIndex, int nMm)
{
    if (nIndex < 0 || nIndex >= kTabCount)
        return;
    m_tabs[nIndex] = nMm;
    Repaint();
}

int CRulerCtrl::PixelOfMm(int nMm) const
{
    // For example, 20 mm at 37.8 px/cm, zoom 150 and scroll 10 gives 20*37.8/10*150/100 = 113.4,
    // cut to 113, minus 10 = 103.
    return static_cast<int>(nMm * m_pxPerCm / kMmPerCm * m_zoom / 100) - m_scroll;
}

int CRulerCtrl::MmOfPixel(int x) const
{
    const int nMm = static_cast<int>((x + m_scroll) * kMmPerCm / m_pxPerCm * 100 / m_zoom);
    // The cast truncates and the halving rounds toward zero to an even value: 7.9 mm becomes 7,
    // then 6, and a column left of the page can give -3, then -2.
    return (nMm / 2) * 2;
}

void CRulerCtrl::Paint(CDC* pDC, CRect rc)
{
    CFont font;
    font.CreatePointFont(kRulerFontPoints, "MS Shell Dlg");
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->FillSolidRect(&rc, m_crBack);

    // The margins, shaded where they fall inside.
    const double p = m_zoom * m_pxPerCm / 100;
    const int xl = static_cast<int>(m_leftMargin * p / kMmPerCm) - 1 - m_scroll;
    if (xl > rc.left && xl < rc.right)
        pDC->FillSolidRect(CRect(rc.left, rc.top, xl, rc.bottom), m_crMargin);
    const int xr = 1 + static_cast<int>((kPageWidthMm - m_rightMargin) * p / kMmPerCm) - m_scroll;
    // The right shade starts no further left than rc.left, so a right margin scrolled past the
    // left edge still shades the whole visible band.
    if (xr < rc.right)
        pDC->FillSolidRect(CRect(std::max(xr, static_cast<int>(rc.left)), rc.top, rc.right, rc.bottom), m_crMargin);

    CBrush frame(m_crFrame);
    pDC->FrameRect(&rc, &frame);
    // The scale and the markers are drawn inside the one-pixel frame.
    rc.DeflateRect(1, 1);

    // The scale: centimetre ticks with their numbers, and a minor tick every 2 mm.
    pDC->SetBkMode(TRANSPARENT);
    const int nDigitWidth = pDC->GetTextExtent("0", 1).cx;
    const auto inside = [&](int x) { return x >= rc.left && x < rc.right; };
    const auto outside = [&](int x) { return x < xl || x > xr; };
    // Every centimetre from 0 to nLast is tried; inside() drops the ticks that fall off the
    // visible band.
    const int nLast = static_cast<int>((rc.Width() + m_scroll) / m_pxPerCm);
    for (int i = 0; i <= nLast; ++i) {
        const int x = static_cast<int>(i * p) - m_scroll;
        // Centimetre 0 gets neither a major tick nor a number, only the minor ticks that follow
        // it.
        if (i > 0 && inside(x)) {
            DrawTick(pDC, x, rc.top + kTickTop, rc.top + kMajorTickBottom, outside(x) ? m_crTickOutside : m_crTick);
            CString strNumber;
            strNumber.Format("%d", i);
            // nHalf allows one digit width per character on each side, so the rectangle is twice
            // the text wide and DT_CENTER centres the number on its tick.
            const int nHalf = nDigitWidth * strNumber.GetLength();
            CRect rcNumber(x - nHalf, rc.top + kNumberTop, x + nHalf, rc.bottom);
            pDC->SetTextColor(outside(x) ? m_crNumberOutside : m_crNumber);
            pDC->DrawText(strNumber, &rcNumber, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
        for (int j = 1; j <= kMinorTicks; ++j) {
            const int xMinor = x + static_cast<int>(j * m_pxPerCm * m_zoom / kMinorTickDivisor);
            if (inside(xMinor))
                DrawTick(pDC, xMinor, rc.top + kTickTop, rc.top + kMinorTickBottom,
                         outside(xMinor) ? m_crTickOutside : m_crTick);
        }
    }

    if (m_images.GetSafeHandle() != nullptr) {
        const int y = rc.bottom - kMarkerSize;
        const auto draw = [&](int nImage, int x) {
            m_images.Draw(pDC, nImage, CPoint(x - kMarkerSize / 2, y), ILD_TRANSPARENT);
        };
        int xLeft = PixelOfMm(m_leftMarker);
        // A marker at the page edge would lose its left half behind the frame.
        if (xLeft == rc.left - 1)
            xLeft += 2;
        draw(IMAGE_LEFT, xLeft);
        draw(IMAGE_RIGHT, PixelOfMm(m_rightMarker));
        for (int nTab : m_tabs) {
            if (nTab != -1)
                draw(nTab < 0 ? IMAGE_TAB_REMOVED : IMAGE_TAB, PixelOfMm(std::abs(nTab)));
        }
    }
    pDC->SelectObject(pOldFont);
}

void CRulerCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    // One blit of a finished picture, so a drag does not flicker.
    CDC memDC;
    CBitmap bitmap;
    // When the memory DC or bitmap cannot be made, the ruler is painted straight into the item's
    // DC instead of staying blank.
    if (!memDC.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height())) {
        Paint(pDC, rcClient);
        return;
    }
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    Paint(&memDC, rcClient);
    pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    // The old bitmap goes back into memDC before both are destroyed, so the bitmap is never
    // deleted while it is selected.
    memDC.SelectObject(pOldBitmap);
}

int CRulerCtrl::GrabAt(int x)
{
    const int m = MmOfPixel(x);
    if (m < 0 || m > kPageWidthMm)
        return kKindNone;
    // A marker is hit at its own millimetre or from one 2-mm step to its left: a marker at 50 mm
    // is grabbed by presses that give 50 or 48.
    const auto hits = [m](int nValue) { return nValue == m || nValue == m + 2; };
    // The right marker wins, so two markers on one spot can still be pulled apart.
    if (hits(m_rightMarker))
        return kKindRight;
    if (hits(m_leftMarker))
        return kKindLeft;
    for (int i = 0; i < kTabCount; ++i) {
        if (hits(m_tabs[i]))
            return kKindFirstTab + i;
    }
    // A press on free scale inside the margins puts a new tab into the first slot holding a
    // negative value. When all five slots are in use, or the press lies in a margin, nothing is
    // grabbed.
    if (m < m_leftMargin || m > kPageWidthMm - m_rightMargin)
        return kKindNone;
    for (int i = 0; i < kTabCount; ++i) {
        if (m_tabs[i] < 0) {
            m_tabs[i] = m;
            return kKindFirstTab + i;
        }
    }
    return kKindNone;
}

BOOL CRulerCtrl::DragTo(int x, BOOL bInside)
{
    // The value is clamped into the page from 0 to 210 mm, and both bounds are even, so the 2-mm
    // grid is kept.
    const int m = (std::clamp(MmOfPixel(x), 0, kPageWidthMm) / 2) * 2;
    int* pValue = m_dragKind == kKindLeft    ? &m_leftMarker
                  : m_dragKind == kKindRight ? &m_rightMarker
                                             : &m_tabs[m_dragKind - kKindFirstTab];
    // Only tabs are stored negated when the pointer leaves the client area, which Paint shows as
    // removed. The indent markers always keep the plain value.
    const int nValue = m_dragKind >= kKindFirstTab && !bInside ? -m : m;
    // Returning FALSE for an unchanged value lets OnMouseMove skip a repaint on every pixel of
    // movement.
    if (*pValue == nValue)
        return FALSE;
    *pValue = nValue;
    return TRUE;
}

void CRulerCtrl::EndDrag(BOOL bRemove)
{
    const int nKind = m_dragKind;
    m_dragKind = kKindNone;
    // All tab slots fold into kKindFirstTab: a drag of slot 3 (kind 5) is reported as 2.
    m_lastKind = std::min(nKind, kKindFirstTab);
    if (nKind >= kKindFirstTab) {
        int& nTab = m_tabs[nKind - kKindFirstTab];
        // A tab released off the ruler frees its slot. Otherwise abs undoes the negation left by a
        // drag that went outside and came back.
        nTab = bRemove ? -1 : std::abs(nTab);
    }
    Repaint();
    // The notification is posted, so the parent handles it after this handler has returned and the
    // values are final.
    if (CWnd* pParent = GetParent(); pParent != nullptr)
        pParent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CRulerCtrl::Repaint()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

// No press goes to the button's own handling: it would take the focus from the text and report a
// click the parent could not tell from a finished drag.
void CRulerCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A press during a drag that is already running is ignored.
    if (m_capturing)
        return;
    m_dragKind = GrabAt(point.x);
    if (m_dragKind == kKindNone)
        return;
    m_capturing = TRUE;
    SetCapture();
    Repaint();
}

// A double click starts a drag just like a single press.
void CRulerCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CRulerCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_dragKind == kKindNone)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // DragTo is told whether the pointer is inside the client rectangle, which decides whether a
    // dragged tab is marked for removal.
    if (DragTo(point.x, rcClient.PtInRect(point)))
        Repaint();
}

void CRulerCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (!m_capturing)
        return;
    m_capturing = FALSE;
    ReleaseCapture();
    CRect rcClient;
    GetClientRect(&rcClient);
    // A release outside the client rectangle removes a dragged tab; for the indent markers it
    // changes nothing more.
    EndDrag(!rcClient.PtInRect(point));
}

void CRulerCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Capture taken away mid-drag (a menu, another window): keep what was dragged so far.
    if (m_capturing && pWnd != this) {
        m_capturing = FALSE;
        EndDrag(FALSE);
    }
    CButton::OnCaptureChanged(pWnd);
}

// DrawItem covers the whole client area, so skipping the erase avoids a flash of background.
BOOL CRulerCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CRulerCtrl::OnDestroy()
{
    // With the list destroyed, a later Setup finds no handle and loads the images again.
    m_images.DeleteImageList();
    CButton::OnDestroy();
}
