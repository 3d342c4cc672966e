/*
 * Implements the owner-drawn drop-down: entries live in m_Items, and m_nCurSel picks the shown
 * one. Clicks, Down and Enter go through DropDownAndNotify to DropDown, which opens a pop-up menu
 * for short lists or hands copies of the entries to the registered chooser. Either path stores the
 * choice in m_nCurSel and repaints at once. DrawItem lays out the text and chevron areas on each
 * paint and stores the chevron rectangle, which OnMouseMove hit-tests for the hover colour.
 */
#include "framework/controls/x_drop_down_ctrl.h"

#include <algorithm>
#include <utility>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "framework/controls/gdi_plus_canvas.h"
#include "framework/controls/popup_menu_list.h"

namespace {

constexpr int kFontSize = 100;
constexpr int kMinimumFontSize = 90;
constexpr COLORREF kChevron = RGB(0x28, 0x28, 0x28);
constexpr COLORREF kTextOnLight = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kTextOnDark = RGB(0xFF, 0xFF, 0xFF);
/// Backgrounds darker than this take the light text.
constexpr int kDarkLuminance = 151;
constexpr int kCornerSize = 4;

// One chooser shared by every control; null means long lists also go to the menu.
DropDownListChooser g_pChooser = nullptr;

} // namespace

DropDownListChooser SetDropDownListChooser(DropDownListChooser pChooser)
{
    // Returns the previous chooser so a caller can put it back later.
    return std::exchange(g_pChooser, pChooser);
}

IMPLEMENT_DYNAMIC(XDropDownCtrl, HookButton)

BEGIN_MESSAGE_MAP(XDropDownCtrl, HookButton)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CB_GETCURSEL, &XDropDownCtrl::OnGetCurSel)
    ON_MESSAGE(CB_SETCURSEL, &XDropDownCtrl::OnSetCurSel)
END_MESSAGE_MAP()

XDropDownCtrl::XDropDownCtrl() : m_nFontSize(UnscaleForDpiMin(kFontSize, kMinimumFontSize)) {}

BOOL XDropDownCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!HookButton::SubclassDlgItem(nID, pParent))
        return FALSE;
    const CString strFace = GetDialogFontName();
    // Kept in m_Font because the window only refers to the font; if creation fails, the control
    // keeps its current font.
    if (m_Font.CreatePointFont(m_nFontSize, strFace))
        SetFont(&m_Font, TRUE);
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, m_nFontSize, strFace);
    // The margin is the font's average character width; it is used left of the text and twice
    // around the chevron.
    m_nMargin = tm.tmAveCharWidth;
    return TRUE;
}

int XDropDownCtrl::FindItemByValue(int nValue)
{
    // Scanning from the end makes the last matching entry win among duplicate values.
    for (int i = static_cast<int>(m_Items.size()) - 1; i >= 0; --i) {
        if (m_Items.At(i)->m_nValue == nValue)
            return i;
    }
    return -1;
}

int XDropDownCtrl::DropDown()
{
    if (m_Items.empty())
        return -1;
    // The chooser is used only beyond kMaxMenuEntries, e.g. at 21 entries with a chooser
    // registered; 20 or fewer, or no chooser, use the menu.
    if (static_cast<int>(m_Items.size()) <= kMaxMenuEntries || g_pChooser == nullptr)
        return ChooseFromMenu();

    XDropDownArray entries;
    // The chooser gets copies, so it cannot change the control's own entries; a failed copy counts
    // as cancel.
    if (!entries.AppendCopies(m_Items))
        return -1;
    const int nChosen = g_pChooser(GetParent(), entries, m_nImageStrip);
    if (nChosen < 0)
        return -1;
    m_nCurSel = nChosen;
    RedrawNow();
    return nChosen;
}

int XDropDownCtrl::ChooseFromMenu()
{
    PopupMenuList list;
    BOOL bImages = FALSE;
    for (int i = 0; i < static_cast<int>(m_Items.size()); ++i) {
        const XDropDownItem* pItem = m_Items.At(i);
        // Command ids are the index plus one, because 0 stays free for nothing chosen; the choice
        // subtracts the one again.
        list.AddItem(pItem->m_strText, static_cast<UINT>(i + 1));
        // Images are shifted by one as well, so an entry without an image (-1) stores 0.
        list.m_Images.SetAt(i, static_cast<UINT>(pItem->m_nImage + 1));
        bImages |= pItem->m_nImage >= 0;
    }
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    int nValue = -1;
    const BOOL bChosen =
        list.Track(&nValue, this, 0, bImages ? m_nImageStrip : POPUP_MENU_NO_ICONS, rcWindow.left, rcWindow.bottom);
    if (bChosen)
        m_nCurSel = nValue - 1;
    RedrawNow();
    return bChosen ? m_nCurSel : -1;
}

