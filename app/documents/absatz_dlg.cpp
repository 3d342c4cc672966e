/*
 * Runs the paragraph dialog. Dialog data exchange moves the alignment index and both margins
 * between controls and members, while the tab list is kept in step with m_tabs by hand. Each list
 * row carries its m_tabs slot as item data, so adding, changing and deleting work on the slot,
 * never on the row index, which shifts with every sort. A slot holding -1 is free. UpdateButtons
 * runs after each edit and each selection change.
 */
#include "app/documents/absatz_dlg.h"

#include <algorithm>

#include "app/documents/tab_edit_dlg.h"
#include "app/stationery/unit_edits.h"
#include "framework/base/dialog_data_exchange.h"
#include "framework/base/ui_language.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/control_convert_context.h"

namespace {

// The tab stop's picture in the framework's small icon strip.
constexpr int kTabRowImage = 60;

} // namespace

BEGIN_MESSAGE_MAP(CAbsatzDlg, CNewDialog)
    ON_EN_KILLFOCUS(IDC_ABSATZ_LEFT, &CAbsatzDlg::OnKillFocusMargin)
    ON_EN_KILLFOCUS(IDC_ABSATZ_RIGHT, &CAbsatzDlg::OnKillFocusMargin)
    ON_BN_CLICKED(IDC_ABSATZ_ADD, &CAbsatzDlg::OnAdd)
    ON_BN_CLICKED(IDC_ABSATZ_CHANGE, &CAbsatzDlg::OnChange)
    ON_BN_CLICKED(IDC_ABSATZ_DELETE, &CAbsatzDlg::OnDelete)
    ON_NOTIFY(NM_DBLCLK, IDC_ABSATZ_TABS, &CAbsatzDlg::OnDoubleClickTabs)
    ON_MESSAGE(UM_LISTSELCHANGE, &CAbsatzDlg::OnListSelChange)
END_MESSAGE_MAP()

CAbsatzDlg::CAbsatzDlg(CWnd* pParent) : CNewDialog(IDD, pParent) {}

// This is null when the item is missing or is not the converted list class. Every handler checks
// for null before using the list, and InsertTabRow runs only after such a check.
CNewListCtrl2* CAbsatzDlg::TabList() { return dynamic_cast<CNewListCtrl2*>(GetDlgItem(IDC_ABSATZ_TABS)); }

BOOL CAbsatzDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The strings are added in the order of the Alignment values, so a combo index equals the
    // member's value for DDX_CBIndex.
    for (UINT nID : {IDS_ALIGN_LEFT, IDS_ALIGN_CENTER, IDS_ALIGN_RIGHT}) {
        CString strText;
        LoadTranslatedString(strText, nID);
        SendDlgItemMessage(IDC_ABSATZ_ALIGNMENT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strText.GetString()));
    }
    if (CNewListCtrl2* pList = TabList(); pList != nullptr) {
        MakeControlFlat(pList, 0);
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_GRIDLINES);
        pList->SetColumnCount(1);
        CString strHeader;
        LoadTranslatedString(strHeader, IDS_TAB_POSITION_HEADER);
        pList->SetColumnHeader(0, strHeader);
        // By number: a text sort would put "100 mm" before "30 mm".
        pList->m_SortTypes[0] = LIST_SORT_INTEGER;
        // The rows are filled before AutoSizeColumns, so the column is sized to the actual texts.
        FillTabs();
        pList->AutoSizeColumns(0);
    }
    UpdateButtons();
    // Pushes the margins and alignment the caller preset into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CAbsatzDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_ABSATZ_ALIGNMENT, m_alignment);
    const CString strUnit = MillimetreUnit();
    DDX_NumberUnit(pDX, IDC_ABSATZ_LEFT, m_leftMm, strUnit);
    DDX_NumberUnit(pDX, IDC_ABSATZ_RIGHT, m_rightMm, strUnit);
    // Margins stay on the page: a huge number would overflow the conversion to twips.
    if (pDX->m_bSaveAndValidate) {
        m_leftMm = std::clamp(m_leftMm, 0, CRulerCtrl::kPageWidthMm);
        m_rightMm = std::clamp(m_rightMm, 0, CRulerCtrl::kPageWidthMm);
    }
}

void CAbsatzDlg::OnKillFocusMargin() { RefreshUnitEdits(this); }

