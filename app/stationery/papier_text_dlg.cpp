/*
 * Dialog for a classic text item of the stationery. At set-up it fills the alignment, pages, face
 * and size lists and then shows the item; DoDataExchange moves the text, place, size, alignment,
 * pages and face between the controls and m_item, and each edit losing focus or list selection
 * change goes to OnFieldChanged.
 */
#include "app/stationery/papier_text_dlg.h"

#include "app/stationery/font_family_names.h"
#include "app/stationery/papier_editor_parts.h"
#include "framework/base/dialog_data_exchange.h"
#include "framework/base/ui_language.h"

namespace {

/// The sizes the size list offers, in points.
constexpr int kTextSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 30, 36};

void AddComboText(CWnd* pDialog, int nIDC, const CString& strText)
{
    pDialog->SendDlgItemMessage(nIDC, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strText.GetString()));
}

} // namespace

IMPLEMENT_DYNAMIC(CPapierTextDlg, CPapierItemDlg)

BEGIN_MESSAGE_MAP(CPapierTextDlg, CPapierItemDlg)
    ON_EN_KILLFOCUS(IDC_PAPIER_TEXT, &CPapierTextDlg::OnFieldChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_X, &CPapierTextDlg::OnFieldChanged)
    ON_EN_KILLFOCUS(IDC_PAPIER_Y, &CPapierTextDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(IDC_PAPIER_SIZE_LIST, &CPapierTextDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(IDC_PAPIER_ALIGN, &CPapierTextDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(IDC_PAPIER_PAGES, &CPapierTextDlg::OnFieldChanged)
    ON_CBN_SELCHANGE(IDC_PAPIER_FONT, &CPapierTextDlg::OnFieldChanged)
END_MESSAGE_MAP()

CPapierTextDlg::CPapierTextDlg(CWnd* pParent) : CPapierItemDlg(IDD, PAPIER_ITEM_TEXT, pParent)
{
    // A new text starts at 10 points with no face chosen.
    m_item.size = 10;
    m_item.font.Empty();
}

CPapierTextDlg::~CPapierTextDlg() = default;

BOOL CPapierTextDlg::OnInitDialog()
{
    CPapierItemDlg::OnInitDialog();
    // The order added gives the indices DDX_CBIndex stores in m_item.align: 0 left, 1 centred, 2
    // right.
    for (UINT nID : {IDS_ALIGN_LEFT, IDS_ALIGN_CENTER, IDS_ALIGN_RIGHT}) {
        CString strAlign;
        LoadTranslatedString(strAlign, nID);
        AddComboText(this, IDC_PAPIER_ALIGN, strAlign);
    }
    FillPapierPageRules(this);
    CStringArray fonts;
    GetFontFamilyNames(&fonts);
    for (INT_PTR i = 0; i < fonts.GetSize(); ++i)
        AddComboText(this, IDC_PAPIER_FONT, fonts[i]);
    for (int nSize : kTextSizes) {
        CString strSize;
        strSize.Format("%d", nSize);
        AddComboText(this, IDC_PAPIER_SIZE_LIST, strSize);
    }
    // Comes after all four lists are filled, so the item's values have entries to select.
    ShowItem();
    return TRUE;
}

void CPapierTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CPapierItemDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PAPIER_TEXT, m_item.text);
    ExchangePlace(pDX);
    DDX_ComboNumber(pDX, m_item.size);
    DDX_CBIndex(pDX, IDC_PAPIER_ALIGN, m_item.align);
    DDX_CBIndex(pDX, IDC_PAPIER_PAGES, m_item.page);
    // An exact match keeps a stored face from selecting a longer face name that merely begins with
    // it.
    DDX_CBStringExact(pDX, IDC_PAPIER_FONT, m_item.font);
}
