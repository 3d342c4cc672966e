/*
 * Draws a row of text buttons inside one owner-drawn button window, taking the buttons from its
 * caption split at "|". RecalcLayout parses the caption, makes the fonts and fills m_rcButtons;
 * DrawItem reruns it whenever m_bLayoutDirty is set and paints the whole row off screen. The mouse
 * handlers track hover and press in m_Press, then either post the button's command on release or
 * open a CMetroMenu for a menu button. Commands and menus go to CommandTarget.
 */
#include "framework/controls/button_bar.h"

#include <algorithm>

#include "framework/controls/bitmap_dc.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/new_bitmap_x.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kDefaultBackground = RGB(0xED, 0xE9, 0xD9);
constexpr COLORREF kDefaultSeparator = RGB(0xCF, 0xCB, 0xBB);
constexpr COLORREF kDefaultPressedFrame = RGB(0x9D, 0x99, 0x89);
constexpr COLORREF kDefaultHighlight = RGB(0xF7, 0xF3, 0xE3);
constexpr COLORREF kDefaultDisabledText = RGB(0xB1, 0xAD, 0x9D);

/// Tenths of a point, in the dialog face, without DPI correction.
constexpr int kFontSize = 90;
/// The menus' font size; at this size their icon cell is 16 x 16.
constexpr int kMenuFontSize = 90;
/// Room that a menu button keeps for its arrow.
constexpr int kMenuArrowRoom = 16;
constexpr int kArrowSize = 10;
constexpr int kArrowImages = 3;
/// Gap between a button's text and its arrow.
constexpr int kArrowGap = 3;
/// Space kept free at the right edge by right-aligned buttons.
constexpr int kRightMargin = 2;

constexpr char kBoldPrefix[] = "<b>";
constexpr int kBoldPrefixLength = sizeof kBoldPrefix - 1;

} // namespace

IMPLEMENT_DYNAMIC(CButtonBar, HookButton)

BEGIN_MESSAGE_MAP(CButtonBar, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CButtonBar::CButtonBar()
    : m_crBackground(kDefaultBackground), m_crSeparator(kDefaultSeparator), m_crPressedFrame(kDefaultPressedFrame),
      m_crText(RGB(0, 0, 0)), m_crHighlight(kDefaultHighlight), m_crHighlightText(RGB(0, 0, 0)),
      m_crDisabledText(kDefaultDisabledText)
{
}

// The clamp keeps every loop inside the button arrays even when m_nButtonCount is out of range.
int CButtonBar::Count() const { return std::clamp(m_nButtonCount, 0, kMaxButtons); }

void CButtonBar::ParseCaption()
{
    CString strCaption;
    GetWindowText(strCaption);
    // An empty caption keeps the buttons parsed before. Because the caption is cleared below,
    // every later layout takes this path until a new caption is set.
    if (strCaption.IsEmpty())
        return;
    int nCount = 0;
    int nStart = 0;
    // "Open|<b>Save|Quit" gives three buttons, the second one bold; parts beyond kMaxButtons are
    // dropped.
    while (nCount < kMaxButtons) {
        const int nBar = strCaption.Find('|', nStart);
        CString strPart = nBar < 0 ? strCaption.Mid(nStart) : strCaption.Mid(nStart, nBar - nStart);
        // The prefix test ignores case.
        m_bBold[nCount] = strPart.Left(kBoldPrefixLength).CompareNoCase(kBoldPrefix) == 0;
        if (m_bBold[nCount])
            strPart = strPart.Mid(kBoldPrefixLength);
        m_strTexts[nCount++] = strPart;
        if (nBar < 0)
            break;
        nStart = nBar + 1;
    }
    m_nButtonCount = nCount;
    SetWindowText("");
}

int CButtonBar::HitTest(CPoint point) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_rcButtons[i].PtInRect(point))
            return i;
    }
    return -1;
}

