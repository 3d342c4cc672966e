/*
 * Provides the contact search dialog and CKontaktData::SelectBySearch, which opens it. OnSearch
 * fills the list with the hits of FindContacts, each row carrying its contact id as item data.
 * OnOK puts the selected row's id into m_dwChosenId, which SelectBySearch then loads into the
 * contact. UpdateButtons keeps the search button and OK in step with the shared search text and
 * the list selection.
 */
#include "app/contacts/kontakt_suchen_dlg.h"

#include "app/contacts/contact_search.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/notinstalled_dlg.h"
#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/ui_language.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/new_list_ctrl2.h"

namespace {

// The company column is 0, the one InsertRow fills. kColumnCount sizes both the list and
// kColumnSamples.
enum SearchColumn { kColumnCompany, kColumnName, kColumnStreet, kColumnTown, kColumnCount };

/// Texts as wide as a typical cell of each column.
const char* const kColumnSamples[kColumnCount] = {"Firmenname GmbH X", "Vorname Nachname", "Strasse und Nummer",
                                                  "Postleitzahl Stadt"};

/// No column takes the spare width.
constexpr int kNoStretchColumn = -1;

/// The sources in the order they are asked: the address book and the invoicing versions, then
/// the newer address book and the club administration.
constexpr int kSourcesAsked[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 4, 5};

BOOL IsAnySourceInstalled()
{
    // Stops at the first installed source, so the order only decides how many tests run.
    for (const int nType : kSourcesAsked) {
        if (IsContactSourceInstalled(nType))
            return TRUE;
    }
    return FALSE;
}

} // namespace

// One text for every dialog instance, so a search reopened in the same run starts with the last
// text typed.
CString& ContactSearchText()
{
    static CString s_strText;
    return s_strText;
}

IMPLEMENT_DYNAMIC(CKontaktSuchenDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CKontaktSuchenDlg, CNewDialog)
    ON_BN_CLICKED(IDC_CONTACT_SEARCH_START, &CKontaktSuchenDlg::OnSearch)
    ON_EN_CHANGE(IDC_CONTACT_SEARCH_TEXT, &CKontaktSuchenDlg::OnSearchTextChanged)
    ON_EN_SETFOCUS(IDC_CONTACT_SEARCH_TEXT, &CKontaktSuchenDlg::OnSearchTextFocused)
    ON_EN_KILLFOCUS(IDC_CONTACT_SEARCH_TEXT, &CKontaktSuchenDlg::OnSearchTextLeft)
    ON_MESSAGE(UM_LISTSELCHANGE, &CKontaktSuchenDlg::OnListSelectionChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_CONTACT_SEARCH_LIST, &CKontaktSuchenDlg::OnDoubleClickList)
END_MESSAGE_MAP()

CKontaktSuchenDlg::CKontaktSuchenDlg(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

CNewListCtrl2* CKontaktSuchenDlg::GetList()
{
    // Null when the control has no permanent window object or is not a CNewListCtrl2, and every
    // caller checks for that.
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CONTACT_SEARCH_LIST)));
}

void CKontaktSuchenDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CONTACT_SEARCH_TEXT, ContactSearchText());
}

BOOL CKontaktSuchenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CNewListCtrl2* pList = GetList()) {
        pList->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_GRIDLINES);
        pList->SetColumnCount(kColumnCount);
        pList->SetColumnHeaders(IDS_SEARCH_COLUMN_COMPANY);
        pList->SetColumnWidthsFromSamples(kNoStretchColumn, kColumnSamples);
    }
    // The list starts empty, so OK starts disabled. The search button is enabled only when a text
    // remains from an earlier search.
    UpdateButtons();
    return TRUE;
}

void CKontaktSuchenDlg::UpdateButtons()
{
    if (CWnd* pSearch = GetDlgItem(IDC_CONTACT_SEARCH_START))
        pSearch->EnableWindow(!ContactSearchText().IsEmpty());
    CNewListCtrl2* pList = GetList();
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(pList != nullptr && pList->GetSelectedCount() > 0);
}

