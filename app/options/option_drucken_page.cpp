/*
 * Shows and edits the new-document defaults in a ProgramOptions owned by the sheet's caller.
 * OnInitDialog fills the font, size and stationery lists before the base OnInitDialog exchanges
 * data, so the stored values have entries to match. The empty and template switches are two
 * checkboxes bound to the one field m_nVorlage. A click on either rewrites the field and refreshes
 * the template title and its controls.
 */
#include "app/options/option_drucken_page.h"

#include "app/catalogue/open_dlg.h"
#include "app/stationery/fill_stationery_combo.h"
#include "app/stationery/font_family_names.h"
#include "framework/base/dialog_data_exchange.h"
#include "framework/controls/new_check_box.h"

namespace {

/// The sizes the size list offers, in points.
constexpr int g_aFontSizes[] = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 36, 48};

} // namespace

BEGIN_MESSAGE_MAP(COptionDruckenPage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_OPTION_EMPTY, &COptionDruckenPage::OnEmptyDocument)
    ON_BN_CLICKED(IDC_OPTION_TEMPLATE, &COptionDruckenPage::OnTemplateDocument)
    ON_BN_CLICKED(IDC_OPTION_TEMPLATE_CHOOSE, &COptionDruckenPage::OnChooseTemplate)
END_MESSAGE_MAP()

COptionDruckenPage::COptionDruckenPage(ProgramOptions& options) : CBgPropertyPage(IDD), m_options(options) {}

BOOL COptionDruckenPage::OnInitDialog()
{
    if (CWnd* pFonts = GetDlgItem(IDC_OPTION_FONT)) {
        CStringArray names;
        GetFontFamilyNames(&names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            pFonts->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].GetString()));
    }
    if (CWnd* pSizes = GetDlgItem(IDC_FONT_SIZE_COMBO)) {
        for (int nSize : g_aFontSizes) {
            CString strSize;
            strSize.Format("%d", nSize);
            pSizes->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strSize.GetString()));
        }
    }
    FillStationeryCombo(GetDlgItem(IDC_OPTION_PAPER), TRUE);
    CBgPropertyPage::OnInitDialog();
    UpdateTemplateControls();
    return TRUE;
}

void COptionDruckenPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_OPTION_FONT, m_options.m_strFont);
    DDX_ComboNumber(pDX, m_options.m_nFontSize);
    // Entry 0 stands for no stationery, entry n for slot n - 1.
    int nPaperEntry = m_options.m_nPaper + 1;
    DDX_CBIndex(pDX, IDC_OPTION_PAPER, nPaperEntry);
    // With no entry selected, DDX_CBIndex gives CB_ERR (-1), and m_nPaper keeps its value instead
    // of becoming -2.
    if (pDX->m_bSaveAndValidate && nPaperEntry != CB_ERR)
        m_options.m_nPaper = nPaperEntry - 1;
    // The two switches are one choice: only the template switch is kept.
    int nEmpty = m_options.m_nVorlage == 0 ? 1 : 0;
    DDX_NewCheck(pDX, IDC_OPTION_EMPTY, nEmpty);
    int nVorlage = m_options.m_nVorlage;
    // On save, nEmpty and nVorlage are read into locals and dropped, so m_nVorlage changes only
    // through SetTemplateSwitch.
    DDX_NewCheck(pDX, IDC_OPTION_TEMPLATE, nVorlage);
}

void COptionDruckenPage::SetTemplateSwitch(int nVorlage)
{
    // Reading first keeps the typed font, size and paper, which the UpdateData(FALSE) below would
    // otherwise overwrite when it redraws both switches from m_nVorlage.
    UpdateData(TRUE);
    m_options.m_nVorlage = nVorlage;
    UpdateData(FALSE);
    UpdateTemplateControls();
}

void COptionDruckenPage::OnEmptyDocument()
{
    SetTemplateSwitch(0);
}

void COptionDruckenPage::OnTemplateDocument()
{
    SetTemplateSwitch(1);
}

void COptionDruckenPage::OnChooseTemplate()
{
    COpenDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The chosen id is kept whichever switch is set; a cancelled open dialog leaves the previous
    // id.
    m_options.m_dwVorlageId = dlg.m_chosenId;
    UpdateTemplateControls();
}

void COptionDruckenPage::UpdateTemplateControls()
{
    // The title is refreshed even while its controls are disabled, so it always names the stored
    // template.
    SetDlgItemText(IDC_OPTION_TEMPLATE_TITLE, TemplateTitle(m_options.m_dwVorlageId));
    const BOOL bTemplate = m_options.m_nVorlage != 0;
    for (int nID : {IDC_OPTION_TEMPLATE_TITLE, IDC_OPTION_TEMPLATE_CHOOSE}) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bTemplate);
    }
}
