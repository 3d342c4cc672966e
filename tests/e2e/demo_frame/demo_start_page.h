#pragma once

// The demo's start page. Its bar: "Seite 2", "Zurück", "Einstellungen" (the settings sheet),
// "Import" (the progress dialog over a counting worker), "Ansicht" with a drop-down menu, a
// separator and "Info" in the right group. In the classic look the left bar shows its groups.

#include "framework/ui/main_child_dlg.h"

class CDemoStartPage : public CMainChildDlg {
public:
    CDemoStartPage();

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnSecondPage();
    afx_msg void OnSettings();
    afx_msg void OnImport();
    afx_msg void OnView();
    afx_msg void OnViewEntry(UINT nId);
    DECLARE_MESSAGE_MAP()
};
