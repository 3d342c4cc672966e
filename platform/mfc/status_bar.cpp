/*
 * Keeps the bar's panes in a vector and mirrors them into a status-bar common control.
 * SetIndicators builds the panes from ids. UpdateAllPanes turns the pane widths into the control's
 * part right edges and sends the texts. The pane setters change the vector and then resend only
 * what they touched. Window-text messages go to the ID_SEPARATOR pane, so the frame's message text
 * lands there. OnUpdateCmdUI walks the panes with a CStatusCmdUI whose Enable, SetCheck and
 * SetText become pane style bits and text. The getters answer from the vector alone, so they work
 * before the control exists.
 */
#include "platform/mfc/status_bar.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mfc/frame_wnd.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/gdi/gdi.h"

namespace {

namespace metrics = platform::controls::metrics;

/// The layer's own texts of the key indicators, used when the program's resources have none.
LPCSTR indicator_text(UINT id)
{
    // Returns null for any other id, which leaves the caller's empty resource string as it is.
    switch (id) {
    case ID_INDICATOR_CAPS:
        return "UF";
    case ID_INDICATOR_NUM:
        return "NUM";
    case ID_INDICATOR_SCRL:
        return "RF";
    default:
        return nullptr;
    }
}

} // namespace

// ---- CStatusCmdUI ---------------------------------------------------------------------------------

void CStatusCmdUI::Enable(BOOL bOn)
{
    // Records that a handler enabled or disabled the pane, then turns the answer into the
    // SBPS_DISABLED bit, which UpdateAllPanes shows as a blank text.
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_DISABLED;
    bar->SetPaneStyle(int(m_nIndex), bOn ? style : style | SBPS_DISABLED);
}

void CStatusCmdUI::SetCheck(int nCheck)
{
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    // A checked pane gets SBPS_POPOUT, which equals SBT_POPOUT and so reaches the control as the
    // part's drawing type.
    UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_POPOUT;
    bar->SetPaneStyle(int(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
}

void CStatusCmdUI::SetText(LPCSTR lpszText)
{
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), lpszText);
}

