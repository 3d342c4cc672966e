/*
 * Edits the contact list's filter fields. The group switch and country switch come from check
 * boxes, the country from a combo box, and the group selection from a checked list. The list holds
 * one row per named group of the current source. The combo holds the distinct countries found by
 * scanning every contact. The switches enable or disable the two controls. OK rebuilds m_anGroups
 * from the checked rows.
 */
#include "app/contacts/anpassen_dlg.h"

#include "app/contacts/contact_list_rules.h"
#include "app/contacts/name_table.h"
#include "app/contacts/sibling_folders.h"
#include "framework/base/ui_language.h"
#include "framework/controls/new_check_box.h"
#include "framework/controls/new_list_ctrl2.h"
#include "resources/resource.h"

namespace {

/// Cells in a group symbol strip; a symbol number from a sibling file outside it draws nothing.
constexpr int GroupSymbolCells = 32;

} // namespace

IMPLEMENT_DYNAMIC(CAnpassenDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CAnpassenDlg, CNewDialog)
    ON_BN_CLICKED(IDC_FILTER_GROUPS_ON, &CAnpassenDlg::OnFilterSwitch)
    ON_BN_CLICKED(IDC_FILTER_COUNTRY_ON, &CAnpassenDlg::OnFilterSwitch)
END_MESSAGE_MAP()

CAnpassenDlg::CAnpassenDlg(CWnd* pParent) : CNewDialog(IDD_CONTACT_FILTER, pParent)
{
}

CNewListCtrl2* CAnpassenDlg::GetGroupList()
{
    // Null when the control is missing or is not a CNewListCtrl2 object.
    return dynamic_cast<CNewListCtrl2*>(GetDlgItem(IDC_FILTER_GROUP_LIST));
}

void CAnpassenDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_NewCheck(pDX, IDC_FILTER_GROUPS_ON, m_bGroupFilter);
    DDX_NewCheck(pDX, IDC_FILTER_COUNTRY_ON, m_bCountryFilter);
    DDX_Text(pDX, IDC_FILTER_COUNTRY, m_strCountry);
}

BOOL CAnpassenDlg::OnInitDialog()
{
    // The framework's set-up loads the dialog data, so the countries must stand before the text.
    const BOOL bResult = CNewDialog::OnInitDialog();
    FillGroups();
    FillCountries();
    // Exchanged again after filling, so the country text and switches land on controls that now
    // hold their items.
    UpdateData(FALSE);
    UpdateEnabling();
    return bResult;
}

void CAnpassenDlg::FillGroups()
{
    CNewListCtrl2* pList = GetGroupList();
    if (pList == nullptr)
        return;
    pList->ApplyDefaultStyles();
    // Sources 1 and 4 use the address-book symbol strip, all others the general one.
    const BOOL bAddressBook = g_ContactTyp == 1 || g_ContactTyp == 4;
    pList->SetSmallImageList(bAddressBook ? IDB_GROUP_SYMBOLS_ADDRESS_BOOK : IDB_GROUP_SYMBOLS);
    pList->SetColumnCount(1);
    pList->SetColumnHeader(0, ResourceString(IDS_FILTER_GROUP_COLUMN));
    pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_CHECKBOXES);
    pList->m_bCheckBoxes = TRUE;
    for (int nGroup = 0; nGroup < CNameTable::EntryCount; ++nGroup) {
        const CString strName = theContactGroups.GetName(nGroup);
        // Groups without a name get no row, so OK never sets their flag.
        if (strName.IsEmpty())
            continue;
        const int nSymbol = theContactGroups.GetNumber(nGroup);
        // A symbol outside the 32 strip cells shows no image.
        const int nRow = pList->InsertRow(strName, nSymbol >= 0 && nSymbol < GroupSymbolCells ? nSymbol : I_IMAGENONE);
        // The item data keeps the group's index, so sorting the rows does not lose which group
        // each row stands for.
        pList->SetItemData(nRow, static_cast<DWORD_PTR>(nGroup));
        if (m_anGroups[nGroup] != 0)
            pList->SetCheck(nRow, TRUE);
    }
    pList->AutoSizeColumns(0);
    pList->SortByFirstColumn();
}

void CAnpassenDlg::FillCountries()
{
    // Reset starts the source's one scan, which any contact continues: each contact is loaded
    // straight into the collection's record instead of being copied there.
    CKontaktData().Reset();
    CStringArray countries;
    // The lambda advances the one scan started by Reset, and the collection stops when LoadNext
    // fails.
    CollectDistinctCountries([](CKontaktData& contact) { return contact.LoadNext(); }, countries);
    for (INT_PTR i = 0; i < countries.GetSize(); ++i)
        SendDlgItemMessage(IDC_FILTER_COUNTRY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(countries[i])));
}

void CAnpassenDlg::UpdateEnabling()
{
    if (CWnd* pList = GetDlgItem(IDC_FILTER_GROUP_LIST))
        pList->EnableWindow(m_bGroupFilter);
    if (CWnd* pCombo = GetDlgItem(IDC_FILTER_COUNTRY))
        pCombo->EnableWindow(m_bCountryFilter);
}

void CAnpassenDlg::OnFilterSwitch()
{
    // The switches are read first; if validation fails, the enabling stays as it was.
    if (UpdateData(TRUE))
        UpdateEnabling();
}

void CAnpassenDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Every flag is cleared first, so only groups whose rows are checked end up selected. Checks
    // are read even when the group switch is off.
    for (int& nFlag : m_anGroups)
        nFlag = 0;
    if (CNewListCtrl2* pList = GetGroupList()) {
        for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
            const DWORD_PTR nGroup = pList->GetItemData(nRow);
            // The item-data bound keeps the index inside m_anGroups.
            if (pList->GetCheck(nRow) && nGroup < CKontaktData::GroupCount)
                m_anGroups[nGroup] = 1;
        }
    }
    EndDialog(IDOK);
}
