#pragma once

// The notice that no sibling program with contact data was found on this computer, with a link
// to the program's home page and a box that stops the notice from appearing again. Asked for
// while contacts are listed, it counts them instead.

#include <optional>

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
    /// Set by a caller that lists contacts: the notice then says how many are listed and where
    /// they come from, instead of that no contact data were found.
    std::optional<int> m_listed;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    afx_msg void OnLink();
    DECLARE_MESSAGE_MAP()
};
