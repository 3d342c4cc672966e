#pragma once

// The demo's second page: "Zurück" and "Raster", a command that shows its state as a check.

#include "framework/ui/main_child_dlg.h"

class CDemoSecondPage : public CMainChildDlg {
public:
    CDemoSecondPage();

protected:
    afx_msg void OnGrid();
    afx_msg void OnUpdateGrid(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    /// Whether the grid is on; it starts on, so the item shows checked.
    BOOL m_bGrid = TRUE;
};
