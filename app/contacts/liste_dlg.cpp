#include "app/contacts/liste_dlg.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <vector>

#include "app/contacts/anpassen_dlg.h"
#include "app/contacts/init_handover.h"
#include "app/contacts/marked_contacts.h"
#include "app/contacts/notinstalled_dlg.h"
#include "app/contacts/sibling_folders.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "framework/base/file_error.h"
#include "framework/base/page_document.h"
#include "framework/base/ui_language.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/list_sort_keys.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

/// The caption-bar items of the page: command, style word and icon-only flag.
const PageCommand g_aCommands[] = {
    {ID_PAGE_BACK, 0, 1},
    {0, 0, 0},
    {ID_FILE_NEW_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_FILE_OPEN_DOCUMENT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_PAGE_SAVE, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_CONTACTS_MARK_ALL, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_CONTACTS_UNMARK_ALL, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_CONTACTS_SERIAL_PRINT, PAGE_ITEM_NO_ICON, 0},
    {0, 0, 0},
    {ID_CONTACTS_CUSTOMIZE, PAGE_ITEM_NO_ICON | PAGE_ITEM_ALIGN_RIGHT, 0},
    {0, PAGE_ITEM_ALIGN_RIGHT, 0},
    {ID_OUTPUT_MENU, PAGE_ITEM_ALIGN_RIGHT, 1},
    {ID_PAGE_INFO, PAGE_ITEM_ALIGN_RIGHT, 1},
};

enum Column { ColCompany, ColSalutation, ColName, ColStreet, ColTown, ColCountry, ColNumber, ColumnCount };
static_assert(ColumnCount == CContactRowTexts::CellCount);

/// Widths in characters, in column order; no column takes the spare width.
const int g_anColumnChars[ColumnCount] = {17, 9, 17, 17, 17, 17, 10};
constexpr int NoStretchColumn = -1;
/// Printing starts at the list's usual size and may shrink down to this many points.
constexpr int ListPrintSmallestPoints = 9;

ContactListFilter FilterFromSettings()
{
    CStammdaten settings;
    ContactListFilter filter;
    filter.bGroupFilter = settings.GetFilterGruppen();
    filter.bCountryFilter = settings.GetFilterLand();
    filter.strCountry = settings.GetListeLand();
    int anFlags[40][5] = {};
    settings.ReadListenGruppen(anFlags);
    for (int i = 0; i < CKontaktData::GroupCount; ++i)
        filter.anGroups[i] = anFlags[i / 5][i % 5];
    return filter;
}

/// What a row the fill read needs to go in, beside its texts.
struct ListedRow {
    int nImage;
    BOOL bMarked;
};

/// TRUE when none of the sibling programs whose folder may be named has one.
BOOL NoSiblingFolder()
{
    for (auto pfnFolder : {GetDomivar2Path, GetBelvano3Path, GetBelvano4Path, GetBelvano5Path, GetBelvano6Path,
                           GetBelvano7Path, GetBelvano8Path})
        if (!pfnFolder("", FALSE).IsEmpty())
            return FALSE;
    return GetGremvoPath("").IsEmpty() && GetDomivar3Path("", FALSE).IsEmpty();
}

} // namespace

BEGIN_MESSAGE_MAP(CListeDlg, CMainChildDlg2)
    ON_COMMAND(ID_CONTACTS_MARK_ALL, &CListeDlg::OnMarkAll)
    ON_COMMAND(ID_CONTACTS_UNMARK_ALL, &CListeDlg::OnUnmarkAll)
    ON_COMMAND(ID_CONTACTS_CHOOSE, &CListeDlg::OnChooseContact)
    ON_UPDATE_COMMAND_UI(ID_CONTACTS_CHOOSE, &CListeDlg::OnUpdateChooseContact)
    ON_COMMAND(IDC_CONTACT_LIST_NOTICE, &CListeDlg::OnNotice)
    ON_COMMAND(ID_CONTACTS_CUSTOMIZE, &CListeDlg::OnCustomize)
    ON_COMMAND(ID_CONTACTS_PRINT_LIST, &CListeDlg::OnPrintList)
    ON_COMMAND(ID_FILE_PRINT_DOCUMENT, &CListeDlg::OnPrintLetter)
    ON_COMMAND(ID_CONTACTS_SERIAL_PRINT, &CListeDlg::OnSerialPrint)
    ON_NOTIFY(NM_DBLCLK, IDC_CONTACT_LIST, &CListeDlg::OnDoubleClick)
    ON_NOTIFY(LVN_DELETEALLITEMS, IDC_CONTACT_LIST, &CListeDlg::OnDeleteAllRows)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_CONTACT_LIST, &CListeDlg::OnGetRowText)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CListeDlg::CListeDlg() : CMainChildDlg2(IDD_CONTACT_LIST), m_filter(FilterFromSettings())
{
    AddCommands(g_aCommands);
}

