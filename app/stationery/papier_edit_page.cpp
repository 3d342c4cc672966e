/*
 * Implements the stationery sheet's page for classic items: a list of the picture and text items
 * with their size, the stationery's name field, and a preview of pages one and two. Each list row
 * carries, as item data, the index of its item in the record's classic array. ShowItemRow uses
 * this to find an existing row, and the edit and remove handlers use it to reach the item. Every
 * change edits the record in place and then redraws the preview from it, while the name reaches
 * the record only through data exchange.
 */
#include "app/stationery/papier_edit_page.h"

#include <algorithm>

#include "app/stationery/papier.h"
#include "framework/controls/button_bar.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/control_convert_context.h"
#include "framework/ui/uni_box_dlg.h"

namespace {

/// The natural widths of the columns "Objekt" and "Grösse", in characters.
constexpr int kColumnChars[] = {15, 9};

} // namespace

IMPLEMENT_DYNAMIC(CPapierEditPage, CPapierPreviewPage)

BEGIN_MESSAGE_MAP(CPapierEditPage, CPapierPreviewPage)
    ON_COMMAND(ID_PAPIER_NEW_PICTURE, &CPapierEditPage::OnNewPicture)
    ON_COMMAND(ID_PAPIER_NEW_TEXT, &CPapierEditPage::OnNewText)
    ON_COMMAND(ID_PAPIER_EDIT_ITEM, &CPapierEditPage::OnEditItem)
    ON_COMMAND(ID_PAPIER_REMOVE_ITEM, &CPapierEditPage::OnRemoveItem)
    ON_BN_CLICKED(IDC_PAPIER_STANDARD, &CPapierEditPage::OnStandard)
    ON_NOTIFY(NM_DBLCLK, IDC_PAPIER_ITEMS, &CPapierEditPage::OnDoubleClickItems)
END_MESSAGE_MAP()

CPapierEditPage::CPapierEditPage(CPapier* pPapier, int nPreviewPage)
    : CPapierPreviewPage(IDD, pPapier, nPreviewPage)
{
}

CPapierEditPage::~CPapierEditPage() = default;

// The result is null when the control is missing or of another class. OnEditItem and OnRemoveItem
// call it unchecked only after SelectedRow has found a row, which needs the list.
CNewListCtrl2* CPapierEditPage::ItemList() { return dynamic_cast<CNewListCtrl2*>(GetDlgItem(IDC_PAPIER_ITEMS)); }

BOOL CPapierEditPage::OnInitDialog()
{
    CPapierPreviewPage::OnInitDialog();
    if (auto* pBar = dynamic_cast<CButtonBar*>(GetDlgItem(IDC_PAPIER_BUTTON_BAR)); pBar != nullptr) {
        const UINT commands[] = {ID_PAPIER_NEW_PICTURE, ID_PAPIER_NEW_TEXT, ID_PAPIER_EDIT_ITEM, ID_PAPIER_REMOVE_ITEM};
        // This overwrites the first four command ids, so m_nCommandIds must already hold at least
        // four entries.
        std::copy(std::begin(commands), std::end(commands), pBar->m_nCommandIds.begin());
    }
    if (CNewListCtrl2* pList = ItemList(); pList != nullptr) {
        MakeControlFlat(pList, 0);
        pList->SetColumnCount(static_cast<int>(std::size(kColumnChars)));
        pList->SetColumnHeaders(IDS_PAPIER_ITEM_COLUMNS);
        pList->SetColumnWidthsInChars(0, kColumnChars);
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_GRIDLINES);
    }
    FillList();
    UpdatePreview();
    return TRUE;
}

void CPapierEditPage::DoDataExchange(CDataExchange* pDX)
{
    CPapierPreviewPage::DoDataExchange(pDX);
    // The field is bound straight to the record, so UpdateData(TRUE) changes the record's name.
    DDX_Text(pDX, IDC_PAPIER_NAME, m_pPapier->m_name);
}

void CPapierEditPage::FillList()
{
    CNewListCtrl2* pList = ItemList();
    if (pList == nullptr)
        return;
    pList->DeleteAllItems();
    // Rows follow position order. Data items and free positions are not listed, so a row index
    // differs from the item index.
    for (int nItem = 0; nItem < CPapier::MaxItems; ++nItem) {
        const int nKind = m_pPapier->m_items[nItem].kind;
        if (nKind == PAPIER_ITEM_PICTURE || nKind == PAPIER_ITEM_TEXT)
            ShowItemRow(nItem);
    }
}

