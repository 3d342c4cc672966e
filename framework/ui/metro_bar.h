#pragma once

// The Metro caption bar: the dialog bar under the main window's caption that shows the current
// page's commands (control IDC_METRO_BAR_ITEMS) and, at its right edge, a bar of window buttons
// (IDC_METRO_BAR_WINDOW_BUTTONS) that stays hidden unless m_bWindowButtons is set before the bar
// is created. The bar sizes itself when it is created: the parent's client width and the item
// bar's preferred height.

#include "framework/ui/metro_bar_ctrl.h"
#include "platform/mfc/mfc.h"

class CMetroBar : public CDialogBar {
    DECLARE_DYNAMIC(CMetroBar)

public:
    CMetroBar() = default;

    /// Both item bars follow the target's update route.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CMetroBarCtrl m_wndItems;
    CMetroBarCtrl m_wndWindowButtons;
    /// The window-button bar's measured size.
    int m_nButtonsWidth = 0;
    int m_nButtonsHeight = 0;
    BOOL m_bWindowButtons = FALSE;
    /// Distance of the item bar from the top edge: 1 when a line is drawn there.
    int m_nTopMargin = 0;

protected:
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// The width the item bar leaves for the window buttons.
    int WindowButtonsRoom() const;
};