CListeDlg::~CListeDlg() = default;

CNewListCtrl2* CListeDlg::GetList()
{
    return dynamic_cast<CNewListCtrl2*>(GetDlgItem(IDC_CONTACT_LIST));
}

BOOL CListeDlg::OnInitDialog()
{
    const BOOL bResult = CMainChildDlg2::OnInitDialog();
    if (auto* pTabs = dynamic_cast<CMyTabCtrl*>(GetDlgItem(IDC_PAGE_TABS))) {
        pTabs->m_nCurTab = SHELL_PAGE_CONTACTS;
        pTabs->Invalidate();
    }
    SetCommandImage(ID_OUTPUT_MENU, IDR_CONTACT_OUTPUT_MENU);

    CNewListCtrl2* pList = GetList();
    if (pList != nullptr) {
        pList->SetColumnCount(ColumnCount);
        pList->SetColumnHeaders(IDS_CONTACT_COLUMN_COMPANY);
        pList->m_SortTypes[ColNumber] = LIST_SORT_TRAILING_NUMBER;
        pList->ModifyStyle(WS_BORDER, 0);
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
        pList->m_bCheckBoxes = TRUE;
        pList->m_nMenuId = IDR_CONTACT_LIST_MENU;
        pList->m_pMenuTarget = GetParent();
        pList->m_pCellSource = &m_RowTexts;
        pList->SetColumnWidthsInChars(NoStretchColumn, g_anColumnChars);
    }
    if (auto* pStrip = dynamic_cast<CColumnWnd*>(GetDlgItem(IDC_CONTACT_COUNT_STRIP))) {
        pStrip->m_crBackground = RGB(255, 255, 255);
        pStrip->m_crText = RGB(0, 0, 0);
    }
    LoadMarkedContacts();
    FillList();
    if (CStammdaten().GetListenHinweis() != 0 && NoSiblingFolder())
        PostMessage(WM_COMMAND, IDC_CONTACT_LIST_NOTICE);
    return bResult;
}

void CListeDlg::FillList()
{
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return;
    pList->SetRedraw(FALSE);
    pList->DeleteAllItems();

    const CSortedContactIds handover(g_HandoverIds);
    const CSortedContactIds marked(*MarkedContactIds());
    // One lookup per salutation code rather than per row.
    CString astrWords[CKontaktData::AnredeFraeulein + 2];
    for (int nCode = -1; nCode <= CKontaktData::AnredeFraeulein; ++nCode)
        LoadTranslatedString(astrWords[nCode + 1], SalutationWordId(nCode));
    // The rows go in in the order the list's sort by company leaves them, so that no sort runs:
    // its keys are the list's own (markup stripped, keyed as the sort keys text), ties in read
    // order, as the sort is stable.
    m_RowTexts.RemoveAll();
    std::vector<ListedRow> listed;
    std::vector<CString> keys;
    CKontaktData contact;
    contact.Reset();
    while (contact.LoadNext()) {
        if (!IsListedContact(contact, m_filter, handover))
            continue;
        const BOOL bKnownCode = contact.anrede >= 0 && contact.anrede <= CKontaktData::AnredeFraeulein;
        const CString* const apCells[ColumnCount] = {
            &contact.firma,  &astrWords[bKnownCode ? contact.anrede + 1 : 0], &contact.name, &contact.strasse,
            &contact.stadt, &contact.land, &contact.nummer,
        };
        m_RowTexts.Add(contact.id, apCells);
        listed.push_back({ContactRowImage(contact.anrede), marked.Contains(contact.id)});
        keys.push_back(pList->GetTextSortKey(contact.firma));
    }
    std::vector<size_t> order(listed.size());
    std::iota(order.begin(), order.end(), size_t {0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return CompareSortTexts(keys[a], keys[b]) < 0; });

    const std::vector<bool> found = m_RowTexts.SetOrder(order);
    for (size_t nPlace = 0; nPlace < order.size(); ++nPlace) {
        const size_t nRead = order[nPlace];
        const DWORD id = m_RowTexts.GetId(nRead);
        if (found[nPlace]) {
            pList->AppendRow(LPSTR_TEXTCALLBACK, listed[nRead].nImage, id, listed[nRead].bMarked);
            continue;
        }
        // A later row of one id cannot be told from the first by its item data: it keeps its
        // texts in the list.
        const int nRow = pList->AppendRow(m_RowTexts.GetCell(nRead, ColCompany), listed[nRead].nImage, id,
                                          listed[nRead].bMarked);
        for (int nColumn = ColSalutation; nColumn < ColumnCount; ++nColumn)
            pList->SetCellText(nRow, nColumn, m_RowTexts.GetCell(nRead, nColumn));
    }
    pList->m_nSortColumn = ColCompany;
    pList->SetRedraw(TRUE);
    pList->Invalidate();
    UpdateCountLine();
}

