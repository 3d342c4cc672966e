#pragma once

// The demo main frame: a CNewFrame that makes the demo's two pages, labels the demo's own bar
// items from its resource module, opens the about dialog and reports what happens through
// DemoLog. It stands in for the application's main frame on the desktop and in headless renders.
//
// The demo's resource module ("demo_frame") is the current resource handle while the frame lives;
// the frame's bars, the progress dialog and the about dialog come from the program module, which
// ProgramResources (program_resources.h) makes current for a scope.

#include <string>

#include "framework/ui/new_frame.h"
#include "platform/mfc/mfc.h"

class CDemoFrame : public CNewFrame {
public:
    /// bLeftBar: the classic look's left bar with the start page's groups.
    explicit CDemoFrame(BOOL bLeftBar);

    /// Creates the hidden window from the demo's frame resources and shows the start page, which
    /// starts no history.
    BOOL Open();

    CMainChildDlg* CreatePage(int nPageId) override;
    /// The base's page change, then the demo labels on the new page's bar items.
    BOOL ShowPage(int nPageId, BOOL bNoHistory = FALSE) override;
    /// The base layout, then the screen rectangle of every bar item.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    /// Reports bar items whose enabled or checked state changed since the last call.
    void ReportItemStates();
    /// The bar item's screen rectangle by command; empty when it is not on the bar.
    CRect ItemScreenRect(UINT nCommand) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnAbout();
    DECLARE_MESSAGE_MAP()

private:
    /// Gives the demo's own items of the current page their labels from the demo module.
    void LabelDemoItems();
    /// What ReportItemStates last reported, one "command enabled checked" word per item.
    std::string m_strStates;
};
