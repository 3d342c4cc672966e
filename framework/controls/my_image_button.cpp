/*
 * Draws a horizontal bar of image buttons inside one owner-drawn button and turns mouse input into
 * commands. SetButtons fills the per-slot arrays, where id 0 is a gap and ids below 0x8000 are
 * menu resources. RecalcLayout places the slots left to right, and DrawItem paints them into a
 * memory bitmap. The mouse handlers keep hover and press state in m_Press and hold the capture
 * over enabled slots or during a press. Releasing over the pressed slot posts WM_COMMAND, while
 * pressing a menu slot drops down a CMetroMenu.
 */
#include "framework/controls/my_image_button.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/fill_gradient_rect.h"
#include "framework/base/ui_language.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/my_i_cmd_ui.h"
#include "platform/mfc/gray_bitmap.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kDefaultHover = RGB(0xD2, 0xE6, 0xFF);
constexpr COLORREF kDefaultFrame = RGB(0x82, 0xA0, 0xD2);
constexpr COLORREF kSeparator = RGB(0xD2, 0xD2, 0xD2);
constexpr COLORREF kShadow = RGB(0xC8, 0xC8, 0xC8);
constexpr COLORREF kWhite = RGB(255, 255, 255);
/// Image size before the strip is loaded, at 96 DPI.
constexpr int kDesignImageSize = 22;
/// A button's rectangle is this much wider and higher than its image.
constexpr int kButtonExtraWidth = 6;
constexpr int kButtonExtraHeight = 2;
/// Advance of a gap, at 96 DPI.
constexpr int kGapWidth = 6;
/// The separator's distance left of the button after a gap, and below the top.
constexpr int kSeparatorOffset = 3;
constexpr int kSeparatorTop = 1;
/// The lit frame is this much wider and higher than the image, at 96 DPI.
constexpr int kFrameExtraWidth = 4;
constexpr int kFrameExtraHeight = 2;
constexpr int kFrameCorner = 5;
/// The gradient inside the frame starts this far in.
constexpr int kGradientInset = 2;
/// A hot button's frame and gradient are darker by these.
constexpr int kHotFrameDarken = 40;
constexpr int kHotFillDarken = 30;
/// Ids below this are menu resources.
constexpr UINT kFirstCommandId = 0x8000;

} // namespace

IMPLEMENT_DYNAMIC(CMyImageButton, CButton)

BEGIN_MESSAGE_MAP(CMyImageButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyImageButton::CMyImageButton()
    : m_crBackground(GetThemeColor(THEME_COLOR_PAGE_BACKGROUND)), m_crHover(kDefaultHover), m_crFrame(kDefaultFrame),
      m_nImageSize(ScaleForDpi(kDesignImageSize))
{
    m_nImages.fill(-1);
}

void CMyImageButton::LoadImages(UINT nBitmapId, UINT nDisabledBitmapId)
{
    // Both lists are emptied first, so a strip that fails to load leaves the bar without images,
    // and DrawButton then skips them.
    m_ImageList.DeleteImageList();
    m_DisabledImageList.DeleteImageList();
    CNewBitmapX strip;
    CUIntArray ids;
    ids.Add(nBitmapId);
    if (!strip.LoadStrip(ids))
        return;
    // The strip is scaled to the requested height, and m_nImageSize then takes the height it
    // really got; the layout and both lists use that height.
    strip.Resize(-1, m_nImageSize);
    const CSize size = strip.GetSize();
    m_nImageSize = size.cy;
    m_ImageList.Create(m_nImageSize, m_nImageSize, ILC_COLOR24 | ILC_MASK, 0, 1);
    m_ImageList.Add(&strip, BITMAP_KEY_COLOR);

    m_DisabledImageList.Create(m_nImageSize, m_nImageSize, ILC_COLOR24 | ILC_MASK, 0, 1);
    CNewBitmapX disabled;
    ids[0] = nDisabledBitmapId;
    // A separate disabled strip is used when its id is nonzero and it loads; otherwise a grey copy
    // of the normal strip is made.
    if (nDisabledBitmapId != 0 && disabled.LoadStrip(ids)) {
        m_DisabledImageList.Add(&disabled, BITMAP_KEY_COLOR);
        return;
    }
    CBitmap gray;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    const BOOL bMade = gray.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen.Detach());
    if (!bMade)
        return;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* pOld = dc.SelectObject(&gray);
        // Filling with the key colour first makes every pixel the grey drawing leaves untouched
        // transparent once the bitmap is added with that colour as its mask.
        dc.FillSolidRect(0, 0, size.cx, size.cy, BITMAP_KEY_COLOR);
        AfxDrawGrayBitmap(&dc, 0, 0, strip, kWhite);
        dc.SelectObject(pOld);
    }
    m_DisabledImageList.Add(&gray, BITMAP_KEY_COLOR);
}

