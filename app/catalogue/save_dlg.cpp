#include "app/catalogue/save_dlg.h"

#include "app/catalogue/gruppen.h"
#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/documents/reserve_body_file_name.h"
#include "framework/base/ui_language.h"
#include "framework/controls/drop_down_data_exchange.h"
#include "framework/controls/new_bitmap_x.h"

IMPLEMENT_DYNAMIC(CSaveDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CSaveDlg, CNewDialog)
    ON_EN_CHANGE(IDC_SAVE_TITLE, &CSaveDlg::OnTitleChanged)
    ON_CBN_SELCHANGE(IDC_SAVE_RUBRIC, &CSaveDlg::OnRubricChanged)
END_MESSAGE_MAP()

CSaveDlg::CSaveDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

CComboBox* CSaveDlg::RubricCombo()
{
    // The conversion made the owner-drawn combo a CBitmapCombo; any other object is a stand-in.
    return dynamic_cast<CComboBox*>(GetDlgItem(IDC_SAVE_RUBRIC));
}

BOOL CSaveDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    UINT nPicture = IDB_SAVE_DOCUMENT;
    if (m_editMode) {
        SetWindowText(ResourceString(IDS_EDIT_DOCUMENT_CAPTION));
        SetDlgItemText(IDC_SAVE_HEADER, ResourceString(IDS_EDIT_DOCUMENT_HEADER));
        nPicture = IDB_EDIT_DOCUMENT;
    }
    if (CWnd* pPicture = GetDlgItem(IDC_SAVE_PICTURE); pPicture != nullptr
        && m_picture.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nPicture)))) {
        // The key colour takes the dialog's colour, the picture standing on the dialog itself.
        m_picture.ReplaceColor(BITMAP_KEY_COLOR, m_BodyColor);
        const auto hOld = reinterpret_cast<HBITMAP>(pPicture->SendMessage(
            STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_picture))));
        // The template's picture is handed back, and is ours to delete from then on.
        if (hOld != nullptr)
            ::DeleteObject(hOld);
    }
    if (m_multiMode) {
        m_title.Empty();
        for (const int nId : {IDC_SAVE_TITLE_LABEL, IDC_SAVE_TITLE}) {
            if (CWnd* pItem = GetDlgItem(nId))
                pItem->EnableWindow(FALSE);
        }
    }
    FillRubrics();
    UpdateData(FALSE);
    m_bControlsSet = TRUE;
    UpdateOkButton();
    return TRUE;
}

void CSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SAVE_TITLE, m_title);
    ExchangeRubric(pDX);
}

void CSaveDlg::ExchangeRubric(CDataExchange* pDX)
{
    CComboBox* pCombo = RubricCombo();
    if (pCombo == nullptr)
        return;
    // A preset outside the slots would select an extra item (200 is "Neue Rubrik erstellen..."),
    // and no selection would read as slot 0: a letter of no rubric would be filed unasked.
    if (!pDX->m_bSaveAndValidate && !IsRubricSlot(m_rubric)) {
        pCombo->SetCurSel(-1);
        return;
    }
    if (pDX->m_bSaveAndValidate && pCombo->GetCurSel() < 0) {
        if (IsRubricSlot(m_rubric))
            m_rubric = -1; // the preset's slot is empty: the rubric is gone
        return;
    }
    DDX_ComboItemDataHigh(pDX, IDC_SAVE_RUBRIC, m_rubric);
}

void CSaveDlg::FillRubrics()
{
    CComboBox* pCombo = RubricCombo();
    if (pCombo == nullptr)
        return;
    // Loaded now, so that rubrics another workstation made meanwhile are offered.
    CKatalog& katalog = *GetKatalog();
    katalog.Load();
    katalog.FillCombo(pCombo);
    if (katalog.FindFree() < 0)
        return;
    const int nItem = pCombo->AddString(ResourceString(IDS_NEW_RUBRIC_ITEM));
    if (nItem < 0)
        return;
    pCombo->SetItemData(nItem, RUBRIC_ITEM_EXTRA);
    pCombo->SetItemHeight(nItem, UINT(pCombo->GetItemHeight(-1)));
}

void CSaveDlg::UpdateOkButton()
{
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(m_multiMode || !m_title.IsEmpty());
}

void CSaveDlg::OnTitleChanged()
{
    // Setting the text while the rubrics are not yet there would read the preset back as lost.
    if (!m_bControlsSet)
        return;
    UpdateData(TRUE);
    UpdateOkButton();
}

void CSaveDlg::OnRubricChanged()
{
    const int nOld = m_rubric;
    UpdateData(TRUE);
    if (m_rubric == RubricSlotExtra)
        m_rubric = CreateRubric(nOld);
    UpdateData(FALSE);
    UpdateOkButton();
}

int CSaveDlg::CreateRubric(int nFallback)
{
    CKatalog& katalog = *GetKatalog();
    int nSlot = -1;
    // The file as it is now: a failed load would save the defaults over the user's rubrics.
    if (katalog.Load()) {
        const int nFree = katalog.FindFree();
        if (nFree >= 0 && katalog.EditEntry(nFree, this)) {
            const CString strName = katalog.GetName(nFree);
            const int nSymbol = katalog.GetSymbol(nFree);
            // The slot may have been taken by another workstation while the dialog was open.
            ChangeRubricFileShown(katalog, [&](CGruppen& gruppen) {
                nSlot = InsertRubric(gruppen, nFree, strName, nSymbol);
                return nSlot >= 0;
            });
        }
    }
    FillRubrics();
    return nSlot >= 0 && katalog.GetName(nSlot).GetLength() > 0 ? nSlot : nFallback;
}

void CSaveDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!m_editMode) {
        // The name is taken by creating its file; a failure was shown, and the dialog stays.
        if (!ReserveBodyFileName(m_title, m_fileName))
            return;
    }
    EndDialog(IDOK);
}
