/*
 * Draws a labelled switch into an off-screen bitmap and lets the mouse set it. The switch is a
 * rounded track with a round knob at its left end when off and its right end when on. The state
 * lives in the window text: DrawItem reads it through IsOn, and the mouse handlers change it
 * through FollowPoint. DrawItem also stores the switch rectangle in m_rcSwitch, which every
 * hit-test uses, so before the first draw no press lands on the switch.
 */
#include "framework/controls/x_toggle_ctrl.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/base/string_split.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/hand_cursor.h"

namespace {

// The two window texts that carry the state; IsOn ignores case, but the control itself writes only
// these.
constexpr char kOn[] = "true";
constexpr char kOff[] = "false";
/// A disabled fill brighter than this is darkened, a darker one lightened.
constexpr int kBrightLuminance = 160;
// Amount added to or taken from the disabled colour to get the disabled fill.
constexpr int kDisabledShade = 30;
// Knob colour when on; when off the knob takes the frame colour.
constexpr COLORREF kKnobOn = RGB(255, 255, 255);
/// The switch is this many average characters wide.
constexpr int kSwitchWidthChars = 6;

} // namespace

IMPLEMENT_DYNAMIC(XToggleCtrl, HookButton)

BEGIN_MESSAGE_MAP(XToggleCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

XToggleCtrl::XToggleCtrl() : m_strOnLabel("Ein"), m_strOffLabel("Aus"), m_hHandCursor(LoadHandCursor()) {}

BOOL XToggleCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // The caption is read only after subclassing succeeds. Example: "On|Off" gives two labels,
    // while "Dark mode" or "a|b|c" gives one label for both. An empty caption keeps the
    // constructor's labels.
    if (!HookButton::SubclassDlgItem(nID, pParent))
        return FALSE;
    CString strCaption;
    GetWindowText(strCaption);
    if (!strCaption.IsEmpty()) {
        CStringSplit parts(strCaption, "|");
        if (parts.m_nCount == 2) {
            m_strOnLabel = parts.GetAt(0);
            m_strOffLabel = parts.GetAt(1);
        } else {
            m_strOnLabel = strCaption;
            m_strOffLabel = strCaption;
        }
    }
    // Every toggle starts off, whatever its caption was.
    SetWindowText(kOff);
    return TRUE;
}

BOOL XToggleCtrl::IsOn() const
{
    CString strText;
    GetWindowText(strText);
    return strText.CompareNoCase(kOn) == 0;
}

void XToggleCtrl::PostNcDestroy()
{
    // The base runs first, and nothing may touch members after the delete.
    HookButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// Nothing is erased, since DrawItem fills the whole client area from its bitmap.
BOOL XToggleCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL XToggleCtrl::PointOnSwitch(CPoint point) const
{
    if (!m_rcSwitch.PtInRect(point))
        return FALSE;
    // Sets the cursor even though the method is const; a null hand cursor leaves the cursor as it
    // is.
    if (m_hHandCursor != nullptr)
        ::SetCursor(m_hHandCursor);
    return TRUE;
}

void XToggleCtrl::FollowPoint(CPoint point)
{
    // Example: a switch from x 2 to 62 has its middle at 32, so x 33 turns it on and x 32 turns it
    // off.
    const BOOL bOn = point.x > m_rcSwitch.left + m_rcSwitch.Width() / 2;
    if (bOn != IsOn())
        SetWindowText(bOn ? kOn : kOff);
}

void XToggleCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Tracking starts only for a press on the switch, so a press on the label never changes the
    // state.
    m_bTracking = PointOnSwitch(point) ? TRUE : FALSE;
    HookButton::OnLButtonDown(nFlags, point);
}

void XToggleCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // A drag that began on the switch follows the pointer even outside it; the cursor check below
    // runs on every move.
    if ((nFlags & MK_LBUTTON) && m_bTracking)
        FollowPoint(point);
    PointOnSwitch(point);
    HookButton::OnMouseMove(nFlags, point);
}

void XToggleCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release applies its position only when it is on the switch, and tracking ends either
    // way.
    if (m_bTracking && PointOnSwitch(point))
        FollowPoint(point);
    m_bTracking = FALSE;
    HookButton::OnLButtonUp(nFlags, point);
}

void XToggleCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmapDC memDC(pDC, rcClient.Width(), rcClient.Height());
    memDC.FillSolidRect(&rcClient, m_crBackground);

    // Enabled: fill in the on colour, frame in the off colour. Disabled: frame in m_crDisabled,
    // and the fill is that colour shifted by -30 when its luminance is above 160, else by +30.
    COLORREF crFill = m_crOn;
    COLORREF crFrame = m_crOff;
    if (lpDrawItemStruct->itemState & ODS_DISABLED) {
        crFrame = m_crDisabled;
        crFill = AddToColor(m_crDisabled,
                            GetLuminance(m_crDisabled) > kBrightLuminance ? -kDisabledShade : kDisabledShade);
    }
    const BOOL bOn = IsOn();

    CRect rc(rcClient);
    rc.DeflateRect(2, 1);
    CXFont font;
    font.CreateUiFont(m_nFontSize, GetDialogFontName(), pDC);
    CFont* pOldFont = memDC.SelectObject(&font);
    TEXTMETRIC tm {};
    memDC.GetTextMetrics(&tm);

    // Example: tmHeight 15 and tmAveCharWidth 7 give a switch 20 high and 42 wide, centred
    // vertically, with corner ellipses of 7 and a knob 7 across, inset 7 from its end.
    const int nSwitchHeight = std::min<int>(rc.Height(), tm.tmHeight * 4 / 3);
    const int nSwitchTop = rc.top + (rc.Height() - nSwitchHeight) / 2;
    m_rcSwitch.SetRect(rc.left, nSwitchTop, rc.left + kSwitchWidthChars * tm.tmAveCharWidth,
                       nSwitchTop + nSwitchHeight);

    // On: the track is filled and framed in the fill colour. Off: background inside, framed in the
    // frame colour.
    CPen pen(PS_SOLID, 1, bOn ? crFill : crFrame);
    CBrush brush(bOn ? crFill : m_crBackground);
    CPen* pOldPen = memDC.SelectObject(&pen);
    CBrush* pOldBrush = memDC.SelectObject(&brush);
    memDC.RoundRect(&m_rcSwitch, CPoint(tm.tmHeight / 2, tm.tmHeight / 2));
    memDC.SelectObject(pOldBrush);
    memDC.SelectObject(pOldPen);

    const COLORREF crKnob = bOn ? kKnobOn : crFrame;
    // A black knob colour draws no knob, whether it comes from m_crOff or from m_crDisabled when
    // disabled.
    if (crKnob != 0) {
        const int nDiameter = tm.tmHeight / 2;
        const int nKnobLeft = bOn ? m_rcSwitch.right - nDiameter - tm.tmAveCharWidth
                                  : m_rcSwitch.left + tm.tmAveCharWidth;
        const int nKnobTop = m_rcSwitch.top + (m_rcSwitch.Height() - nDiameter) / 2;
        // GDI+ draws the knob so that its edge is antialiased.
        Gdiplus::Graphics graphics(memDC.GetSafeHdc());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush knobBrush(Gdiplus::Color(GetRValue(crKnob), GetGValue(crKnob), GetBValue(crKnob)));
        graphics.FillEllipse(&knobBrush, static_cast<Gdiplus::REAL>(nKnobLeft), static_cast<Gdiplus::REAL>(nKnobTop),
                             static_cast<Gdiplus::REAL>(nDiameter), static_cast<Gdiplus::REAL>(nDiameter));
    }

    // The label starts two average characters right of the switch; "&" is shown as it is, and long
    // text ends in an ellipsis.
    CRect rcLabel(m_rcSwitch.right + 2 * tm.tmAveCharWidth, rc.top, rc.right, rc.bottom);
    memDC.SetTextColor(m_crText);
    memDC.SetBkMode(TRANSPARENT);
    memDC.DrawText(bOn ? m_strOnLabel : m_strOffLabel, &rcLabel,
                   DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    memDC.SelectObject(pOldFont);
    // The font is restored before the bitmap is copied to the item's DC at the client origin.
    memDC.Draw(pDC, rcClient.left, rcClient.top);
}
