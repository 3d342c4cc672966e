#pragma once

// The notice that no sibling program with contact data was found on this computer, with a link
// to the program's home page and a box that stops the notice from appearing again.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Run modally; m_bDontShowAgain tells whether the box was ticked when it closed.
class CNotinstalledDlg : public CNewDialog {
    DECLARE_DYNAMIC(CNotinstalledDlg)

public:
    explicit CNotinstalledDlg(CWnd* pParent);
    enum { IDD = IDD_NO_CONTACT_SOURCE };

    BOOL m_bDontShowAgain = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    afx_msg void OnLink();
    DECLARE_MESSAGE_MAP()
};