void CButtonBar::RecalcLayout(CDC* pDC, const CRect& rcClient)
{
    ParseCaption();
    m_Font.DeleteObject();
    m_BoldFont.DeleteObject();
    m_Font.CreateUiFont(kFontSize, GetDialogFontName());
    m_BoldFont.CreateUiBoldFont(kFontSize, GetDialogFontName());

    CFont* pOldFont = pDC->SelectObject(&m_BoldFont);
    // The padding is four widths of "A". All widths are measured in the bold font, so making a
    // button bold does not move the others.
    const int nUnit = 4 * pDC->GetTextExtent("A").cx;
    int x = rcClient.left;
    for (int i = 0; i < Count(); ++i) {
        int nWidth = pDC->GetTextExtent(m_strTexts[i]).cx + nUnit;
        if (m_nMenuIds[i] != 0)
            nWidth += kMenuArrowRoom;
        m_rcButtons[i].SetRect(x, rcClient.top, x + nWidth, rcClient.bottom);
        // Buttons are 1 pixel apart, and that column holds the separator line.
        x += nWidth + 1;
    }
    pDC->SelectObject(pOldFont);

    if (m_nAlignment == kAlignRight && Count() > 0) {
        // If the client area ends at 300 and the last button at 200, the shift is 98, leaving 2
        // pixels; a row wider than the bar stays left-aligned.
        const int nShift = rcClient.right - m_rcButtons[Count() - 1].right - kRightMargin;
        if (nShift > 0) {
            for (int i = 0; i < Count(); ++i)
                m_rcButtons[i].OffsetRect(nShift, 0);
        }
    }
    m_bLayoutDirty = FALSE;
}

void CButtonBar::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The arrows are loaded on the first paint; if that fails nothing is drawn, and the next paint
    // tries again.
    if (m_ArrowImages.GetSafeHandle() == nullptr) {
        CBitmap arrows;
        if (!arrows.Attach(LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(IDB_BUTTON_BAR_ARROWS)))))
            return;
        if (!m_ArrowImages.Create(kArrowSize, kArrowSize, ILC_COLOR24 | ILC_MASK, kArrowImages, 0))
            return;
        m_ArrowImages.Add(&arrows, BITMAP_KEY_COLOR);
    }

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem(lpDrawItemStruct->rcItem);
    // The row is painted into a memory bitmap of the item's size and copied with one BitBlt at the
    // end, so coordinates here start at 0.
    CBitmapDC dc(pDC, rcItem.Width(), rcItem.Height());
    const CRect rcClient(0, 0, rcItem.Width(), rcItem.Height());
    if (m_bLayoutDirty)
        RecalcLayout(&dc, rcClient);
    dc.FillSolidRect(&rcClient, m_crBackground);
    dc.SetBkMode(TRANSPARENT);

    for (int i = 0; i < Count(); ++i) {
        const CRect& rc = m_rcButtons[i];
        const BOOL bDisabled = m_bDisabled[i];
        // A button counts as pressed while the mouse holds it or while m_bDown is set; a disabled
        // button never looks pressed or lit.
        const BOOL bPressed = !bDisabled && (i == m_Press.nPressed || m_bDown[i]);
        // Hover lights a button only while none is held, so dragging off a held button lights no
        // other.
        const BOOL bLit = !bDisabled && ((i == m_Press.nHover && m_Press.nPressed < 0) || bPressed);
        if (bLit)
            dc.FillSolidRect(&rc, m_crHighlight);
        if (bPressed) {
            CBrush frame(m_crPressedFrame);
            dc.FrameRect(&rc, &frame);
        }
        // The separator sits in the 1-pixel gap on the side facing the next button: the right edge
        // normally, the left edge when the row is right-aligned.
        const int xSeparator = m_nAlignment == kAlignRight ? rc.left - 1 : rc.right;
        CPen pen(PS_SOLID, 1, m_crSeparator);
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.MoveTo(xSeparator, rc.top + 1);
        dc.LineTo(xSeparator, rc.bottom - 1);
        dc.SelectObject(pOldPen);

        CFont* pOldFont = dc.SelectObject(m_bBold[i] ? &m_BoldFont : &m_Font);
        dc.SetTextColor(bLit ? m_crHighlightText : bDisabled ? m_crDisabledText : m_crText);
        const int nTextWidth = dc.GetTextExtent(m_strTexts[i]).cx;
        CRect rcText(rc);
        // The text is centred in the full button width, arrow room included; a pressed button
        // moves its text 1 pixel right.
        rcText.left += (rc.Width() - nTextWidth) / 2;
        if (bPressed)
            rcText.OffsetRect(1, 0);
        dc.DrawText(m_strTexts[i], &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        dc.SelectObject(pOldFont);

        if (m_nMenuIds[i] != 0 || m_bDown[i]) {
            // A button with m_bDown set shows its own arrow image; a menu button shows the arrow
            // for the direction its menu opens.
            const int nImage = m_bDown[i] ? ARROW_DOWN_BUTTON : m_bMenusUpward ? ARROW_UP : ARROW_DOWN;
            const CPoint ptArrow(rcText.left + nTextWidth + kArrowGap, rc.top + (rc.Height() - kArrowSize) / 2);
            m_ArrowImages.Draw(&dc, nImage, ptArrow, ILD_NORMAL);
        }
    }
    dc.Draw(pDC, rcItem.left, rcItem.top);
}