void CPapierEditPage::ShowItemRow(int nItem)
{
    CNewListCtrl2* pList = ItemList();
    if (pList == nullptr)
        return;
    const PapierItem& item = m_pPapier->m_items[nItem];
    CString strText = item.text;
    // Multi-line text shows on one row: CR is dropped and each LF becomes a space, so "A\r\nB"
    // shows as "A B".
    strText.Remove('\r');
    strText.Replace('\n', ' ');
    const BOOL bPicture = item.kind == PAPIER_ITEM_PICTURE;
    const int nImage = bPicture ? kPictureRowImage : kTextRowImage;
    CString strSize;
    // Pictures show their size as a percentage and texts in points, so a size of 100 reads "100%"
    // or "100 pt.".
    strSize.Format(bPicture ? "%d%%" : "%d pt.", item.size);

    // An existing row for the item is updated in place; otherwise a new row is inserted and tagged
    // with the item index.
    int nRow = pList->FindItemData(static_cast<DWORD>(nItem));
    if (nRow < 0) {
        nRow = pList->InsertRow(strText, nImage);
        pList->SetItemData(nRow, static_cast<DWORD_PTR>(nItem));
    } else {
        pList->SetItem(nRow, 0, LVIF_TEXT | LVIF_IMAGE, strText, nImage, 0, 0, 0);
    }
    pList->SetCellText(nRow, 1, strSize);
}

void CPapierEditPage::UpdatePreview()
{
    m_Document.Clear();
    m_pPapier->DrawOnPage(&m_Document, 1);
    // The page break separates the two pages, so the preview shows the first page and a following
    // page as two pages.
    m_Document.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    m_pPapier->DrawOnPage(&m_Document, 2);
    ShowPreview();
}

void CPapierEditPage::AddNewItem(PapierItem& item)
{
    // This is checked before the item dialog, so the user does not fill in an item that cannot be
    // stored.
    const BOOL bFree = std::any_of(std::begin(m_pPapier->m_items), std::end(m_pPapier->m_items),
                                   [](const PapierItem& used) { return used.kind == PAPIER_ITEM_FREE; });
    if (!bFree) {
        UniMessageBoxId(IDS_PAPIER_FULL, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!item.Edit(this))
        return;
    const int nItem = m_pPapier->AddItem(item);
    if (nItem >= 0)
        ShowItemRow(nItem);
    UpdatePreview();
}

void CPapierEditPage::OnNewPicture()
{
    PapierItem item(PAPIER_ITEM_PICTURE);
    item.x = 100;
    AddNewItem(item);
}

void CPapierEditPage::OnNewText()
{
    PapierItem item(PAPIER_ITEM_TEXT);
    // New text starts at 10, shown as "10 pt." in the list.
    item.size = 10;
    AddNewItem(item);
}

int CPapierEditPage::SelectedRow()
{
    CNewListCtrl2* pList = ItemList();
    return pList != nullptr ? pList->GetNextSelected(nullptr) : -1;
}

void CPapierEditPage::OnEditItem()
{
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    int nItem = static_cast<int>(ItemList()->GetItemData(nRow));
    // Item data outside 0..99 falls back to position 0 instead of indexing outside the array.
    if (nItem < 0 || nItem >= CPapier::MaxItems)
        nItem = 0;
    if (!m_pPapier->m_items[nItem].Edit(this))
        return;
    ShowItemRow(nItem);
    UpdatePreview();
}

void CPapierEditPage::OnRemoveItem()
{
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    if (UniMessageBoxId(IDS_DELETE_PAPIER_ITEM, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    const int nItem = static_cast<int>(ItemList()->GetItemData(nRow));
    // The position becomes free for AddItem to reuse. The row is removed even when its data was
    // out of range.
    if (nItem >= 0 && nItem < CPapier::MaxItems)
        m_pPapier->m_items[nItem].Reset();
    ItemList()->DeleteItem(nRow);
    UpdatePreview();
}

void CPapierEditPage::OnStandard()
{
    // The generator names the stationery after the company when the name is empty or the default,
    // so it must see what the user has typed; its choice is then shown, or leaving the page would
    // read the old field back over it.
    UpdateData(TRUE);
    if (!m_pPapier->GenerateStandard(this))
        return;
    UpdateData(FALSE);
    FillList();
    UpdatePreview();
}

void CPapierEditPage::OnDoubleClickItems(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The double-click is posted rather than handled here, so it runs after the notification
    // returns, through the same handler as the bar's edit command.
    PostMessage(WM_COMMAND, ID_PAPIER_EDIT_ITEM, 0);
}
