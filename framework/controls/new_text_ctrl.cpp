/*
 * Paints the label: DrawItem lets the parent fill under a transparent label, fills in the dialog
 * font on first use, hands the text to DrawMarkupLabel and adds the frame last so it lies on top.
 */
#include "framework/controls/new_text_ctrl.h"

#include "framework/base/color_arithmetic.h"
#include "framework/base/x_font.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/draw_markup_label.h"

namespace {

constexpr int kDialogFontSize = 90;
constexpr int kCornerSize = 5;
/// Backgrounds up to this luminance take white text.
constexpr int kDarkLuminance = 150;
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);

} // namespace

IMPLEMENT_DYNAMIC(CNewTextCtrl, CButton)

BEGIN_MESSAGE_MAP(CNewTextCtrl, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewTextCtrl::CNewTextCtrl() : m_crText(GetLuminance(m_crBack) <= kDarkLuminance ? RGB(255, 255, 255) : kDarkText) {}

void CNewTextCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CNewTextCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CNewTextCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_crBack == TRANSPARENT_BACKGROUND) {
        if (CWnd* pParent = GetParent(); pParent != nullptr) {
            CRect rcInParent(rcClient);
            MapWindowPoints(pParent, &rcInParent);
            // Sent, not posted, so the parent's background is in place before the label draws over
            // it; the rectangle is given in the parent's coordinates.
            pParent->SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcInParent));
        }
    }
    if (m_LogFont.lfFaceName[0] == '\0')
        GetDialogLogFont(m_LogFont, kDialogFontSize);

    CString strText;
    GetWindowText(strText);
    DrawMarkupLabel(pDC, strText, m_crBack, m_crText, m_nFormat, &m_LogFont, m_bRounded, m_nIndent, rcClient);

    if (!m_bRounded || m_crFrame == 0)
        return;
    CDCStateSaver saver(pDC);
    // Wider pens use PS_INSIDEFRAME and a square rectangle so the whole stroke stays inside the
    // client; a 1-pixel frame gets 5-pixel rounded corners.
    CPen pen(m_nFrameWidth > 1 ? PS_INSIDEFRAME : PS_SOLID, m_nFrameWidth, m_crFrame);
    pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    if (m_nFrameWidth > 1)
        pDC->Rectangle(&rcClient);
    else
        pDC->RoundRect(&rcClient, CPoint(kCornerSize, kCornerSize));
    pDC->SelectStockObject(BLACK_PEN);
}
