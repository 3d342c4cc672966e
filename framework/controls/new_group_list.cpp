/*
 * Stacks the owner's group panels top to bottom inside a scrolling owner-drawn button and turns
 * their notifications into commands for the parent. Layout measures each panel, moves its window
 * into place and derives the scroll range. It runs from DrawItem after OnSize set m_bRelayout, and
 * directly when a panel is toggled or the thumb is released. Scrolling between layouts only shifts
 * the stored panel rectangles and moves the windows, without measuring again. Panels send
 * UM_GROUPTOGGLE and UM_GROUPCOMMAND with their index in m_pPanels, and an index at or past the
 * panel count is ignored.
 */
#include "framework/controls/new_group_list.h"

#include <algorithm>

#include "framework/base/dpi_scaling.h"
#include "framework/controls/theme_tables.h"

namespace {

/// Margin and gap around the panels before DPI scaling.
constexpr int kPanelSpacing = 10;
/// One scroll-bar step or wheel turn, whatever the wheel's delta.
constexpr int kScrollStep = 10;

// A slot counts only when the panel, its window object and that window's handle all exist; Layout
// and ScrollTo skip every other slot.
BOOL HasWindow(const GroupPanel* pPanel)
{
    return pPanel != nullptr && pPanel->pWnd != nullptr && pPanel->pWnd->GetSafeHwnd() != nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CNewGroupList, CButton)

BEGIN_MESSAGE_MAP(CNewGroupList, CButton)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(UM_GROUPTOGGLE, &CNewGroupList::OnGroupToggle)
    ON_MESSAGE(UM_GROUPCOMMAND, &CNewGroupList::OnGroupCommand)
END_MESSAGE_MAP()

CNewGroupList::CNewGroupList()
    : m_nMarginX(ScaleForDpi(kPanelSpacing)), m_nGapY(ScaleForDpi(kPanelSpacing)),
      m_crBackground(ThemeColors[THEME_COLOR_GROUP_LIST_BACKGROUND])
{
}

int CNewGroupList::GetPanelCount() const { return std::clamp(m_nPanelCount, 0, kMaxGroupPanels); }

GroupPanel* CNewGroupList::PanelAt(WPARAM nIndex) const
{
    // WPARAM is unsigned, so one comparison rejects every index past the count, and the clamped
    // count keeps m_pPanels from being read beyond its end.
    return nIndex < static_cast<WPARAM>(GetPanelCount()) ? m_pPanels[nIndex] : nullptr;
}

void CNewGroupList::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CNewGroupList::DrawItem(LPDRAWITEMSTRUCT)
{
    // Nothing is drawn here, because the panels are child windows and OnEraseBkgnd fills the rest;
    // a draw only lays the list out again after OnSize marked it.
    if (m_bRelayout)
        Layout();
}

void CNewGroupList::Layout()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // y measures the content from its top, starting with one gap above the first panel and adding
    // a gap after each panel.
    int y = m_nGapY;
    for (int i = 0; i < GetPanelCount(); ++i) {
        GroupPanel* pPanel = m_pPanels[i];
        if (!HasWindow(pPanel)) {
            // A slot without a window gets an empty rectangle and takes no space in the stack.
            m_rcPanels[i].SetRectEmpty();
            continue;
        }
        int nHeight = GetGroupPanelHeight(pPanel);
        const int nTop = rcClient.top + y - m_nScrollPos;
        m_rcPanels[i].SetRect(rcClient.left + m_nMarginX, nTop, rcClient.right - m_nMarginX, nTop + nHeight);
        pPanel->pWnd->MoveWindow(&m_rcPanels[i]);
        // Moving may change the panel's width and with it the wrapping of its items.
        const int nAgain = GetGroupPanelHeight(pPanel);
        if (nAgain != nHeight) {
            nHeight = nAgain;
            m_rcPanels[i].bottom = nTop + nHeight;
            pPanel->pWnd->MoveWindow(&m_rcPanels[i]);
        }
        y += nHeight + m_nGapY;
    }
    // The range is the content height beyond the client area, including the gap after the last
    // panel: with a 300-pixel client, 10-pixel gaps and panels 100 and 200 high, y ends at 330 and
    // the maximum is 30.
    m_nScrollMax = std::max(0, rcClient.top + y - rcClient.bottom);
    m_nScrollPos = std::min(m_nScrollPos, m_nScrollMax);
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = m_nScrollMax;
    // A page of 1 lets the thumb reach nMax itself, so bar positions match pixel offsets
    // 0..m_nScrollMax.
    info.nPage = 1;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // The frame change makes the window recompute its non-client area, where the scroll bar
    // appears or goes away with the new range.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_bRelayout = FALSE;
}