int CAbsatzDlg::InsertTabRow(int nSlot)
{
    CNewListCtrl2* pList = TabList();
    CString strRow;
    // The text starts with the number, so the integer sort on column 0 orders "30 mm" before "100
    // mm".
    strRow.Format("%d %s", m_tabs[nSlot], static_cast<LPCSTR>(MillimetreUnit()));
    const int nRow = pList->InsertRow(strRow, kTabRowImage);
    // The slot, not the row, identifies the tab later, because sorting moves rows.
    pList->SetItemData(nRow, static_cast<DWORD_PTR>(nSlot));
    return nRow;
}

void CAbsatzDlg::FillTabs()
{
    CNewListCtrl2* pList = TabList();
    if (pList == nullptr)
        return;
    pList->DeleteAllItems();
    // Only used slots get rows. Their order here is slot order until the sort that follows.
    for (int nSlot = 0; nSlot < CRulerCtrl::kTabCount; ++nSlot) {
        if (m_tabs[nSlot] >= 0)
            InsertTabRow(nSlot);
    }
    pList->SortByFirstColumn();
}

void CAbsatzDlg::UpdateButtons()
{
    CNewListCtrl2* pList = TabList();
    const int nRows = pList != nullptr ? pList->GetItemCount() : 0;
    const BOOL bSelected = pList != nullptr && pList->GetSelectedCount() > 0;
    if (CWnd* pAdd = GetDlgItem(IDC_ABSATZ_ADD); pAdd != nullptr)
        pAdd->EnableWindow(nRows < CRulerCtrl::kTabCount);
    for (int nID : {IDC_ABSATZ_CHANGE, IDC_ABSATZ_DELETE}) {
        if (CWnd* pButton = GetDlgItem(nID); pButton != nullptr)
            pButton->EnableWindow(bSelected);
    }
}

void CAbsatzDlg::OnAdd()
{
    // A new tab goes into the lowest free slot (the first -1). The list and the array are left
    // untouched if there is none.
    int* pFree = std::find_if(std::begin(m_tabs), std::end(m_tabs), [](int nTab) { return nTab < 0; });
    CNewListCtrl2* pList = TabList();
    if (pFree == std::end(m_tabs) || pList == nullptr)
        return;
    CTabEditDlg dlg(this);
    // A new tab starts at position 0 in the edit dialog.
    dlg.m_position = 0;
    if (dlg.DoModal() != IDOK)
        return;
    *pFree = dlg.m_position;
    // The slot index is the pointer's distance from the array start, for example 2 for m_tabs[2].
    InsertTabRow(static_cast<int>(pFree - std::begin(m_tabs)));
    pList->SortByFirstColumn();
    UpdateButtons();
}

void CAbsatzDlg::OnChange()
{
    CNewListCtrl2* pList = TabList();
    if (pList == nullptr)
        return;
    const int nRow = pList->GetNextSelected(nullptr);
    if (nRow < 0)
        return;
    // The row's item data leads back to the slot whose value is edited.
    const int nSlot = static_cast<int>(pList->GetItemData(nRow));
    CTabEditDlg dlg(this);
    dlg.m_position = m_tabs[nSlot];
    if (dlg.DoModal() != IDOK)
        return;
    m_tabs[nSlot] = dlg.m_position;
    CString strRow;
    strRow.Format("%d %s", m_tabs[nSlot], static_cast<LPCSTR>(MillimetreUnit()));
    // The text is replaced in place, and the item data and slot stay the same.
    pList->SetCellText(nRow, 0, strRow);
    pList->SortByFirstColumn();
    // Sorting may move the edited row, so it is found again by its slot before being scrolled into
    // view.
    pList->EnsureRowVisible(pList->FindItemData(static_cast<DWORD>(nSlot)), TRUE);
    UpdateButtons();
}

void CAbsatzDlg::OnDelete()
{
    CNewListCtrl2* pList = TabList();
    if (pList == nullptr)
        return;
    const int nRow = pList->GetNextSelected(nullptr);
    if (nRow < 0)
        return;
    // The slot is freed through the row's item data before the row is removed.
    m_tabs[pList->GetItemData(nRow)] = -1;
    pList->DeleteItem(nRow);
    UpdateButtons();
}

void CAbsatzDlg::OnDoubleClickTabs(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A double click edits the selected row, as the button does. Without a selection nothing
    // happens.
    OnChange();
}

LRESULT CAbsatzDlg::OnListSelChange(WPARAM, LPARAM)
{
    // The list posts this when its selection changes, which decides whether Change and Delete are
    // enabled.
    UpdateButtons();
    return 0;
}
