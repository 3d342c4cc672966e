#pragma once

// The rubric dialog: a rubric's name and symbol. The caller presets both and reads them after OK;
// OK is enabled only for a name that is not blank, and the name comes back trimmed, since a blank
// name would be read back from the file as a free slot.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CImagelistButton;

class CEditGruppeDlg : public CNewDialog {
public:
    explicit CEditGruppeDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_EDIT_RUBRIC };

    /// A cell of the large icon strip; -1 none.
    int m_symbol = -1;
    CString m_name;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnChooseSymbol();
    afx_msg void OnRemoveSymbol();
    afx_msg void OnChangeName();
    DECLARE_MESSAGE_MAP()

private:
    /// The picture, "Entfernen" and OK as the symbol and the typed name say.
    void UpdateControls();
    CImagelistButton* Picture();
};