void CMyImageButton::SetButtons(std::span<const UINT> ids)
{
    LoadImages(IDB_EDITOR_BAR, IDB_EDITOR_BAR_DISABLED);
    m_bMenu.fill(FALSE);
    m_nIds.fill(0);
    m_nMenuStrips.fill(0);
    m_nImages.fill(-1);
    m_rcButtons.fill(CRect());
    m_bChecked.fill(FALSE);
    m_bDisabled.fill(FALSE);
    // Image indices count only nonzero ids: for ids {A, B, 0, C}, slots 0, 1 and 3 get images 0, 1
    // and 2, and slot 2 is a gap.
    const size_t nCount = std::min(ids.size(), static_cast<size_t>(kMaxButtonIds));
    int nImage = 0;
    for (size_t i = 0; i < nCount; ++i) {
        m_nIds[i] = ids[i];
        if (ids[i] == 0)
            continue;
        m_nImages[i] = nImage++;
        m_bMenu[i] = ids[i] < kFirstCommandId;
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CMyImageButton::RecalcLayout()
{
    // With 22-pixel images at 96 DPI, buttons span 0-28 and 28-56, a gap moves x to 62, and the
    // next button spans 62-90; the extra width and height are not DPI-scaled.
    const int nGap = ScaleForDpi(kGapWidth);
    int x = 0;
    for (int i = 0; i < kMaxSlots; ++i) {
        if (m_nIds[i] == 0) {
            m_rcButtons[i].SetRectEmpty();
            x += nGap;
            continue;
        }
        m_rcButtons[i].SetRect(x, 0, x + m_nImageSize + kButtonExtraWidth, m_nImageSize + kButtonExtraHeight);
        x += m_rcButtons[i].Width();
    }
}

void CMyImageButton::UpdateCommandUI(CCmdTarget* pTarget)
{
    if (pTarget == nullptr)
        return;
    BOOL bChanged = FALSE;
    for (int i = 0; i < kMaxSlots; ++i) {
        if (m_nIds[i] == 0)
            continue;
        // A fresh state is made for each slot; the target's update handler receives it as its
        // CCmdUI and writes into this bar's flags for slot i.
        CMyICmdUI state;
        state.m_nID = m_nIds[i];
        state.m_pButton = this;
        state.m_nSlot = i;
        pTarget->OnCmdMsg(m_nIds[i], CN_UPDATE_COMMAND_UI, &state, nullptr);
        bChanged |= state.m_bChanged;
    }
    if (bChanged && GetSafeHwnd() != nullptr)
        Repaint();
}

void CMyImageButton::AddToolTips(CToolTipCtrl* pTips, CWnd* pParent)
{
    if (pTips == nullptr || !pTips->Create(pParent))
        return;
    m_pToolTips = pTips;
    RecalcLayout();
    for (int i = 0; i < kMaxSlots; ++i) {
        if (m_nIds[i] == 0)
            continue;
        CString strText;
        // The tooltip is the part after the first '\n' of the command's translated string, and
        // strings without one get no tooltip. The tool's area is the layout rectangle just
        // computed, and its id is the command id.
        if (!LoadTranslatedString(strText, m_nIds[i]))
            continue;
        const int nBreak = strText.Find('\n');
        if (nBreak < 0)
            continue;
        pTips->AddTool(this, strText.Mid(nBreak + 1), &m_rcButtons[i], m_nIds[i]);
    }
    pTips->Activate(TRUE);
}

int CMyImageButton::HitTest(CPoint point) const
{
    for (int i = 0; i < kMaxSlots; ++i) {
        if (m_nIds[i] != 0 && m_rcButtons[i].PtInRect(point))
            return m_bDisabled[i] ? -1 : i;
    }
    return -1;
}

void CMyImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem(lpDrawItemStruct->rcItem);
    // The layout is computed whenever slot 0's rectangle is empty, which holds before the first
    // paint and also whenever slot 0 is a gap.
    if (m_rcButtons[0].IsRectEmpty())
        RecalcLayout();
    // Everything is painted into a memory bitmap and copied to the window once, so the window only
    // ever shows the finished image.
    CBitmapDC dc(pDC, rcItem.Width(), rcItem.Height());
    dc.FillSolidRect(0, 0, rcItem.Width(), rcItem.Height(), m_crBackground);
    for (int i = 0; i < kMaxSlots; ++i) {
        if (m_nIds[i] == 0)
            continue;
        // A one-pixel separator stands just left of every button that follows a gap.
        if (i > 0 && m_nIds[i - 1] == 0) {
            dc.FillSolidRect(m_rcButtons[i].left - ScaleForDpi(kSeparatorOffset), ScaleForDpi(kSeparatorTop), 1,
                             m_nImageSize, kSeparator);
        }
        DrawButton(&dc, i);
    }
    dc.Draw(pDC, rcItem.left, rcItem.top);
}

void CMyImageButton::DrawButton(CDC* pDC, int nSlot)
{
    // Hot means pressed or checked and draws a sunken look with shadow; lit also covers plain
    // hover, which draws only the frame and gradient.
    const BOOL bHot = nSlot == m_Press.nPressed || m_bChecked[nSlot];
    const BOOL bLit = nSlot == m_Press.nHover || bHot;
    const CRect rcSlot = m_rcButtons[nSlot];
    const CRect rcFrame(rcSlot.left, rcSlot.top, rcSlot.left + ScaleForDpi(kFrameExtraWidth) + m_nImageSize,
                        rcSlot.top + m_nImageSize + ScaleForDpi(kFrameExtraHeight));
    if (bLit) {
        // The null brush makes RoundRect draw outlines only, so the frame does not paint over the
        // gradient.
        CBrush* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
        if (bHot) {
            CPen shadow(PS_SOLID, 1, kShadow);
            CPen* pOldPen = pDC->SelectObject(&shadow);
            for (int nOffset = 1; nOffset <= 2; ++nOffset) {
                CRect rcShadow(rcFrame);
                rcShadow.OffsetRect(nOffset, nOffset);
                pDC->RoundRect(&rcShadow, CPoint(kFrameCorner, kFrameCorner));
            }
            pDC->SelectObject(pOldPen);
        }
        // Hot buttons darken the frame by 40 and the gradient's top colour by 30 through
        // AddToColor; the gradient always fades to white.
        const COLORREF crFrame = bHot ? AddToColor(m_crFrame, -kHotFrameDarken) : m_crFrame;
        const COLORREF crTop = bHot ? AddToColor(m_crHover, -kHotFillDarken) : m_crHover;
        FillGradientRect(pDC, crTop, kWhite, 0, rcFrame.left + kGradientInset, rcFrame.top + kGradientInset,
                         rcFrame.right - kGradientInset, rcFrame.bottom - kGradientInset);
        CPen frame(PS_SOLID, 1, crFrame);
        CPen* pOldPen = pDC->SelectObject(&frame);
        pDC->RoundRect(&rcFrame, CPoint(kFrameCorner, kFrameCorner));
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    CImageList& images = m_bDisabled[nSlot] ? m_DisabledImageList : m_ImageList;
    if (images.GetSafeHandle() != nullptr && m_nImages[nSlot] >= 0) {
        // The image is centred in the frame: at 96 DPI with 22-pixel images the frame is 26 by 24,
        // so the image sits 2 pixels right and 1 pixel down, and one more each way when hot.
        CPoint pt(rcFrame.left + (rcFrame.Width() - m_nImageSize) / 2,
                  rcFrame.top + (rcFrame.Height() - m_nImageSize) / 2);
        if (bHot)
            pt.Offset(1, 1);
        images.Draw(pDC, m_nImages[nSlot], pt, ILD_NORMAL);
    }
    // Hit tests use what was drawn from now on.
    m_rcButtons[nSlot] = rcFrame;
}

BOOL CMyImageButton::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CMyImageButton::Repaint() { RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE); }

void CMyImageButton::Relay(UINT message, UINT nFlags, CPoint point)
{
    // The tooltip control only reacts to mouse messages relayed to it, so each mouse handler
    // forwards its message here first; without a created tooltip control this does nothing.
    if (m_pToolTips == nullptr || m_pToolTips->GetSafeHwnd() == nullptr)
        return;
    MSG msg {};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = nFlags;
    msg.lParam = MAKELPARAM(point.x, point.y);
    m_pToolTips->RelayEvent(&msg);
}

void CMyImageButton::OnMouseMove(UINT nFlags, CPoint point)
{
    Relay(WM_MOUSEMOVE, nFlags, point);
    const int nHit = HitTest(point);
    if (nHit != m_Press.nHover) {
        m_Press.nHover = nHit;
        Repaint();
    }
    // The capture is taken over an enabled slot so the bar still sees the move that leaves it. It
    // is kept while a press is under way so that the button-up arrives here.
    if (nHit >= 0 && !m_Press.bCaptured) {
        m_Press.bCaptured = TRUE;
        SetCapture();
    } else if (nHit < 0 && m_Press.nPressed < 0 && m_Press.bCaptured) {
        m_Press.bCaptured = FALSE;
        ReleaseCapture();
    }
}

void CMyImageButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    Relay(WM_LBUTTONDOWN, nFlags, point);
    const int nHit = HitTest(point);
    if (nHit != m_Press.nPressed) {
        m_Press.nPressed = nHit;
        Repaint();
    }
    if (nHit < 0)
        return;
    // A menu slot drops its menu at once and never takes the capture or posts a command.
    if (m_bMenu[nHit]) {
        TrackMenu(nHit);
        return;
    }
    if (!m_Press.bCaptured) {
        m_Press.bCaptured = TRUE;
        SetCapture();
    }
}