void CKontaktSuchenDlg::OnSearch()
{
    // Copies the edit text first, so the search uses what is typed now.
    UpdateData(TRUE);
    CNewListCtrl2* pList = GetList();
    if (ContactSearchText().IsEmpty() || pList == nullptr)
        return;
    pList->DeleteAllItems();
    for (const ContactSearchHit& hit : FindContacts(ContactSearchText())) {
        const int nRow = pList->InsertRow(hit.firma, hit.nImage);
        pList->SetCellText(nRow, kColumnName, hit.name);
        pList->SetCellText(nRow, kColumnStreet, hit.strasse);
        pList->SetCellText(nRow, kColumnTown, hit.stadt);
        // The id travels as item data because the sort below reorders the rows, so a row index
        // says nothing about which hit it holds.
        pList->SetItemData(nRow, hit.id);
    }
    pList->SortByFirstColumn();

    CString strResult;
    // With no hit, the list is hidden and focus returns to the text for another try. Otherwise the
    // list is shown, scrolled to its first row and focused.
    if (pList->GetItemCount() == 0) {
        LoadTranslatedString(strResult, IDS_SEARCH_NOTHING_FOUND);
        SetDlgItemText(IDC_CONTACT_SEARCH_RESULT, strResult);
        pList->ShowWindow(SW_HIDE);
        GotoDlgCtrl(GetDlgItem(IDC_CONTACT_SEARCH_TEXT));
    } else {
        LoadTranslatedString(strResult, IDS_SEARCH_PICK_CONTACT);
        SetDlgItemText(IDC_CONTACT_SEARCH_RESULT, strResult);
        pList->ShowWindow(SW_SHOW);
        pList->EnsureRowVisible(0, TRUE);
        GotoDlgCtrl(pList);
    }
    UpdateButtons();
}

void CKontaktSuchenDlg::OnSearchTextChanged()
{
    // Each keystroke updates the shared text, which is what UpdateButtons tests.
    UpdateData(TRUE);
    UpdateButtons();
}

void CKontaktSuchenDlg::OnSearchTextFocused()
{
    // Enter in the text starts the search rather than confirming a row.
    SetDefID(IDC_CONTACT_SEARCH_START);
}

void CKontaktSuchenDlg::OnSearchTextLeft()
{
    // Restores OK as the default, so Enter in the list confirms a row.
    SetDefID(IDOK);
}

LRESULT CKontaktSuchenDlg::OnListSelectionChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateButtons();
    return 0;
}

void CKontaktSuchenDlg::OnOK()
{
    CNewListCtrl2* pList = GetList();
    if (pList == nullptr)
        return;
    int nPos = -1;
    // Starting from -1 gives the first selected row. With none, the dialog stays open.
    const int nRow = pList->GetNextSelected(&nPos);
    if (nRow < 0)
        return;
    m_dwChosenId = static_cast<DWORD>(pList->GetItemData(nRow));
    EndDialog(IDOK);
}

void CKontaktSuchenDlg::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Goes through the IDOK command and so through OnOK, which does nothing when no row is
    // selected.
    PostMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}

// The search is a step of this dialog, though the contact offers it: the contact model itself
// opens no window.
BOOL CKontaktData::SelectBySearch(CWnd* pParent)
{
    CStammdaten settings;
    // The notice appears only while it is switched on and no source is installed. With the notice
    // off, the dialog opens even when nothing is installed.
    if (settings.GetListenHinweis() != 0 && !IsAnySourceInstalled()) {
        CNotinstalledDlg notice(pParent);
        notice.DoModal();
        // Ticking the box stores 0 for ListenHinweis, so the notice stays off from then on.
        if (notice.m_bDontShowAgain)
            settings.SetInt("ListenHinweis", 0);
        return FALSE;
    }
    CKontaktSuchenDlg dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    if (Load(dlg.m_dwChosenId))
        return TRUE;
    // Load leaves the contact unchanged when it fails, so Reset is what empties it, and it also
    // restarts every source's iteration.
    Reset();
    return FALSE;
}