void XDropDownCtrl::DropDownAndNotify()
{
    if (DropDown() >= 0) {
        CWnd* pParent = GetParent();
        if (pParent != nullptr)
            pParent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
}

BOOL XDropDownCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_RETURN)) {
        // Consumed also when the list is dismissed: Enter must not reach the dialog's default button.
        DropDownAndNotify();
        return TRUE;
    }
    return HookButton::PreTranslateMessage(pMsg);
}

void XDropDownCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    // No default press: the button would take the capture for a press the menu already ended.
    SetFocus();
    // Focus is taken before opening so the frame shows it, and taken again after, since the menu
    // or chooser may have moved it.
    DropDownAndNotify();
    SetFocus();
}

void XDropDownCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const BYTE bHover = m_rcArrow.PtInRect(point) ? 1 : 0;
    if (bHover != m_bHover) {
        m_bHover = bHover;
        RedrawNow();
    }
    HookButton::OnMouseMove(nFlags, point);
}

LRESULT XDropDownCtrl::OnGetCurSel(WPARAM /*wParam*/, LPARAM /*lParam*/) { return m_nCurSel; }

LRESULT XDropDownCtrl::OnSetCurSel(WPARAM wParam, LPARAM /*lParam*/)
{
    m_nCurSel = static_cast<int>(wParam);
    RedrawNow();
    return m_nCurSel;
}

void XDropDownCtrl::RedrawNow()
{
    // Invalidate followed by UpdateWindow paints at once instead of waiting for a queued WM_PAINT.
    Invalidate();
    UpdateWindow();
}

void XDropDownCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc(lpDrawItemStruct->rcItem);
    // The item state, not GetFocus: the draw that WM_KILLFOCUS causes comes while the control
    // still is the focus window, and must already show it without the focus.
    const BOOL bFocused = (lpDrawItemStruct->itemState & ODS_FOCUS) != 0;

    const CString strFace = GetDialogFontName();
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, m_nFontSize, strFace);
    // The chevron is 4/3 of an average character wide and a quarter of the text height tall: width
    // 7 and height 16 give 9 by 4.
    const int cxChevron = tm.tmAveCharWidth * 4 / 3;
    const int cyChevron = tm.tmHeight / 4;
    // Example: rc 0..200, margin 7 and chevron 9 give text 7..177 and the arrow area 177..200.
    CRect rcText(rc.left + m_nMargin, rc.top, rc.right - 2 * m_nMargin - cxChevron, rc.bottom);
    m_rcArrow.SetRect(rcText.right, rc.top, rc.right, rc.bottom);

    const COLORREF crBack = IsWindowEnabled() ? m_crBack : m_crBackDisabled;
    const COLORREF crText = GetLuminance(crBack) < kDarkLuminance ? kTextOnDark : kTextOnLight;
    const COLORREF crFrame = m_bHover || bFocused ? m_crHot : m_crFrame;
    const COLORREF crChevron = m_bHover ? m_crHot : kChevron;

    // RestoreDC undoes the font, pen and brush selections in one step, before those local objects
    // are destroyed.
    const int nSaved = pDC->SaveDC();
    CXFont font;
    if (font.CreateUiFont(m_nFontSize, strFace, pDC))
        pDC->SelectObject(&font);
    CPen pen(PS_SOLID, 1, crFrame);
    CBrush brush(crBack);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    pDC->RoundRect(&rc, CPoint(kCornerSize, kCornerSize));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(crText);
    pDC->DrawText(m_Items.At(m_nCurSel)->m_strText, &rcText,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);

    int x0 = m_rcArrow.left;
    if (m_rcArrow.Width() >= cxChevron)
        x0 += (m_rcArrow.Width() - cxChevron) / 2;
    int y0 = rc.top;
    if (rc.Height() >= cyChevron)
        y0 += std::max(0, (rc.Height() - cyChevron) / 2);
    {
        GdiPlusCanvas canvas(pDC);
        canvas.m_crPen = crChevron;
        canvas.m_nX = x0;
        canvas.m_nY = y0;
        // Draws from the start point down to the middle tip and back up, a V shape.
        canvas.LineTo(x0 + cxChevron / 2, y0 + cyChevron);
        canvas.LineTo(x0 + cxChevron, y0);
    }
    pDC->RestoreDC(nSaved);
}

void XDropDownCtrl::OnDestroy()
{
    // Unregisters from the hover hook, then calls CButton's handler directly, skipping
    // HookButton's.
    HoverHookRemove(this);
    CButton::OnDestroy();
}

void XDropDownCtrl::PostNcDestroy()
{
    HookButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