void CMyImageButton::TrackMenu(int nSlot)
{
    CWnd* pFrame = GetParentFrame();
    // The parent frame is preferred as owner, so it receives the menu's command and its measure
    // and draw messages.
    CWnd* pOwner = pFrame != nullptr ? pFrame : GetParent();
    CMetroMenu menu;
    if (pOwner != nullptr && menu.LoadMenu(m_nIds[nSlot])) {
        CMetroMenu::MakeOwnerDraw(&menu, TRUE);
        if (m_nMenuStrips[nSlot] != 0)
            menu.SetImageStrip(m_nMenuStrips[nSlot]);
        // The owner comes to the foreground and the capture is dropped before tracking, so the
        // menu gets the mouse and can close on a click elsewhere.
        pOwner->SetForegroundWindow();
        m_Press.bCaptured = FALSE;
        ReleaseCapture();
        CPoint pt(m_rcButtons[nSlot].left, m_rcButtons[nSlot].bottom + 1);
        ClientToScreen(&pt);
        menu.TrackSubMenu(TPM_LEFTBUTTON, pt.x, pt.y, pOwner);
    } else {
        m_Press.bCaptured = FALSE;
        ReleaseCapture();
    }
    // The press is ended after TrackSubMenu returns, whether or not a menu was shown, which clears
    // the pressed look.
    m_Press.End();
    Repaint();
}

void CMyImageButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    Relay(WM_LBUTTONUP, nFlags, point);
    const int nPressed = m_Press.nPressed;
    // A command is posted only when the button goes up over the same enabled slot it went down on.
    // Posting lets this handler finish before the parent handles the command.
    if (nPressed >= 0 && HitTest(point) == nPressed && !m_bMenu[nPressed] && m_nIds[nPressed] != 0) {
        if (CWnd* pParent = GetParent(); pParent != nullptr)
            pParent->PostMessage(WM_COMMAND, m_nIds[nPressed], 0);
    }
    // Without the capture the bar would not see the pointer leave, so the hover look goes too;
    // the next move over a slot brings both back.
    m_Press.End();
    ReleaseCapture();
    Repaint();
}

void CMyImageButton::OnCaptureChanged(CWnd* pWnd)
{
    if (m_Press.EndIfLost(this, pWnd))
        Repaint();
    CButton::OnCaptureChanged(pWnd);
}

void CMyImageButton::OnCancelMode()
{
    if (m_Press.EndOnCancel())
        Repaint();
    CButton::OnCancelMode();
}

void CMyImageButton::OnDestroy()
{
    m_ImageList.DeleteImageList();
    m_DisabledImageList.DeleteImageList();
    CButton::OnDestroy();
}

void CMyImageButton::PostNcDestroy()
{
    CButton::PostNcDestroy();
    // With auto-delete set, the object deletes itself after the window is gone, so nothing may
    // touch it after this call.
    if (m_bAutoDelete)
        delete this;
}