void CListeDlg::OnGetRowText(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    *pResult = 0;
    const int nColumn = pInfo->item.iSubItem;
    const size_t nRow = m_RowTexts.Find(static_cast<DWORD>(pInfo->item.lParam), pInfo->item.iItem);
    if (nRow == CContactRowTexts::NoRow || (pInfo->item.mask & LVIF_TEXT) == 0 || nColumn < 0
        || nColumn >= ColumnCount)
        return;
    // The list copies the answer before it returns, while the rows stand as they are.
    pInfo->item.pszText = const_cast<LPSTR>(m_RowTexts.GetCell(nRow, nColumn));
}

void CListeDlg::UpdateCountLine()
{
    auto* pStrip = dynamic_cast<CColumnWnd*>(GetDlgItem(IDC_CONTACT_COUNT_STRIP));
    CNewListCtrl2* pList = GetList();
    if (pStrip == nullptr || pList == nullptr)
        return;
    CString strLine;
    FormatResourceString(strLine, IDS_CONTACT_COUNT, pList->GetItemCount());
    pStrip->SetFreeText(strLine);
}

void CListeDlg::GetCheckedIds(CDWordArray& ids)
{
    ids.RemoveAll();
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return;
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow)
        if (pList->GetCheck(nRow))
            ids.Add(static_cast<DWORD>(pList->GetItemData(nRow)));
}

std::vector<ContactListRow> CListeDlg::GetCheckedRows()
{
    std::vector<ContactListRow> rows;
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return rows;
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
        if (!pList->GetCheck(nRow))
            continue;
        ContactListRow row;
        row.id = static_cast<DWORD>(pList->GetItemData(nRow));
        for (int nColumn = 0; nColumn < ColumnCount; ++nColumn)
            row.astrCells[nColumn] = pList->GetCellText(nRow, nColumn);
        rows.push_back(row);
    }
    return rows;
}

DWORD CListeDlg::GetFirstSelectedId()
{
    CNewListCtrl2* pList = GetList();
    const int nRow = pList != nullptr ? pList->GetNextItem(-1, LVNI_SELECTED) : -1;
    return nRow >= 0 ? static_cast<DWORD>(pList->GetItemData(nRow)) : 0;
}

void CListeDlg::StoreMarks()
{
    CDWordArray ids;
    GetCheckedIds(ids);
    MarkedContactIds()->Copy(ids);
}

void CListeDlg::SetMarks(BOOL bState)
{
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return;
    std::vector<BOOL> checks;
    std::vector<int> selected;
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow)
        checks.push_back(pList->GetCheck(nRow));
    for (int nRow = pList->GetNextItem(-1, LVNI_SELECTED); nRow >= 0; nRow = pList->GetNextItem(nRow, LVNI_SELECTED))
        selected.push_back(nRow);
    for (const int nRow : RowsToMark(checks, selected, bState))
        pList->SetCheck(nRow, bState);
}

void CListeDlg::OnMarkAll()
{
    SetMarks(TRUE);
}

void CListeDlg::OnUnmarkAll()
{
    SetMarks(FALSE);
}

void CListeDlg::OnChooseContact()
{
    CNewListCtrl2* pList = GetList();
    const int nRow = pList != nullptr ? pList->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (nRow < 0)
        return;
    if (!GetCurrentContact()->Load(static_cast<DWORD>(pList->GetItemData(nRow))))
        return;
    // The main window shows the current contact; sent, so that it does before the choice returns.
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->SendMessage(WM_COMMAND, ID_CURRENT_CONTACT_CHANGED);
}