void CNewGroupList::ScrollTo(int nPos)
{
    // Panels are only shifted, not measured again: going from position 0 to 10 gives a delta of
    // 10, and every rectangle moves up 10 pixels.
    nPos = std::clamp(nPos, 0, m_nScrollMax);
    const int nDelta = nPos - m_nScrollPos;
    if (nDelta == 0)
        return;
    m_nScrollPos = nPos;
    SetScrollPos(SB_VERT, nPos, TRUE);
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (!HasWindow(m_pPanels[i]))
            continue;
        m_rcPanels[i].OffsetRect(0, -nDelta);
        m_pPanels[i]->pWnd->MoveWindow(&m_rcPanels[i]);
    }
}

void CNewGroupList::OnSize(UINT nType, int cx, int cy)
{
    m_bRelayout = TRUE;
    CButton::OnSize(nType, cx, cy);
}

void CNewGroupList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        ScrollTo(m_nScrollPos - kScrollStep);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ScrollTo(m_nScrollPos + kScrollStep);
        break;
    case SB_THUMBTRACK:
        ScrollTo(static_cast<int>(nPos));
        break;
    // Releasing the thumb also lays the list out again from the final position and repaints.
    case SB_THUMBPOSITION:
        ScrollTo(static_cast<int>(nPos));
        Layout();
        Invalidate();
        break;
    default:
        break;
    }
    CButton::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CNewGroupList::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Only the sign of the delta counts: a turn toward the user scrolls down one step and a
    // forward turn scrolls up one step. Returning TRUE keeps the message from going further.
    if (zDelta < 0)
        ScrollTo(m_nScrollPos + kScrollStep);
    else if (zDelta > 0)
        ScrollTo(m_nScrollPos - kScrollStep);
    return TRUE;
}

BOOL CNewGroupList::OnEraseBkgnd(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&rcClient, m_crBackground);
    return TRUE;
}

LRESULT CNewGroupList::OnGroupToggle(WPARAM wParam, LPARAM)
{
    GroupPanel* pPanel = PanelAt(wParam);
    if (pPanel == nullptr)
        return 0;
    // The panel is flagged to measure again before Layout asks for its height, so the list is laid
    // out at once with the panel's new height.
    pPanel->bCollapsed = !pPanel->bCollapsed;
    pPanel->bRemeasure = TRUE;
    Layout();
    Invalidate();
    return 0;
}

LRESULT CNewGroupList::OnGroupCommand(WPARAM wParam, LPARAM lParam)
{
    GroupPanel* pPanel = PanelAt(wParam);
    // Both indices are checked: a panel index past the count, or an item index outside the panel's
    // command list, posts nothing.
    if (pPanel == nullptr || lParam < 0 || static_cast<size_t>(lParam) >= pPanel->itemCommands.size())
        return 0;
    const UINT nCommand = m_bCommandMode ? pPanel->itemCommands[static_cast<size_t>(lParam)]
                                         : static_cast<UINT>(GetDlgCtrlID());
    // The command is posted, so the parent handles it after this handler returns; the notification
    // code and lParam are 0.
    GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
    return 0;
}
