#pragma once

// The options of the document archive Kistrel: its folder given by hand (the user's own, in the
// application profile), the next number and the author that every hand-off passes on.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Reads the settings when made; OK stores them and makes the hand-off look for Kistrel's folder
/// again, Cancel stores nothing.
class COptionKistrelDlg : public CNewDialog {
    DECLARE_DYNAMIC(COptionKistrelDlg)

public:
    explicit COptionKistrelDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_OPTION_KISTREL };

    /// Whether the folder below is used instead of the one Kistrel's set-up registered.
    int m_bManual = FALSE;
    CString m_strFolder;
    int m_nNextNumber = 1;
    CString m_strAuthor;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnManual();
    afx_msg void OnBrowse();
    afx_msg void OnInfo();
    DECLARE_MESSAGE_MAP()

private:
    /// The folder and its "Auswahl..." are offered only while the switch is set.
    void EnableFolder();
};
