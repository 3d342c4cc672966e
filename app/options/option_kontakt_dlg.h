#pragma once

// The contact-source dialog: which sibling program the contacts come from, each program's folder
// when it is given by hand, and whether the last contact is made current at start. OK stores the
// choice; a new source starts the contacts afresh and the main window shows the empty contact.

#include "platform/mfc/mfc.h"

#include "app/options/contact_source_choice.h"
#include "framework/ui/new_dialog.h"
#include "resources/resource.h"

class COptionKontaktDlg : public CNewDialog {
public:
    explicit COptionKontaktDlg(CWnd* pParent);
    enum { IDD = IDD_OPTION_KONTAKT };

    ContactSourceChoice m_choice;

protected:
    BOOL OnInitDialog() override;
    /// The switch and folder always belong to the source shown, m_nShown.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    /// Keeps what the controls show for the source chosen so far, then shows the new one; a
    /// source that is not installed can be chosen after a notice.
    afx_msg void OnSourceChanged();
    afx_msg void OnManualSwitch();
    /// The source's program chosen in a file box; its folder becomes the source's own.
    afx_msg void OnChooseFolder();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnables();

    int m_nShown = 0;
};
