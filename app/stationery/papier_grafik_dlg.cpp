/*
 * Dialog for one stationery picture. The file, place, scale and page rule are exchanged straight
 * into the inherited item, and each field change, browse or scale step redraws the preview through
 * the base class. OnInitDialog fills the page list before ShowItem, because ShowItem's first
 * exchange selects the combo index from the item's page.
 */
#include "app/stationery/papier_grafik_dlg.h"

#include <algorithm>

#include "app/stationery/papier_editor_parts.h"
#include "framework/base/dialog_data_exchange.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/ui_language.h"

IMPLEMENT_DYNAMIC(CPapierGrafikDlg, CPapierItemDlg)

BEGIN_MESSAGE_MAP(CPapierGrafikDlg, CPapierItemDlg)
    ON_BN_CLICKED(IDC_PAPIER_BROWSE, &CPapierGrafikDlg::OnBrowse)
    ON_BN_CLICKED(IDC_PAPIER_SMALLER, &CPapierGrafikDlg::OnSmaller)
    ON_BN_CLICKED(IDC_PAPIER_LARGER, &CPapierGrafikDlg::OnLarger)
    ON_EN_KILLFOCUS(IDC_PAPIER_FILE, &CPapierGrafikDlg::OnFieldChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_X, &CPapierGrafikDlg::OnFieldChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_Y, &CPapierGrafikDlg::OnFieldChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_SCALE, &CPapierGrafikDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(IDC_PAPIER_PAGES, &CPapierGrafikDlg::OnFieldChanged)
END_MESSAGE_MAP()

CPapierGrafikDlg::CPapierGrafikDlg(CWnd* pParent) : CPapierItemDlg(IDD, PAPIER_ITEM_PICTURE, pParent) {}

CPapierGrafikDlg::~CPapierGrafikDlg() = default;

BOOL CPapierGrafikDlg::OnInitDialog()
{
    CPapierItemDlg::OnInitDialog();
    FillPapierPageRules(this);
    ShowItem();
    return TRUE;
}

void CPapierGrafikDlg::DoDataExchange(CDataExchange* pDX)
{
    CPapierItemDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PAPIER_FILE, m_item.text);
    ExchangePlace(pDX);
    DDX_NumberUnit(pDX, IDC_PAPIER_SCALE, m_item.size, "%");
    DDX_CBIndex(pDX, IDC_PAPIER_PAGES, m_item.page);
    // A typed scale outside 1..1000 is held at the nearer bound, so 0 becomes 1 and 5000 becomes
    // 1000.
    if (pDX->m_bSaveAndValidate)
        m_item.size = std::clamp(m_item.size, PapierMinScale, PapierMaxScale);
}

void CPapierGrafikDlg::OnSmaller()
{
    // Steps stop at 10 %. At or below it Smaller does nothing, and from 15 the step goes to 10,
    // not 5.
    if (!UpdateData(TRUE) || m_item.size <= kSmallestStepScale)
        return;
    m_item.size = std::max(m_item.size - kScaleStep, kSmallestStepScale);
    // The stepped scale is written back to the field before drawing, so the field and the preview
    // agree.
    UpdateData(FALSE);
    UpdatePreview();
}

void CPapierGrafikDlg::OnLarger()
{
    // At 1000 Larger does nothing, and 995 steps to 1000, not 1005.
    if (!UpdateData(TRUE) || m_item.size >= PapierMaxScale)
        return;
    m_item.size = std::min(m_item.size + kScaleStep, PapierMaxScale);
    UpdateData(FALSE);
    UpdatePreview();
}

void CPapierGrafikDlg::OnBrowse()
{
    // The fields are read first so that the UpdateData(FALSE) after the choice does not discard
    // edits typed since the last exchange.
    UpdateData(TRUE);
    CString strFiles;
    LoadTranslatedString(strFiles, IDS_JPEG_FILES);
    CString strFilter;
    strFilter.Format("%s (*.jpg)|*.jpg||", strFiles.GetString());
    CString strPath;
    CString strName;
    if (!SelectOpenFile(strFilter, "", strPath, strName))
        return;
    // The path replaces the text only when a file was chosen; on Cancel the item keeps its old
    // file.
    m_item.text = strPath;
    UpdateData(FALSE);
    UpdatePreview();
}
