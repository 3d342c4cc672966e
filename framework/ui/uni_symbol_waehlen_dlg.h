#pragma once

// The symbol dialog: the symbols (32-px cells) of an image strip as a list of large icons, one of
// which the user picks; optionally with a link for "no symbol".

#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// The caller sets the selected symbol (and the no-symbol switch), runs the dialog and reads the
/// selected symbol on IDOK: a cell index, or -1 for no symbol.
class CUniSymbolWaehlenDlg : public CNewDialog {
public:
    explicit CUniSymbolWaehlenDlg(CWnd* pParent);
    enum { IDD = IDD_CHOOSE_SYMBOL };

    CNewListCtrl2 m_SymbolList;
    /// The strip whose cells are the symbols; the theme's large icon strip by default.
    UINT m_nImageStrip;
    /// -1 for none.
    int m_nSelected = -1;
    /// The strip's width / 32; 1 when the strip cannot be read.
    int m_nSymbolCount = 0;
    /// Offers the link that chooses no symbol.
    BOOL m_bNoSymbol = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNoSymbol();
    DECLARE_MESSAGE_MAP()
};

/// Lets the user choose a symbol of the theme's large icon strip, starting at nSymbol; on OK
/// stores the choice in nSymbol (-1 for none) and returns TRUE, on Cancel leaves it and returns
/// FALSE.
BOOL ChooseSymbol(int& nSymbol, CWnd* pParent);
