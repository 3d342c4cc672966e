/*
 * Runs the arrow pair's press-and-hold behaviour. DrawItem places the two arrows by the placement
 * flags and records their rectangles, and HitTest reads those rectangles, so hits follow the last
 * draw. A press on an arrow posts a command at once and arms a one-shot first-repeat timer. Its
 * first tick swaps it for the steady repeat timer, and each tick posts again while the button is
 * still down and the pointer is over an arrow. StopRepeat returns to idle on release, lost
 * capture, cancel mode and destroy, and while no button is down the mouse is captured over the
 * arrows to notice the pointer leaving them.
 */
#include "framework/controls/new_spin_ctrl.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

// Distinct ids let OnTimer tell the wait before the first repeat from the steady repeat; any other
// id goes to the base class.
constexpr UINT_PTR kFirstRepeatTimer = 97;
constexpr UINT_PTR kRepeatTimer = 96;
/// The keyboard delay setting counts in steps of this many milliseconds, from one step.
constexpr UINT kDelayStep = 250;
/// The keyboard speed setting (0..31) shortens the repeat from the slowest by steps.
constexpr UINT kSlowestRepeat = 400;
constexpr UINT kRepeatStep = 12;

// The setting 0..3 gives (n+1)*250 ms, e.g. 1 gives 500 ms; a negative reading counts as 0, i.e.
// 250 ms.
UINT FirstRepeatDelay()
{
    int nDelay = 0;
    SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &nDelay, 0);
    return (static_cast<UINT>(std::max(nDelay, 0)) + 1) * kDelayStep;
}

UINT RepeatInterval()
{
    DWORD dwSpeed = 0;
    SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &dwSpeed, 0);
    // 400 - 12*speed: speed 0 gives 400 ms and the fastest, 31, gives 28 ms. The cap at 399/12 =
    // 33 keeps the unsigned result at 4 ms or more if the setting ever reads higher.
    return kSlowestRepeat - kRepeatStep * std::min<DWORD>(dwSpeed, (kSlowestRepeat - 1) / kRepeatStep);
}

} // namespace

IMPLEMENT_DYNAMIC(CNewSpinCtrl, CButton)

BEGIN_MESSAGE_MAP(CNewSpinCtrl, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewSpinCtrl::CNewSpinCtrl()
    : m_crBackground(ThemeColors[THEME_COLOR_DIALOG_BACKGROUND]), m_crArrow(ThemeColors[THEME_COLOR_ARROW]),
      m_hHandCursor(LoadHandCursor()), m_hArrowCursor(::LoadCursor(nullptr, IDC_ARROW))
{
}

// Deletes only after the base class has finished with the window.
void CNewSpinCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CNewSpinCtrl::OnDestroy()
{
    // The timer must go with the window; the image lists are built again at the next draw that
    // finds them empty.
    StopRepeat();
    m_ImageList.DeleteImageList();
    m_DisabledImageList.DeleteImageList();
    CButton::OnDestroy();
}

BOOL CNewSpinCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

int CNewSpinCtrl::HitTest(CPoint point) const
{
    for (int i = 0; i < 2; ++i) {
        if (m_rcArrows[i].PtInRect(point))
            return i;
    }
    return -1;
}

// Notification code and lParam are 0; the parent tells the arrows apart by m_nHotPart.
void CNewSpinCtrl::PostCommand() { GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0); }

void CNewSpinCtrl::StopRepeat()
{
    if (m_nTimerId != 0)
        KillTimer(m_nTimerId);
    m_nTimerId = 0;
    m_nRepeatPhase = 0;
}

void CNewSpinCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Both lists are built together on the first draw, the disabled one with the arrow colour
    // turned into the grey of equal luminance.
    if (m_ImageList.GetSafeHandle() == nullptr) {
        LoadDuotoneImageList(&m_ImageList, IDB_PREV_NEXT_ARROWS, m_crBackground, m_crArrow, kArrowSize);
        const int nGrey = GetLuminance(m_crArrow);
        LoadDuotoneImageList(&m_DisabledImageList, IDB_PREV_NEXT_ARROWS, m_crBackground, RGB(nGrey, nGrey, nGrey),
                             kArrowSize);
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    CPoint pair(rcClient.left, rcClient.top);
    // Centring, e.g. a 100x40 client gives x+18 and y+4; right and bottom then override x or y,
    // never past the client's left or top. PLACE_TOP_LEFT is tested nowhere, so with no other flag
    // the pair sits in the top-left corner.
    if (m_nPlacement & PLACE_CENTER) {
        pair.x += std::max(0, (rcClient.Width() - kPairWidth) / 2);
        pair.y += std::max(0, (rcClient.Height() - kArrowSize) / 2);
    }
    if (m_nPlacement & PLACE_RIGHT)
        pair.x = std::max<int>(rcClient.left, rcClient.right - kPairWidth);
    if (m_nPlacement & PLACE_BOTTOM)
        pair.y = std::max<int>(rcClient.top, rcClient.bottom - kArrowSize);

    // The whole client is composed off screen and copied in one step, which is why OnEraseBkgnd
    // does nothing.
    CBitmapDC memDC(pDC, rcClient.Width(), rcClient.Height());
    memDC.FillSolidRect(&rcClient, m_crBackground);
    CImageList& images = (lpDrawItemStruct->itemState & ODS_DISABLED) ? m_DisabledImageList : m_ImageList;
    for (int i = 0; i < 2; ++i) {
        // Arrow 0 is the left one, arrow 1 the right one.
        m_rcArrows[i].SetRect(pair.x + i * kArrowSize, pair.y, pair.x + (i + 1) * kArrowSize, pair.y + kArrowSize);
        images.Draw(&memDC, i, m_rcArrows[i].TopLeft(), ILD_TRANSPARENT);
    }
    memDC.Draw(pDC, rcClient.left, rcClient.top);
}

void CNewSpinCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Hover tracking runs only while no button is pressed; during a press the capture serves the
    // repeat.
    if (!m_bButtonDown) {
        m_nHotPart = HitTest(point);
        if (m_nHotPart >= 0) {
            // Holding the mouse tells when the pointer leaves the arrows.
            if (GetCapture() != this)
                SetCapture();
            m_bCaptured = TRUE;
            ::SetCursor(m_hHandCursor);
        } else {
            // Capture is released only if this control took it for hovering.
            if (m_bCaptured && GetCapture() == this)
                ReleaseCapture();
            m_bCaptured = FALSE;
            ::SetCursor(m_hArrowCursor);
        }
    }
    CButton::OnMouseMove(nFlags, point);
}

void CNewSpinCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Set even for clicks outside the client, which keeps hover tracking off until the release.
    m_bButtonDown = TRUE;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(point)) {
        CButton::OnLButtonDown(nFlags, point);
        return;
    }
    m_nHotPart = HitTest(point);
    // The first command goes out at once; the timer only adds the repeats.
    if (m_nHotPart >= 0)
        PostCommand();
    // Capture first: taking it over may report a capture change, which stops any repeat.
    SetCapture();
    m_bCaptured = TRUE;
    StopRepeat();
    // The wait starts even off the arrows; ticks post only while the pointer is over one.
    m_nTimerId = SetTimer(kFirstRepeatTimer, FirstRepeatDelay(), nullptr);
    m_nRepeatPhase = 1;
}

void CNewSpinCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFirstRepeatTimer && nIDEvent != kRepeatTimer) {
        CButton::OnTimer(nIDEvent);
        return;
    }
    // A release that never arrived (the capture went elsewhere) must not keep the commands going.
    if (m_nRepeatPhase == 0 || (GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
        StopRepeat();
        return;
    }
    // The first tick ends the system delay and switches to the faster steady timer; this tick
    // already posts.
    if (m_nRepeatPhase == 1) {
        KillTimer(kFirstRepeatTimer);
        m_nTimerId = SetTimer(kRepeatTimer, RepeatInterval(), nullptr);
        m_nRepeatPhase = 2;
    }
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    // The pointer may move between the arrows or off them while held: the hot part follows it, and
    // ticks off both post nothing.
    const int nPart = HitTest(point);
    if (nPart >= 0) {
        m_nHotPart = nPart;
        PostCommand();
    }
}

void CNewSpinCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bButtonDown = FALSE;
    // A release without our capture was not a press of this control.
    if (!m_bCaptured) {
        CButton::OnLButtonUp(nFlags, point);
        return;
    }
    StopRepeat();
    CRect rcClient;
    GetClientRect(&rcClient);
    // Inside the client the capture stays so hovering resumes; OnMouseMove releases it once the
    // pointer leaves the arrows.
    if (!rcClient.PtInRect(point)) {
        m_bCaptured = FALSE;
        ReleaseCapture();
    }
    ::SetCursor(m_hArrowCursor);
}

void CNewSpinCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Only losing the capture to another window or to none ends the press; the ReleaseCapture in
    // OnLButtonUp also arrives here.
    if (pWnd != this) {
        m_bCaptured = FALSE;
        StopRepeat();
    }
    CButton::OnCaptureChanged(pWnd);
}

void CNewSpinCtrl::OnCancelMode()
{
    StopRepeat();
    CButton::OnCancelMode();
}