void CListeDlg::OnUpdateChooseContact(CCmdUI* pCmdUI)
{
    CNewListCtrl2* pList = GetList();
    pCmdUI->Enable(pList != nullptr && pList->GetSelectedCount() > 0);
}

void CListeDlg::OnDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    OnChooseContact();
    *pResult = 0;
}

void CListeDlg::OnDeleteAllRows(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // The rows hold nothing to free, so a refill of 100,000 rows need not hear of each one.
    *pResult = TRUE;
}

void CListeDlg::OnNotice()
{
    CNotinstalledDlg dlg(this);
    // With a source to read, "none found" would be wrong whatever the filter left: count the rows.
    CNewListCtrl2* pList = GetList();
    if (pList != nullptr && !NoSiblingFolder())
        dlg.m_listed = pList->GetItemCount();
    dlg.DoModal();
    if (dlg.m_bDontShowAgain)
        CStammdaten().SetInt("ListenHinweis", 0);
}

void CListeDlg::OnCustomize()
{
    // A list handed over by a sibling program is replaced only when the user confirms it.
    if (g_HandoverIds.GetSize() > 0
        && UniMessageBoxId(IDS_REPLACE_HANDED_LIST, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    CAnpassenDlg dlg(this);
    dlg.m_bGroupFilter = m_filter.bGroupFilter;
    dlg.m_bCountryFilter = m_filter.bCountryFilter;
    dlg.m_strCountry = m_filter.strCountry;
    std::copy(std::begin(m_filter.anGroups), std::end(m_filter.anGroups), dlg.m_anGroups);
    if (dlg.DoModal() != IDOK)
        return;

    g_HandoverIds.RemoveAll();
    ContactListFilter chosen;
    chosen.bGroupFilter = dlg.m_bGroupFilter;
    chosen.bCountryFilter = dlg.m_bCountryFilter;
    chosen.strCountry = dlg.m_strCountry;
    std::copy(std::begin(dlg.m_anGroups), std::end(dlg.m_anGroups), chosen.anGroups);
    int anFlags[40][5] = {};
    for (int i = 0; i < CKontaktData::GroupCount; ++i)
        anFlags[i / 5][i % 5] = chosen.anGroups[i];
    // The first write that fails is reported while its error code is still the last one; the
    // list shows the chosen filter all the same, only the next start will not know it.
    CStammdaten settings;
    if (!settings.SetInt("FilterGruppen", chosen.bGroupFilter) || !settings.SetInt("FilterLand", chosen.bCountryFilter)
        || !settings.SetString("ListeLand", chosen.strCountry) || !settings.WriteListenGruppen(anFlags))
        ShowFileError(settings.GetIniPath());
    m_filter = chosen;
    // The rows are rebuilt from the marks, so the ticks made on this page go there first.
    StoreMarks();
    FillList();
}

void CListeDlg::OnPrintList()
{
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return;
    CPageDocument document;
    const RECT rcMargins = CStammdaten().GetListenRand();
    CString strTitle;
    LoadTranslatedString(strTitle, IDS_CONTACT_LIST_TITLE);
    pList->PrintList(&document, strTitle, rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom,
                     ListPrintSmallestPoints);
    document.Print(FALSE, this);
}

void CListeDlg::OnPrintLetter()
{
    // The choice shows the number of marks, so they are taken from the check boxes first. The
    // letter is the main window's to print.
    StoreMarks();
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->SendMessage(WM_COMMAND, ID_PRINT_FOR_CONTACTS, reinterpret_cast<LPARAM>(m_hWnd));
}

void CListeDlg::OnSerialPrint()
{
    PostMessage(WM_COMMAND, ID_FILE_PRINT_DOCUMENT);
}

void CListeDlg::OnDestroy()
{
    // The list outlives the page's texts by a few messages.
    if (CNewListCtrl2* pList = GetList())
        pList->m_pCellSource = nullptr;
    StoreMarks();
    // The marks live on only in the file: ticks it did not take would be gone without a word.
    if (!SaveMarkedContacts())
        ShowFileError(MarkedContactsFile());
    CMainChildDlg2::OnDestroy();
}
