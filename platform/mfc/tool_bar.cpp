#include "platform/mfc/tool_bar.h"

#include "platform/mfc/frame_wnd.h"

// ---- CToolBar -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::CToolBar()
{
    // A tool bar keeps a little air above and below its buttons.
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() = default;

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
}

void CToolBar::SetHeight(int cyHeight) { m_cyHeight = cyHeight; }

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Across its edge a tool bar is one button (or the fixed height) plus its inner borders and
    // the border strips of its bar style.
    CRect window;
    CRect client;
    if (m_hWnd) {
        GetWindowRect(&window);
        GetClientRect(&client);
    }
    int thickness = m_cyHeight;
    if (thickness <= 0) {
        thickness = bHorz ? m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder + window.Height() - client.Height()
                          : m_sizeButton.cx + m_cxLeftBorder + m_cxRightBorder + window.Width() - client.Width();
    }
    if (bStretch)
        return bHorz ? CSize(32767, thickness) : CSize(thickness, 32767);
    return bHorz ? CSize(window.Width(), thickness) : CSize(thickness, window.Height());
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Controls placed on the bar follow their commands like a dialog's.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- CReBar ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

CReBar::CReBar() = default;

CReBar::~CReBar() = default;

void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // The bars in the bands update themselves; other band windows follow like dialog controls.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