// ---- CStatusBar -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // Fails without a parent and when this object already has a window, so a second Create leaves
    // the first control alone.
    if (!pParentWnd || m_hWnd)
        return FALSE;
    platform::controls::register_standard_classes();
    // The CBRS_* bits stay with the control bar and are stripped from the window style below.
    SetBarStyle(dwStyle & CBRS_ALL);
    // The frame's layout places the bar; the control keeps only its own height.
    DWORD style = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | WS_CHILD | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    if (!CWnd::Create(STATUSCLASSNAMEA, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The control gets the stock GUI font without a redraw. PaneWidthOf measures with the same
    // font, so pane widths match what is drawn.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return TRUE;
}

int CStatusBar::PaneWidthOf(LPCSTR text) const
{
    HDC dc = ::GetDC(m_hWnd);
    auto font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    // Falls back to the stock GUI font when the control reports none. The old object is selected
    // back before the DC is released.
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent {};
    ::GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // The control insets a part's text on both sides.
    return extent.cx + 2 * metrics::scaled(metrics::status_text_padding);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (!lpIDArray || nIDCount < 0)
        return FALSE;
    BOOL all_found = TRUE;
    // Replaces every earlier pane. A zero count leaves the vector empty, and UpdateAllPanes then
    // sends nothing.
    m_panes.assign(std::size_t(nIDCount), Pane {});
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = m_panes[std::size_t(i)];
        pane.id = lpIDArray[i];
        // The separator pane has no text and width 0; its real width comes from the stretch share
        // in UpdateAllPanes.
        if (pane.id == ID_SEPARATOR) {
            pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
            continue;
        }
        // Lookup order is the program's resource string, then the layer's indicator text, else
        // empty. An empty pane still stays and still gets a measured (padding-only) width.
        std::string text = platform::mfc::load_resource_string(pane.id);
        if (text.empty() && indicator_text(pane.id))
            text = indicator_text(pane.id);
        if (text.empty())
            all_found = FALSE;
        pane.text = text.c_str();
        pane.width = PaneWidthOf(pane.text);
    }
    UpdateAllPanes(TRUE, TRUE);
    return all_found;
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!m_hWnd || m_panes.empty())
        return;
    if (bUpdateRects) {
        CRect client;
        GetClientRect(&client);
        int border = metrics::scaled(metrics::status_border);
        int gap = metrics::scaled(metrics::status_part_gap);
        int fixed = 0;
        int stretching = 0;
        for (const Pane& pane : m_panes) {
            if (pane.style & SBPS_STRETCH)
                ++stretching;
            else
                fixed += pane.width;
        }
        // Spare is the client width minus both borders, the gaps between panes and the fixed
        // widths. For example, client 400, border 2, gap 2, three panes with fixed 100 and 80:
        // 400-4-4-180 = 212. It is clamped at 0, so stretching panes shrink to nothing instead of
        // going negative.
        int spare = client.right - 2 * border - gap * (int(m_panes.size()) - 1) - fixed;
        spare = std::max(spare, 0);
        std::vector<int> rights;
        // Starting one gap left of the border makes the first right edge border + width, with a
        // gap before every later pane.
        int right = border - gap;
        int stretched = 0;
        for (const Pane& pane : m_panes) {
            int width = pane.width;
            if (pane.style & SBPS_STRETCH) {
                // The last stretching pane takes what dividing left over.
                ++stretched;
                // Example: spare 100 over 3 stretching panes gives 33, 33, then 100-66 = 34. When
                // no pane stretches this branch never runs, so there is no division by zero.
                width = stretched == stretching ? spare - (spare / stretching) * (stretching - 1) : spare / stretching;
            }
            right += gap + width;
            rights.push_back(right);
        }
        // The control takes an array of part right edges in client coordinates, one per pane.
        SendMessage(SB_SETPARTS, WPARAM(rights.size()), reinterpret_cast<LPARAM>(rights.data()));
    }
    if (bUpdateText) {
        for (std::size_t i = 0; i < m_panes.size(); ++i) {
            const Pane& pane = m_panes[i];
            // A disabled pane shows nothing: an indicator whose key is off is blank.
            LPCSTR text = (pane.style & SBPS_DISABLED) ? "" : static_cast<LPCSTR>(pane.text);
            // Only the SBT_* drawing bits go into the wParam's high part; SBPS_DISABLED and
            // SBPS_STRETCH lie outside that mask.
            WPARAM type = pane.style & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
            SendMessage(SB_SETTEXTA, WPARAM(i) | type, reinterpret_cast<LPARAM>(text));
        }
    }
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return int(i);
    // -1 when no pane has the id; the index-taking getters then return their empty values.
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && std::size_t(nIndex) < m_panes.size() ? m_panes[std::size_t(nIndex)].id : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (nIndex >= 0 && std::size_t(nIndex) < m_panes.size())
        ::SendMessageA(m_hWnd, SB_GETRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const
{
    // Out-of-range indexes, including -1 from CommandToIndex, give an empty string.
    return nIndex >= 0 && std::size_t(nIndex) < m_panes.size() ? m_panes[std::size_t(nIndex)].text : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || std::size_t(nIndex) >= m_panes.size())
        return FALSE;
    Pane& pane = m_panes[std::size_t(nIndex)];
    CString text = lpszNewText ? lpszNewText : "";
    // An unchanged text sends nothing to the control. The pane's width is never remeasured here,
    // so a longer text may not fit.
    if (pane.text == text)
        return TRUE;
    pane.text = text;
    if (bUpdate && m_hWnd) {
        // The same disabled-means-blank rule as UpdateAllPanes, but only this one part is resent.
        LPCSTR shown = (pane.style & SBPS_DISABLED) ? "" : static_cast<LPCSTR>(pane.text);
        WPARAM type = pane.style & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
        SendMessage(SB_SETTEXTA, WPARAM(nIndex) | type, reinterpret_cast<LPARAM>(shown));
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || std::size_t(nIndex) >= m_panes.size())
        return;
    const Pane& pane = m_panes[std::size_t(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || std::size_t(nIndex) >= m_panes.size())
        return;
    Pane& pane = m_panes[std::size_t(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = cxWidth;
    // Any of id, style or width may change the layout, so both the rectangles and the texts are
    // resent.
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && std::size_t(nIndex) < m_panes.size() ? m_panes[std::size_t(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || std::size_t(nIndex) >= m_panes.size() || m_panes[std::size_t(nIndex)].style == nStyle)
        return;
    // Only a flip of SBPS_STRETCH changes the widths. The texts are always resent, because the
    // disabled and drawing bits show up there.
    bool stretch_changed = ((m_panes[std::size_t(nIndex)].style ^ nStyle) & SBPS_STRETCH) != 0;
    m_panes[std::size_t(nIndex)].style = nStyle;
    UpdateAllPanes(stretch_changed, TRUE);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(m_panes.size());
    // m_nIndex doubles as the loop counter, because the CStatusCmdUI methods use it to find their
    // pane.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // The message pane has no command.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        // The bar's own handlers come first, then the frame's route.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // FALSE here means a pane whose command has no handler is not disabled by this route.
        state.DoUpdate(pTarget, FALSE);
    }
    // Also runs update handlers for any child controls of the bar.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // A resize changes only the stretch shares; the texts are unchanged.
    UpdateAllPanes(TRUE, FALSE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    int index = CommandToIndex(ID_SEPARATOR);
    // FALSE when no ID_SEPARATOR pane exists, so the text is dropped.
    return index >= 0 && SetPaneText(index, reinterpret_cast<LPCSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // wParam is the buffer size in chars including the NUL, so 0 leaves no room even for the
    // terminator.
    if (!lParam || wParam == 0)
        return 0;
    CString text = GetPaneText(CommandToIndex(ID_SEPARATOR));
    // Example: pane text "Ready" with wParam 4 copies "Rea", terminates it, and returns 3.
    std::size_t n = std::min<std::size_t>(std::size_t(text.GetLength()), wParam - 1);
    std::memcpy(reinterpret_cast<char*>(lParam), static_cast<LPCSTR>(text), n);
    reinterpret_cast<char*>(lParam)[n] = 0;
    return LRESULT(n);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    // 0 when there is no separator pane, since GetPaneText(-1) is empty.
    return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}
