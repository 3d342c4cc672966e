/*
 * The find dialog reads and writes the process-wide TextSearchValues directly through DDX, so what
 * the user types outlives the dialog and the next dialog of the run starts from it. After the
 * controls are loaded, UpdateControls sets OK's caption and the enabled states, and each edit of
 * the search text or click on the switch writes the controls back and refreshes them. The runner
 * builds one dialog per call and passes on whether it ended through "Alle ersetzen".
 */
#include "app/documents/text_suchen_dlg.h"

#include "framework/base/ui_language.h"
#include "framework/controls/new_check_box.h"

BEGIN_MESSAGE_MAP(CTextSuchenDlg, CNewDialog)
    ON_EN_CHANGE(IDC_SEARCH_TEXT, &CTextSuchenDlg::OnChangeSearchText)
    ON_BN_CLICKED(IDC_SEARCH_REPLACE, &CTextSuchenDlg::OnClickReplace)
    ON_BN_CLICKED(IDC_SEARCH_REPLACE_ALL, &CTextSuchenDlg::OnReplaceAll)
END_MESSAGE_MAP()

CTextSuchenDlg::CTextSuchenDlg(CWnd* pParent) : CNewDialog(IDD, pParent) {}

BOOL CTextSuchenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // Set only after the base OnInitDialog has loaded the controls, so the change notification
    // that loading raises is ignored by OnChangeSearchText.
    m_bLoaded = TRUE;
    UpdateControls();
    return TRUE;
}

void CTextSuchenDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    TextSearchValues& values = GetTextSearchValues();
    DDX_Text(pDX, IDC_SEARCH_TEXT, values.m_strSearch);
    DDX_NewCheck(pDX, IDC_SEARCH_REPLACE, values.m_bReplace);
    DDX_Text(pDX, IDC_SEARCH_REPLACEMENT, values.m_strReplacement);
}

void CTextSuchenDlg::UpdateControls()
{
    const TextSearchValues& values = GetTextSearchValues();
    SetDlgItemText(IDOK, ResourceString(!values.m_bReplace || m_first ? IDS_SEARCH_FIND : IDS_SEARCH_REPLACE));
    // An empty text would be "found" everywhere.
    const BOOL bCanSearch = !values.m_strSearch.IsEmpty();
    if (CWnd* pOk = GetDlgItem(IDOK); pOk != nullptr)
        pOk->EnableWindow(bCanSearch);
    if (CWnd* pAll = GetDlgItem(IDC_SEARCH_REPLACE_ALL); pAll != nullptr) {
        pAll->EnableWindow(bCanSearch);
        pAll->ShowWindow(values.m_bReplace ? SW_SHOW : SW_HIDE);
    }
    if (CWnd* pReplacement = GetDlgItem(IDC_SEARCH_REPLACEMENT); pReplacement != nullptr)
        pReplacement->EnableWindow(values.m_bReplace);
}

void CTextSuchenDlg::OnChangeSearchText()
{
    // Loading the search text reports a change before the switch is loaded; reading the controls
    // then would lose the switch.
    if (m_bLoaded && UpdateData(TRUE))
        UpdateControls();
}

void CTextSuchenDlg::OnClickReplace()
{
    if (UpdateData(TRUE))
        UpdateControls();
}

void CTextSuchenDlg::OnReplaceAll()
{
    if (!UpdateData(TRUE))
        return;
    // Set before EndDialog, so the runner, which reads it after DoModal returns, can tell this
    // IDOK from the OK button's.
    m_replaceAll = TRUE;
    EndDialog(IDOK);
}

INT_PTR CTextSuchenDlgRunner::Run(BOOL bFirst, BOOL* pReplaceAll)
{
    CTextSuchenDlg dlg(m_pParent);
    dlg.m_first = bFirst;
    const INT_PTR nResult = dlg.DoModal();
    *pReplaceAll = dlg.m_replaceAll;
    return nResult;
}
