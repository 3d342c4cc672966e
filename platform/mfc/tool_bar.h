#pragma once

// CToolBar and CReBar as control bars: their share of the frame's layout and their place in the
// command update. The controls they wrap bring their buttons and bands.

#include "platform/mfc/control_bar.h"

/// A tool bar as a control bar: a thickness of its button height plus borders.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    /// Button and image sizes; the bar's thickness follows the button height.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeButton { 23, 22 };
    CSize m_sizeImage { 16, 15 };
    int m_cyHeight = 0; ///< a fixed thickness from SetHeight; 0 follows the button height
};

/// A rebar as a control bar: its thickness is the height its window has.
class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar();
    ~CReBar() override;

    /// Updates the commands of the bars in its bands.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
};