// DrawItem fills the whole item, so the background is not erased first.
BOOL CButtonBar::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CButtonBar::Repaint() { RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE); }

CWnd* CButtonBar::CommandTarget() const
{
    CWnd* pFrame = m_bUseParentFrame ? GetParentFrame() : nullptr;
    // Commands go to the parent frame when m_bUseParentFrame is set and a frame exists, otherwise
    // to the parent window.
    return pFrame != nullptr ? pFrame : GetParent();
}

void CButtonBar::OnMouseMove(UINT nFlags, CPoint point)
{
    const int nHit = HitTest(point);
    // The bar repaints only when the hovered button changes; -1 means none.
    if (nHit != m_Press.nHover) {
        m_Press.nHover = nHit;
        Repaint();
    }
    HookButton::OnMouseMove(nFlags, point);
}

void CButtonBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The capture keeps mouse messages coming after the pointer leaves the bar, so a release
    // anywhere ends the press.
    SetCapture();
    m_Press.bCaptured = TRUE;
    const int nHit = HitTest(point);
    if (nHit != m_Press.nPressed) {
        m_Press.nPressed = nHit;
        Repaint();
    }
    if (nHit >= 0 && m_nMenuIds[nHit] != 0) {
        // The button procedure would take the capture for a mouse button that was released
        // inside the menu, and the next click anywhere would come here.
        TrackMenu(nHit);
        return;
    }
    HookButton::OnLButtonDown(nFlags, point);
}

void CButtonBar::TrackMenu(int nButton)
{
    CMetroMenu menu;
    const BOOL bLoaded = menu.LoadMenu(m_nMenuIds[nButton]);
    CWnd* pOwner = CommandTarget();
    // A frame owner that is not the direct parent is brought to the foreground before its menu
    // opens.
    if (m_bUseParentFrame && pOwner != nullptr && pOwner != GetParent())
        pOwner->SetForegroundWindow();
    // The capture is released before the menu's tracking loop starts.
    m_Press.bCaptured = FALSE;
    ReleaseCapture();
    if (bLoaded && pOwner != nullptr) {
        CMetroMenu::MakeOwnerDraw(&menu, TRUE);
        menu.SetFontSize(kMenuFontSize);
        const CRect& rc = m_rcButtons[nButton];
        // An upward menu is bottom-aligned at the button's top; otherwise it hangs from the
        // button's bottom edge.
        CPoint pt(rc.left, m_bMenusUpward ? rc.top : rc.bottom);
        ClientToScreen(&pt);
        menu.TrackSubMenu(m_bMenusUpward ? TPM_BOTTOMALIGN : TPM_LEFTBUTTON, pt.x, pt.y, pOwner);
    }
    // Once TrackSubMenu returns, the press ends and the bar repaints.
    m_Press.End();
    Repaint();
}

void CButtonBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_Press.bCaptured = FALSE;
    ReleaseCapture();
    const int nPressed = m_Press.nPressed;
    if (nPressed >= 0 && nPressed < Count()) {
        // The command fires only when the mouse is released over the same button, and only for an
        // enabled, non-menu button with a command id; dragging off the button cancels it.
        if (HitTest(point) == nPressed && m_nMenuIds[nPressed] == 0 && m_nCommandIds[nPressed] != 0 &&
            !m_bDisabled[nPressed]) {
            // The command is posted, not sent, so it runs after the mouse handling returns.
            if (CWnd* pTarget = CommandTarget(); pTarget != nullptr)
                pTarget->PostMessage(WM_COMMAND, m_nCommandIds[nPressed], 0);
        }
        m_Press.End();
        Repaint();
    }
    HookButton::OnLButtonUp(nFlags, point);
}

void CButtonBar::OnCaptureChanged(CWnd* pWnd)
{
    // The bar repaints only when EndIfLost answers TRUE.
    if (m_Press.EndIfLost(this, pWnd))
        Repaint();
    HookButton::OnCaptureChanged(pWnd);
}

void CButtonBar::OnCancelMode()
{
    if (m_Press.EndOnCancel())
        Repaint();
    HookButton::OnCancelMode();
}

void CButtonBar::OnSize(UINT nType, int cx, int cy)
{
    // This only sets a flag; the next DrawItem lays the buttons out for the new size.
    m_bLayoutDirty = TRUE;
    HookButton::OnSize(nType, cx, cy);
}

void CButtonBar::OnDestroy()
{
    m_ArrowImages.DeleteImageList();
    HoverHookRemove(this);
    CButton::OnDestroy();
}

void CButtonBar::PostNcDestroy()
{
    HookButton::PostNcDestroy();
    // The base call comes first, because nothing may touch the object after the delete.
    if (m_bAutoDelete)
        delete this;
}
