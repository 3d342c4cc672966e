#pragma once

// The main window's options page: a list of option entries, each of which starts one command:
// the settings sheet, the contact source, backup and restore, the UI language and the document
// archive. Each dialog stores its values when it is closed with OK.

#include "platform/mfc/mfc.h"

#include "app/pages/main_child_dlg2.h"
#include "framework/controls/option_ctrl.h"

class COptionDlg : public CMainChildDlg2 {
public:
    COptionDlg();
    ~COptionDlg() override;

    COptionCtrl m_Options;

protected:
    BOOL OnInitDialog() override;

    /// The settings sheet: defaults of new documents, margins and the text of PDF mails.
    afx_msg void OnSettings();
    afx_msg void OnContacts();
    afx_msg void OnBackup();
    afx_msg void OnRestore();
    afx_msg void OnLanguage();
    afx_msg void OnKistrelOptions();
    DECLARE_MESSAGE_MAP()
};
