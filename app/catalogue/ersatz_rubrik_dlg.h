#pragma once

// The choice of the rubric that takes the letters of a rubric being deleted: every other rubric
// of the catalogue in slot order, "Keine Rubrik" first. The rubric being deleted cannot be chosen.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class CErsatzRubrikDlg : public CNewDialog {
public:
    explicit CErsatzRubrikDlg(CWnd* pParent = nullptr);
    enum { IDD = IDD_ERSATZ_RUBRIK };

    /// The slot being deleted; the caller sets it.
    int m_rubric = -1;
    /// After OK: the chosen slot, -1 for "Keine Rubrik" or no choice.
    int m_replacement = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
