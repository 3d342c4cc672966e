#pragma once

// The position of one tab stop, in whole millimetres: the caller presets m_position (0 for a new
// tab) and reads it after OK. OK only ends the dialog for a position the ruler can show.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CTabEditDlg : public CNewDialog {
public:
    explicit CTabEditDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_TAB_EDIT };

    static constexpr int kMinPosition = 2;
    static constexpr int kMaxPosition = 208;

    int m_position = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnKillFocusPosition();
    DECLARE_MESSAGE_MAP()
};
