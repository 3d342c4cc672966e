#pragma once

// The framework's option page: a heading and an option list, with the frame's back command in
// its bar and the language command in its menu. Programs that keep the frame's default page
// factory get it as page 100.

#include "framework/ui/main_child_dlg.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Built on the heap by the page factory; fills its option list in a derived class.
class CUniOptionDlg : public CMainChildDlg {
public:
    CUniOptionDlg();
    enum { IDD = IDD_OPTION_PAGE };

    /// The page's option list: the last "<optionctrl>" item of the template.
    UINT m_nOptionCtrlId = IDC_OPTION_LIST;

protected:
    BOOL OnInitDialog() override;
    /// Runs the language dialog when the program has a language file, and has the main window
    /// show the page again in a newly chosen language.
    afx_msg void OnChooseLanguage();
    DECLARE_MESSAGE_MAP()
};
