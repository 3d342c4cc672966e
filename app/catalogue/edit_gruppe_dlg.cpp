/*
 * Runs the rubric dialog and implements CGruppen::EditEntry on top of it. The symbol appears as a
 * cell of the large icon strip in an image button. The picture, the remove button and OK are
 * worked out again whenever the symbol or the typed name changes. EditEntry copies a slot into the
 * dialog and copies both values back only on IDOK.
 */
#include "app/catalogue/edit_gruppe_dlg.h"

#include "app/catalogue/gruppen.h"

#include "framework/controls/imagelist_button.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/uni_symbol_waehlen_dlg.h"

namespace {

/// The large icon strip's cell size, as the symbol picker shows it.
constexpr int kSymbolSize = 32;

// Reads the control's text and trims it; a missing control gives an empty string, which keeps OK
// disabled.
CString TrimmedText(const CWnd* pWnd)
{
    CString strText;
    if (pWnd != nullptr)
        pWnd->GetWindowText(strText);
    return strText.Trim();
}

} // namespace

BEGIN_MESSAGE_MAP(CEditGruppeDlg, CNewDialog)
    ON_BN_CLICKED(IDC_RUBRIC_CHOOSE_SYMBOL, &CEditGruppeDlg::OnChooseSymbol)
    ON_BN_CLICKED(IDC_RUBRIC_REMOVE_SYMBOL, &CEditGruppeDlg::OnRemoveSymbol)
    ON_EN_CHANGE(IDC_RUBRIC_NAME, &CEditGruppeDlg::OnChangeName)
END_MESSAGE_MAP()

CEditGruppeDlg::CEditGruppeDlg(CWnd* pParent) : CNewDialog(IDD, pParent) {}

BOOL CEditGruppeDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The conversion points an image button at the command images; the symbol is a cell of the
    // strip the symbol picker offers.
    if (CImagelistButton* pPicture = Picture()) {
        // Cleared so that the button shows only its image.
        pPicture->SetWindowText("");
        pPicture->m_nImageStrip = GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE);
        pPicture->m_bHandCursor = FALSE;
        pPicture->SetImageSize(kSymbolSize);
    }
    // Runs after the setup above, so the preset symbol and name decide how the controls start.
    UpdateControls();
    return TRUE;
}

void CEditGruppeDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RUBRIC_NAME, m_name);
}

CImagelistButton* CEditGruppeDlg::Picture()
{
    return dynamic_cast<CImagelistButton*>(GetDlgItem(IDC_RUBRIC_SYMBOL));
}

void CEditGruppeDlg::UpdateControls()
{
    if (CImagelistButton* pPicture = Picture())
        pPicture->SetImageIndex(m_symbol);
    if (CWnd* pRemove = GetDlgItem(IDC_RUBRIC_REMOVE_SYMBOL))
        pRemove->EnableWindow(m_symbol >= 0);
    // Reads the control's live text rather than m_name, because DDX fills m_name only on OK.
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(!TrimmedText(GetDlgItem(IDC_RUBRIC_NAME)).IsEmpty());
}

void CEditGruppeDlg::OnChooseSymbol()
{
    // The controls are updated only when ChooseSymbol reports a choice.
    if (ChooseSymbol(m_symbol, this))
        UpdateControls();
}

void CEditGruppeDlg::OnRemoveSymbol()
{
    m_symbol = -1;
    UpdateControls();
}

void CEditGruppeDlg::OnChangeName() { UpdateControls(); }

void CEditGruppeDlg::OnOK()
{
    // A failed data exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    m_name.Trim();
    // A name made only of spaces keeps the dialog open, so EditEntry never receives an empty name.
    if (m_name.IsEmpty())
        return;
    EndDialog(IDOK);
}

BOOL CGruppen::EditEntry(int nIndex, CWnd* pParent)
{
    if (!IsRubricSlot(nIndex))
        return FALSE;
    CEditGruppeDlg dlg(pParent);
    dlg.m_name = m_names[nIndex];
    dlg.m_symbol = m_symbols[nIndex];
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // Only memory changes here; saving the file is up to the caller.
    m_names[nIndex] = dlg.m_name;
    m_symbols[nIndex] = dlg.m_symbol;
    return TRUE;
}
