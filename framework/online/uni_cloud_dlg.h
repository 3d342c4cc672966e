#pragma once

// The cloud drive's account dialog: the switch that puts the records online, the user name and
// password, a test of the account against the drive, and two links to the drive's web page. The
// caller sets the three fields, runs it modally and reads them back after IDOK. OK closes only
// over an account that passed its test, or with the drive switched off; every failure is said in
// a box and keeps the dialog open.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// A user name and password typed or pasted as one text "user:password" into the user field: the
/// text behind the first ":" becomes the password and the text before it the user; TRUE when it
/// split. A ":" at the very start is left alone, so a name cannot become empty this way.
BOOL SplitPastedAccount(CString& strUser, CString& strPassword);

/// When the user or the password holds a blank, both lose the blanks at their ends; TRUE when
/// that was done. A blank inside either stays.
BOOL TrimAccount(CString& strUser, CString& strPassword);

/// Tests the account as the dialog's OK and "Prüfen" do, saying every failure in a box: with the
/// drive switched off TRUE at once; a missing user or password FALSE, with *pnMissingId the edit
/// that lacks it; otherwise a login of a temporary drive client, which opens no live channel.
BOOL TestCloudAccount(const CString& strUser, const CString& strPassword, BOOL bEnabled, UINT* pnMissingId);

class CUniCloudDlg : public CNewDialog {
    DECLARE_DYNAMIC(CUniCloudDlg)

public:
    explicit CUniCloudDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_CLOUD_ACCOUNT };

    CString m_strUser;
    CString m_strPassword;
    /// The drive is used; the account's edits and its test are offered only while it is set.
    int m_bEnabled = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnEnable();
    afx_msg void OnUserChange();
    afx_msg void OnTest();
    afx_msg void OnWebPage();
    DECLARE_MESSAGE_MAP()

private:
    void EnableAccount();
    /// The fields trimmed and tested; a missing entry gets the focus.
    BOOL TestAccount();
};
