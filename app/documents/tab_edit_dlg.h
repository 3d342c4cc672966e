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

/// For the millimetre edits' EN_KILLFOCUS: re-reads the dialog and, when that succeeds, shows the
/// values again with their unit; the focus stays where the user moved it.
void RefreshUnitEdits(CDialog* pDlg);
/// The translated unit of the millimetre edits.
CString MillimetreUnit();
